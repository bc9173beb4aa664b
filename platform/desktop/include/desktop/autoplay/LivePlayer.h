#pragma once
// The bot at a live game (the window's demo mode): each frame it either carries on with the
// touches of its last decision, one frame's worth at a time, or looks at the game afresh, from
// the same sections a dump shows, and decides again.

#include <deque>
#include <functional>
#include <memory>

#include "desktop/autoplay/EventBot.h"
#include "desktop/autoplay/Items.h"

namespace desktop::autoplay {

/// The script lines of a decision spread over frames: what each frame queues through the
/// director before it runs, as the headless runner runs them.
class FrameSteps {
  public:
    explicit FrameSteps(float dt) : dt_(dt) {}
    /// Adds `lines`; a line that is not a touch, a press, a tap, a swipe or a wait is skipped.
    void add(const Lines& lines);
    /// Queues the next frame's touches; false when nothing was left.
    bool step();
    [[nodiscard]] bool empty() const { return frames_.empty(); }
    void clear() { frames_.clear(); }

  private:
    void addLine(const Lines& line);
    std::deque<std::function<void()>> frames_;
    float dt_;
};

class LivePlayer {
  public:
    /// Plays event `event` (1..6) at frames of about `dt` seconds.
    LivePlayer(int event, float dt);
    /// One frame's part: the touches due now, or a fresh look and a new decision.
    void frame();
    /// Lets go of anything held (the player took over) and forgets the pending touches.
    void stop();

  private:
    std::unique_ptr<EventBot> bot_;
    FrameSteps steps_;
    MenuShop shop_;
};

/// The sections of a dump the bots read, from the running scene: frame, time, event, bodies,
/// boxes, menus, labels and layout.
[[nodiscard]] Dump liveDump();

}  // namespace desktop::autoplay
