/*
 * Runs the window's frames and records them as they go. Each measured time becomes a whole number
 * of ticks, which first drives the game and then goes to the recorder, before the finished games
 * are checked. attach() comes before the first frame and finish() after the last. Save results are
 * logged and shown as a banner that a later frame clears.
 */
#include "WindowRecording.h"

#include <cstdio>

#include "eng/Director.h"
#include "eng/HttpClient.h"
#include "eng/Log.h"
#include "eng/sdl/SdlRenderer.h"

namespace host {
namespace {

// How long a saved file's name stays on screen.
constexpr std::uint64_t kBannerFrames = 180;

}  // namespace

WindowRecording::WindowRecording(desktop::replay::Header header, std::string file, bool keepGames,
                                 std::string folder, eng::sdl::SdlRenderer& renderer)
    : file_(std::move(file)), renderer_(renderer) {
    header.host = desktop::replay::Host::Window;
    header.frameTicks = true;
    // The header is moved from here, so its fields are set above; games_ is built on this recorder
    // and must come after it.
    recorder_ = std::make_unique<desktop::replay::Recorder>(std::move(header));
    games_ =
        std::make_unique<desktop::replay::FinishedGames>(*recorder_, std::move(folder), keepGames);
}

void WindowRecording::attach() {
    auto& client = eng::HttpClient::shared();
    // A client without a transport is left without one.
    if (auto inner = client.takeTransport()) client.setTransport(recorder_->wrap(std::move(inner)));
    recorder_->attach();
}

void WindowRecording::runFrame(float seconds) {
    const std::uint32_t ticks = clock_.ticks(seconds);
    // The game steps by the rounded time, not by `seconds`, so a replay of these ticks gives it
    // the same steps.
    eng::Director::shared().mainLoop(desktop::replay::tickSeconds(ticks));
    recorder_->frameDone(ticks);
    std::string error;
    const auto kept = games_->afterFrame(error);
    if (kept || !error.empty()) tell("Game kept as a replay", kept, error);
    // Zero means no banner is due to go; one shown at frame count 100 is cleared once the count
    // reaches 280.
    if (bannerUntil_ != 0 && eng::Director::shared().frameCount() >= bannerUntil_) {
        bannerUntil_ = 0;
        renderer_.setBanner({});
    }
}

bool WindowRecording::handleEvent(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat || event.key.keysym.sym != SDLK_F10)
        return false;
    std::string error;
    const auto file = games_->saveLast(error);
    tell("Replay saved", file, error);
    // F10 is consumed even when the save failed.
    return true;
}

void WindowRecording::tell(const std::string& what, const std::optional<std::string>& file,
                           const std::string& error) {
    const std::string text = file ? what + ": " + *file : "Replay not saved: " + error;
    eng::log("%s", text.c_str());
    show(text);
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
