#include "WindowRecording.h"

#include <ctime>
#include <filesystem>

#include "EventRegistry.h"
#include "eng/Director.h"
#include "eng/HttpClient.h"
#include "eng/Log.h"
#include "eng/Node.h"
#include "eng/sdl/SdlRenderer.h"
#include "framework/EventLayer.h"

namespace host {
namespace {

// How long a saved file's name stays on screen.
constexpr std::uint64_t kBannerFrames = 180;

bool resultPanelShown() {
    EventLayer* layer = RunningEventLayer();
    return layer && layer->m_ResultPanel && layer->m_ResultPanel->isVisible();
}

// replays/replay-YYYYmmdd-HHMMSS.replay in `folder`, never over an earlier one.
std::string timestampedFile(const std::string& folder) {
    const std::filesystem::path dir = std::filesystem::path(folder) / "replays";
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "replay-%Y%m%d-%H%M%S", &local);
    std::filesystem::path path = dir / (std::string(name) + ".replay");
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = dir / (std::string(name) + "-" + std::to_string(n) + ".replay");
    return path.string();
}

}  // namespace

WindowRecording::WindowRecording(desktop::replay::Header header, std::string file, bool keepGames,
                                 std::string folder, eng::sdl::SdlRenderer& renderer)
    : file_(std::move(file)),
      keepGames_(keepGames),
      folder_(std::move(folder)),
      renderer_(renderer) {
    header.host = desktop::replay::Host::Window;
    header.frameTicks = true;
    recorder_ = std::make_unique<desktop::replay::Recorder>(std::move(header));
}

void WindowRecording::attach() {
    auto& client = eng::HttpClient::shared();
    if (auto inner = client.takeTransport()) client.setTransport(recorder_->wrap(std::move(inner)));
    recorder_->attach();
}

void WindowRecording::runFrame(float seconds) {
    const std::uint32_t ticks = clock_.ticks(seconds);
    eng::Director::shared().mainLoop(desktop::replay::tickSeconds(ticks));
    recorder_->frameDone(ticks);
    watchResultPanel();
    if (bannerUntil_ != 0 && eng::Director::shared().frameCount() >= bannerUntil_) {
        bannerUntil_ = 0;
        renderer_.setBanner({});
    }
}

// A game is finished once its result panel shows; its replay ends at the last frame it showed.
void WindowRecording::watchResultPanel() {
    const bool shown = resultPanelShown();
    if (shown) recorder_->markFrame();
    if (shown && !panelShown_) markSaved_ = false;
    if (panelShown_ && !shown && keepGames_ && !markSaved_)
        saveFinishedGame("Game kept as a replay");
    panelShown_ = shown;
}

bool WindowRecording::handleEvent(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat || event.key.keysym.sym != SDLK_F10)
        return false;
    if (!recorder_->hasMark()) {
        show("No finished game to save yet");
    } else {
        saveFinishedGame("Replay saved");
    }
    return true;
}

void WindowRecording::saveFinishedGame(const char* why) {
    const std::string file = timestampedFile(folder_);
    std::string error;
    if (!desktop::replay::saveReplay(file, recorder_->markedSnapshot(), error)) {
        eng::log("Replay not saved: %s", error.c_str());
        show("Replay not saved: " + error);
        return;
    }
    markSaved_ = true;
    eng::log("%s: %s", why, file.c_str());
    show(std::string(why) + ": " + file);
}

void WindowRecording::show(const std::string& text) {
    renderer_.setBanner(text);
    bannerUntil_ = eng::Director::shared().frameCount() + kBannerFrames;
}

bool WindowRecording::finish() {
    const desktop::replay::Replay replay = recorder_->finish();
    if (file_.empty()) return true;
    std::string error;
    if (desktop::replay::saveReplay(file_, replay, error)) return true;
    std::fprintf(stderr, "tumblewick: %s\n", error.c_str());
    return false;
}

}  // namespace host
