#pragma once
// The can knock-down's rules that need no scene: the body kinds and tags, the throw from a swipe,
// what a watched target does with its can and boxes, which balls are spent, the hopping targets,
// the round-end decision and the round-clear coins. The event class applies them to its bodies.

#include <box2d/box2d.h>

#include <optional>

#include "eng/Geometry.h"

/// Body kinds of the can knock-down's factory.
enum BaseballKind {
    BODY_BALL = 1,
    BODY_CAN = 4,
    BODY_REDCAN = 5,
    BODY_RACK = 9,
    BODY_BOX = 10,
    BODY_TOPBOX = 11,
};

/// Can knock-down fixture tags; the ground and the racks carry none.
namespace cantag {
inline constexpr int BALL = 1;
inline constexpr int CAN = 2;
inline constexpr int BOX = 3;
inline constexpr int REDCAN = 4;
}  // namespace cantag

/// A target's state: a can still to drop, or nothing left but boxes to keep up.
inline constexpr int TARGET_CAN = 2;
inline constexpr int TARGET_CLEAR = 3;

/// Whether a leftward swipe from `startX` to `x` throws: longer than w/3 while the finger
/// moves, longer than w/30 when it is lifted (strictly).
[[nodiscard]] bool SwipeThrows(float startX, float x, float screenWidth, bool released);

/// The thrown ball's velocity in m/s from the swipe `delta` (points) over `seconds` (> 0): small
/// screens (w < 1280) divide by the scale, the others multiply by it.
[[nodiscard]] b2Vec2 ThrowVelocity(eng::Vec2 delta, float seconds, float screenWidth, float scale);

/// The swipe time of a throw: a release in the frame of the grab has measured nothing.
[[nodiscard]] float ThrowSeconds(float touchTime);

/// What the watch sees of one body of a target this frame.
struct WatchedBody {
    bool present = false;
    bool below = false;  ///< its sprite is under the drop line or off the left edge
    bool awake = false;
};

/// A target record as the watch sees it.
struct WatchedTarget {
    int state = TARGET_CAN;
    WatchedBody can;
    bool redCan = false;
    WatchedBody box;
    WatchedBody topBox;
};

/// The watch's verdict on one target for this frame.
struct WatchVerdict {
    enum class Kind { Nothing, Score, Fail } kind = Kind::Nothing;
    int points = 0;  ///< for Score
};

/// A box that falls fails the target; a can that falls scores once its boxes rest, more for a can
/// high up in a tower and for a red can.
[[nodiscard]] WatchVerdict WatchTarget(const WatchedTarget& target);

/// The drop line of a target (points): the top of its own rack, or in round 15 the top of the
/// staircase's lowest step. `rackHalfHeight` is the rack picture's half height times its scale.
[[nodiscard]] double DropLine(int round, double rackHalfHeight, double rackBodyYMetres,
                              double screenHeight);

/// Whether a body whose sprite is at `p` counts as fallen for the line `line`.
[[nodiscard]] bool BelowLine(eng::Vec2 p, double line);

/// Whether a ball at x (points) moving at vx (m/s) is done with: off the left edge, rolling back
/// into the thrower's strip, or asleep left of it.
[[nodiscard]] bool BallSpent(float x, float vx, bool awake, float screenWidth);

/// How the targets of a round hop while balls are left and no pause runs: which bodies jump, and
/// whether their speed (times g_fMainScale, m/s) is scaled by a fresh draw.
struct HopRule {
    int round = 0;
    float canSpeed = 0;
    bool canDraws = false;
    float boxSpeed = 0;  ///< 0: boxes stay put; otherwise a fresh draw scales it
};
/// The hop rule of `round`, or none for the rounds whose targets stand still.
[[nodiscard]] std::optional<HopRule> HopRuleOf(int round);

/// What the once-a-second check decides for the round in play.
enum class RoundCheck { Play, Cleared, OutOfBalls };
/// Cleared when no target has a can left; out of balls when none is left, the last grabbed ball
/// no longer flies left faster than 5 m/s (`lastBallVx`) and nothing with a can left moves.
[[nodiscard]] RoundCheck CheckRound(bool cleared, bool settling, int ballsLeft, float lastBallVx);

/// The coins of clearing stage round `round` with `ballsLeft` balls unthrown.
[[nodiscard]] int BaseballRoundClearCoins(int round, int ballsLeft);
