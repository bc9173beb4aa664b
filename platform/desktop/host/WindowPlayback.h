#pragma once
// `tumblewick --replay FILE` in the window: the recorded frames played through the window's own
// loop, each with its recorded frame time, while the player watches. Space pauses and resumes,
// the right arrow (or .) steps one frame while paused, 1, 2 and 4 pick the speed, Esc closes.
// The controls and the frame count are shown over the picture; the player's own input never
// reaches the game. A game saved from a longer session (F10) is shown from the frame it began in:
// the frames before it run at once, unseen. Every frame's hash is the one a headless playback of
// the file gives.

#include <SDL.h>

#include <cstdint>
#include <string>

#include "desktop/replay/PlaybackPace.h"
#include "desktop/replay/ReplayPlayback.h"

namespace eng::sdl {
class SdlRenderer;
}

namespace host {

class WindowPlayback {
  public:
    /// `watched`: a player sees the window (with none, it plays at once to the end and quits).
    /// With `frameHashes` each frame's hash goes to stdout as the headless playback prints it.
    WindowPlayback(const desktop::replay::Replay& replay,
                   const desktop::replay::ReplayTransport& transport,
                   eng::sdl::SdlRenderer& renderer, bool watched, bool frameHashes);

    /// The window's frame driver: the recorded frames its time has come to, at the speed asked
    /// (none while paused, one for a step).
    void runFrame(float seconds);
    /// The replay's keys; the player's other input is kept from the game.
    bool handleEvent(const SDL_Event& event);
    /// 0 while every frame played as recorded (also when the player closed the window early),
    /// 1 once one differed or the game ended before its recording did.
    [[nodiscard]] int exitCode() const;

  private:
    /// The recorded frames this window frame shows: at the recorded pace times the speed.
    [[nodiscard]] int framesDue(float seconds);
    /// Before the frame a saved game began in: those frames run at once, unseen.
    [[nodiscard]] bool skipping() const;
    void playOne(bool drawn);
    void finish();
    void showState(std::uint64_t frame);

    desktop::replay::Playback playback_;
    desktop::replay::PlaybackPace pace_;
    eng::sdl::SdlRenderer& renderer_;
    bool watched_;
    bool frameHashes_;
    int speed_ = 1;
    bool paused_ = false;
    bool stepPending_ = false;
    bool done_ = false;
    std::string error_;
    std::string shown_;
};

}  // namespace host
