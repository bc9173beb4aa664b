// The goal kick: a swipe from the kicker along the line from the ball to where the sliding goal
// will be when the ball gets there.

#include <algorithm>
#include <cmath>

#include "BotTable.h"
#include "Looks.h"

namespace desktop::autoplay {
namespace {

constexpr float kBallSpeed = 1600;  // points per second of the swipe below
constexpr float kSwipeLength = 600;
// The ball flies slower than the swipe at first and is pulled by the wind; the lead found by
// trying seeds.
constexpr float kFlightStretch = 1.45f;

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

class GoalKickBot final : public EventBot {
  public:
    Lines play(const Dump& dump) override {
        const auto ball = ballAtKicker(dump);
        const auto post = goal(dump);
        if (!readyToShoot(dump) || !ball || !post) return waitFrames(5);
        const float flight = (x(*ball) - x(*post)) / kBallSpeed * kFlightStretch;
        const float ty = std::clamp(y(*post) + vy(*post) * flight, 100.0f, 560.0f);
        const float dx = x(*post) + 20 - x(*ball), dy = ty - y(*ball);
        const float n = std::sqrt(dx * dx + dy * dy);
        const float kx = 0.9f * kW, ky = 0.5f * kH;
        Lines lines = swipe(kx, ky, kx + dx / n * kSwipeLength, ky + dy / n * kSwipeLength, 0.4f);
        lines.push_back(waitFrames(5)[0]);
        return lines;
    }
};

}  // namespace

std::unique_ptr<EventBot> makeGoalKickBot() {
    return std::make_unique<GoalKickBot>();
}

}  // namespace desktop::autoplay
