// The goal kick: a swipe that sends the ball on the arc that meets the goal where its slide
// will have taken it when the ball gets there.

#include <algorithm>
#include <cmath>

#include "BotTable.h"
#include "Looks.h"

namespace desktop::autoplay {
namespace {

// A swipe shorter than the third of the screen that kicks before the finger lifts: the ball
// leaves at the lift, 300 / ((0.2 + 1/60) x 30) m/s, and the finger is down one frame before its
// first move and up one frame after its last.
constexpr float kSwipeLength = 300;
constexpr float kSwipeSeconds = 0.2f;
constexpr float kKickSpeed = kSwipeLength / ((kSwipeSeconds + kFrame) * 30) * kPointsPerMetre;
constexpr float kKickDelay = kSwipeSeconds + 2 * kFrame;
constexpr float kGravity = 10 * kPointsPerMetre;
// The goal slides between the bottom of the screen and the top of the pitch.
constexpr float kPitchTop = 0.9f * kH;
constexpr float kFigureBottom = 0.1f * kH;
constexpr float kTurnMargin = 0.06f;

std::optional<Dump> ballAtKicker(const Dump& dump) {
    for (const Dump& body : dump["bodies"])
        if (drawnWith(body, "Image/soccerball") && x(body) > 0.8f * kW) return body;
    return std::nullopt;
}

std::optional<Dump> goal(const Dump& dump) {
    for (const Dump& body : dump["bodies"])
        if (drawnWith(body, "Image/goalpost/") && pictureHas(body, "goalpost-1")) return body;
    return std::nullopt;
}

// Whether a figure standing guard (sliding between the pitch's edges) is where the ball crosses
// its line, for a kick leaving (bx, by) at (ax, rise).
bool figureInTheWay(const Dump& dump, float bx, float by, float ax, float rise, float radius) {
    for (const Dump& figure : dump["bodies"]) {
        if (!drawnWith(figure, "Image/goalpost/obstacle")) continue;
        const float t = (x(figure) - bx) / ax;
        if (t <= 0) continue;
        const float half = height(figure) / 2;
        const float fy =
            folded(y(figure), vy(figure), kKickDelay + t, kFigureBottom + half, kPitchTop - half);
        const float ballY = by + rise * t - 0.5f * kGravity * t * t;
        if (std::fabs(ballY - fy) < half + radius) return true;
    }
    return false;
}

class GoalKickBot final : public EventBot {
  public:
    Lines play(const Dump& dump) override {
        const auto ball = ballAtKicker(dump);
        const auto post = goal(dump);
        if (!readyToShoot(dump) || !ball || !post) return waitFrames(5);
        const float half = height(*post) / 2;
        const float dx = x(*ball) - x(*post);
        // The flight that meets the goal: its time from the kick's speed, the ball's drop under
        // gravity made up by aiming higher.
        float t = dx / kKickSpeed, rise = 0;
        for (int pass = 0; pass < 6; ++pass) {
            const float ty = folded(y(*post), vy(*post), kKickDelay + t, half, kPitchTop - half);
            rise = (ty - y(*ball) + 0.5f * kGravity * t * t) / t;
            const float across = kKickSpeed * kKickSpeed - rise * rise;
            if (across <= 0) return waitFrames(1);
            t = dx / std::sqrt(across);
        }
        if (turnsNear(y(*post), vy(*post), kKickDelay + t, half, kPitchTop - half, kTurnMargin))
            return waitFrames(1);
        const float ax = -dx / t, n = std::sqrt(ax * ax + rise * rise);
        if (figureInTheWay(dump, x(*ball), y(*ball), ax, rise, width(*ball) / 2))
            return waitFrames(1);
        const float kx = 0.9f * kW, ky = 0.5f * kH;
        Lines lines =
            swipe(kx, ky, kx + ax / n * kSwipeLength, ky + rise / n * kSwipeLength, kSwipeSeconds);
        lines.push_back(waitFrames(5)[0]);
        return lines;
    }
};

}  // namespace

std::unique_ptr<EventBot> makeGoalKickBot() {
    return std::make_unique<GoalKickBot>();
}

}  // namespace desktop::autoplay
