/*
 * Tells from the result panel when a game has ended and saves its recording as a replay file.
 * While the panel is up, each frame moves the recorder's mark along, so the mark rests on the last
 * frame that showed it. When the panel closes, the game is saved if each one is to be kept and
 * this one has not been saved yet. The saved replay is cut at the mark.
 */
#include "desktop/replay/FinishedGames.h"

#include <ctime>
#include <filesystem>

#include "EventRegistry.h"
#include "eng/Director.h"
#include "eng/Node.h"
#include "framework/EventLayer.h"

namespace desktop::replay {

bool resultPanelShown() {
    EventLayer* layer = RunningEventLayer();
    return layer && layer->m_ResultPanel && layer->m_ResultPanel->isVisible();
}

bool eventPlaying() {
    EventLayer* layer = RunningEventLayer();
    return layer && layer->m_bPlaying;
}

std::string newReplayFile(const std::string& folder) {
    const std::filesystem::path dir = std::filesystem::path(folder) / "replays";
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "replay-%Y%m%d-%H%M%S", &local);
    // Two games saved in one second must not overwrite the first.
    std::filesystem::path path = dir / (std::string(name) + ".replay");
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = dir / (std::string(name) + "-" + std::to_string(n) + ".replay");
    return path.string();
}

FinishedGames::FinishedGames(Recorder& recorder, std::string folder, bool keepEach)
    : recorder_(recorder), folder_(std::move(folder)), keepEach_(keepEach) {}

std::optional<std::string> FinishedGames::afterFrame(std::string& error) {
    const bool shown = resultPanelShown();
    // A game left for the lobby never finished: the next one begins afresh.
    if (RunningEventLayer() != event_) {
        event_ = RunningEventLayer();
        began_ = 0;
    }
    // Zero stands for a game not yet begun, so only the first frame of play sets the start.
    if (began_ == 0 && !shown && eventPlaying()) began_ = eng::Director::shared().frameCount();
    if (shown) recorder_.markFrame();
    // The panel has just come up: the start moves to lastBegan_, where saveLast finds it even
    // after the next game has set began_.
    if (shown && !panelShown_) {
        lastSaved_ = false;
        lastBegan_ = began_;
        began_ = 0;
    }
    const bool closed = panelShown_ && !shown;
    panelShown_ = shown;
    if (closed && keepEach_ && !lastSaved_) return saveLast(error);
    return std::nullopt;
}

std::optional<std::string> FinishedGames::saveLast(std::string& error) {
    if (!recorder_.hasMark()) {
        error = "no game has finished yet";
        return std::nullopt;
    }
    const std::string file = newReplayFile(folder_);
    Replay replay = recorder_.markedSnapshot();
    // Set on the copy only; the recorder's own header stays as it was for later saves.
    replay.header.watchFrom = lastBegan_;
    if (!saveReplay(file, replay, error)) return std::nullopt;
    lastSaved_ = true;
    return file;
}

}  // namespace desktop::replay
