#pragma once
// The shooting event's launches as plans: which target or bomb flies next, from which edge, at
// what height, speed and spin. The draws are taken from `random` in the order the rules give,
// so a fixed seed replays the same sky; the scene makes the bodies.

#include <box2d/box2d.h>

#include <functional>
#include <optional>

#include "eng/Geometry.h"

namespace shooting {

/// The round value of ranking mode.
inline constexpr int kRankingRound = 100;

/// One draw in [0, 1) per call.
using Draw = std::function<float()>;

/// A target or bomb to launch.
struct Launch {
    int kind = 0;  ///< BODY_TARGET, BODY_BONUS_TARGET, BODY_BOMB or BODY_BOMB2
    const char* picture = nullptr;
    eng::Vec2 point;  ///< layer points: on the left or right edge
    b2Vec2 velocity;  ///< m/s
    float spin = 0;   ///< rad/s
    [[nodiscard]] bool fromRight() const { return velocity.x < 0; }
};

/// At most one target for `round` (kRankingRound in ranking mode) on a `screen`, sizes times
/// `scale`; nothing for about one call in four, and for a round outside 1..15 and ranking.
[[nodiscard]] std::optional<Launch> PlanTarget(int round, const Draw& random, eng::Size screen,
                                               float scale);

/// At most one bomb for `round`: none up to round 3 and none while the no-bomb item runs
/// (`clearTime` not 0).
[[nodiscard]] std::optional<Launch> PlanObstacle(int round, float clearTime, const Draw& random,
                                                 eng::Size screen, float scale);

/// The launch tick's choice: a target unless the draw says bomb, and never a bomb right after a
/// bomb attempt.
[[nodiscard]] inline bool TickTriesBomb(float draw, bool lastWasBomb) {
    return !(draw < 0.8f || lastWasBomb);
}

}  // namespace shooting
