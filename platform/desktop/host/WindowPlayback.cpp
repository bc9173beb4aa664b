#include "WindowPlayback.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "eng/Director.h"
#include "eng/sdl/SdlRenderer.h"

namespace host {
namespace {

struct SpeedKey {
    SDL_Keycode key;
    int speed;
};
constexpr SpeedKey kSpeedKeys[] = {{SDLK_1, 1}, {SDLK_2, 2}, {SDLK_4, 4}};

// Frames run unseen in one window frame while skipping to a saved game's start: the window keeps
// answering, and the skip takes a moment rather than the session's length.
constexpr int kSkipFrames = 500;

// What the window still handles itself while a replay plays: fullscreen, the debug overlay and
// screenshots.
constexpr SDL_Keycode kWindowKeys[] = {SDLK_F11, SDLK_F3, SDLK_F12};

bool isPlayerInput(Uint32 type) {
    switch (type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return true;
        default:
            return false;
    }
}

// Leaving the window or minimising it reaches the game as a pause or a trip to the background
// in a live game; a replay has its own, recorded, and only pauses the watching.
bool isAway(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return true;
        default:
            return false;
    }
}

}  // namespace

WindowPlayback::WindowPlayback(const desktop::replay::Replay& replay,
                               const desktop::replay::ReplayTransport& transport,
                               eng::sdl::SdlRenderer& renderer, bool watched, bool frameHashes)
    : playback_(replay, transport),
      renderer_(renderer),
      watched_(watched),
      frameHashes_(frameHashes),
      speed_(watched ? 1 : 4) {}

int WindowPlayback::framesDue(float seconds) {
    if (paused_) {
        pace_.reset();
        return stepPending_ ? 1 : 0;
    }
    // Nobody watching: as many as the speed, as fast as the loop goes.
    if (!watched_) return speed_;
    const std::uint64_t next = playback_.framesPlayed() + 1;
    return pace_.framesDue(
        seconds, speed_, [&](std::uint64_t k) { return playback_.frameSeconds(next + k); },
        playback_.frames() - playback_.framesPlayed());
}

void WindowPlayback::runFrame(float seconds) {
    if (skipping()) {
        for (int i = 0; i < kSkipFrames && skipping() && !done_; ++i) playOne(false);
        renderer_.setBanner("REPLAY  to the game at frame " +
                            std::to_string(playback_.watchFrom()) + ": frame " +
                            std::to_string(playback_.framesPlayed()));
        eng::Director::shared().drawFrame();
        shown_.clear();
        return;
    }
    const int frames = framesDue(seconds);
    stepPending_ = false;
    // The line drawn with the last of these frames names that frame.
    if (!done_)
        showState(std::min<std::uint64_t>(playback_.framesPlayed() + frames, playback_.frames()));
    // Only the last frame of a fast step is drawn: the others would never be seen.
    for (int i = 0; i < frames && !done_; ++i) playOne(i + 1 == frames);
    if (done_) showState(playback_.framesPlayed());
    if (frames == 0 || done_) eng::Director::shared().drawFrame();
}

void WindowPlayback::playOne(bool drawn) {
    eng::Director& director = eng::Director::shared();
    if (director.hasEnded()) {
        error_ = "the game ended at frame " + std::to_string(playback_.framesPlayed()) +
                 ", the recording goes on to frame " + std::to_string(playback_.frames());
        finish();
        return;
    }
    eng::Renderer* renderer = director.renderer();
    if (!drawn) director.setRenderer(nullptr);
    const bool same =
        playback_.playFrame([](float dt) { eng::Director::shared().mainLoop(dt); }, error_);
    director.setRenderer(renderer);
    if (same && frameHashes_)
        std::printf("%s\n", nlohmann::json{{"frame", playback_.framesPlayed()},
                                           {"hash", playback_.lastFrameHash()}}
                                .dump()
                                .c_str());
    if (!same || playback_.finished()) finish();
}

void WindowPlayback::finish() {
    done_ = true;
    if (error_.empty()) (void)playback_.checkRunHash(error_);
    std::printf("%s\n", desktop::replay::summaryLine(playback_, error_.empty()).c_str());
    std::fflush(stdout);
    if (!error_.empty()) std::fprintf(stderr, "replay: %s\n", error_.c_str());
    // Nobody is watching: the window's part is done.
    if (!watched_) eng::Director::shared().end();
}

void WindowPlayback::showState(std::uint64_t frame) {
    std::string text = "REPLAY  frame " + std::to_string(frame) + " / " +
                       std::to_string(playback_.frames()) + "  ";
    if (done_) {
        text += error_.empty() ? "finished, as recorded  (Esc closes)" : "stopped: " + error_;
    } else {
        text += paused_ ? "paused  (Space plays, -> steps a frame)"
                        : std::to_string(speed_) + "x  (Space pauses, 1 2 4 speed)";
    }
    if (text == shown_) return;
    shown_ = text;
    renderer_.setBanner(text);
}

bool WindowPlayback::handleEvent(const SDL_Event& event) {
    if (isAway(event)) {
        if (event.window.event != SDL_WINDOWEVENT_RESTORED &&
            event.window.event != SDL_WINDOWEVENT_SHOWN)
            paused_ = true;
        return true;
    }
    if (!isPlayerInput(event.type)) return false;
    if (event.type != SDL_KEYDOWN || event.key.repeat) return true;
    const SDL_Keycode key = event.key.keysym.sym;
    for (const SDL_Keycode windowKey : kWindowKeys)
        if (key == windowKey) return false;
    if (key == SDLK_ESCAPE) {
        eng::Director::shared().end();
    } else if (key == SDLK_SPACE) {
        paused_ = !paused_;
    } else if (key == SDLK_RIGHT || key == SDLK_PERIOD) {
        paused_ = true;
        stepPending_ = true;
    } else {
        for (const SpeedKey& speed : kSpeedKeys)
            if (key == speed.key) speed_ = speed.speed;
    }
    return true;
}

bool WindowPlayback::skipping() const {
    return playback_.framesPlayed() + 1 < playback_.watchFrom();
}

int WindowPlayback::exitCode() const {
    return error_.empty() ? 0 : 1;
}

}  // namespace host
