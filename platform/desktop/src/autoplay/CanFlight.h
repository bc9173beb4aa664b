#pragma once
// What a player foresees of one throw at the can range: the ball's arc and the flight of every
// can and box that is in the air, frame by frame, up to the first thing the ball touches, and
// where the can it knocks off goes then.

#include <optional>
#include <vector>

#include "desktop/autoplay/EventBot.h"

namespace desktop::autoplay {

/// A body of the range as the ball meets it: an upright box around its centre.
struct RangeBody {
    enum class Kind { Rack, Can, Box, Ball, Other } kind = Kind::Other;
    float x = 0, y = 0, vx = 0, vy = 0;
    float halfWidth = 0, halfHeight = 0;
    /// The lowest its centre comes in its fall: resting on the rack under it, or on the floor.
    float rest = 0;
    bool falls = false;  ///< moves under gravity (in the air)
    /// Hopping to a height not known yet: it may be anywhere in the column it spans.
    bool unsure = false;
};

/// How the cans and boxes of a round hop whenever they come to rest (speeds in points/s, 0 for
/// none): at a fixed speed, or at a random share of it.
struct Hops {
    float can = 0;
    bool canRandom = false;
    float box = 0;  ///< always a random share
};

/// The range seen in one dump (every body on screen but the ball in the cat's hand) and where
/// its bodies will be in each of the frames to come, while nothing touches them.
class RangeFuture {
  public:
    RangeFuture(const Dump& dump, const Dump& ball, const Hops& hops);

    [[nodiscard]] const std::vector<RangeBody>& now() const { return frames_.front(); }
    /// The range `frame` frames after the look (the last foreseen one beyond).
    [[nodiscard]] const std::vector<RangeBody>& at(int frame) const;
    /// Nothing moves or hops: waiting shows nothing new.
    [[nodiscard]] bool settled() const { return settled_; }

  private:
    std::vector<std::vector<RangeBody>> frames_;
    bool settled_ = false;
};

/// Where the ball first touches something.
struct Meeting {
    bool target = false;  ///< the target can, before anything else, pushed off to the left
    bool spills = false;  ///< the knocked can or the ball flying on then meets a box
    int body = 0;         ///< what it touches, as an index of the range
    float above = 0;      ///< how far the ball's centre is above the body's then
};

/// One throw: the ball from (x, y) at (vx, vy) points/s, leaving the hand `waitFrames` frames
/// after the look.
struct ThrowPlan {
    float x = 0, y = 0, radius = 0;
    float vx = 0, vy = 0;
    int waitFrames = 0;
};

/// The first meeting of the throw, or none if the ball leaves the range untouched. `target` is
/// the can aimed at (or -1); the body at `self` (a ball already in flight) is not met.
[[nodiscard]] std::optional<Meeting> foresee(const ThrowPlan& plan, const RangeFuture& range,
                                             int target, int self = -1);

}  // namespace desktop::autoplay
