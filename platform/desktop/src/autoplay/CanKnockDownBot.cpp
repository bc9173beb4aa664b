// The can knock-down: as a player's eye does, pick a can still standing whose way from the cat
// is clear (a flat throw, or failing that a lob over what stands in between) and throw the ball
// in the cat's hand at it.

#include <algorithm>
#include <cmath>
#include <vector>

#include "BotTable.h"
#include "Looks.h"

namespace desktop::autoplay {
namespace {

constexpr float kGravity = 10 * kPointsPerMetre;  // points/s^2 at scale 1
constexpr float kBallRadius = 17;
// Swipes of 300 points are released before the moving threshold (w/3). The finger is held one
// frame longer than the swipe's moves take, so 0.2 s throws at 300 / (0.2 + 1/60) / 30 =
// 46 m/s: fast enough to knock a can off, slow enough not to pass through it. The slower swipes
// lob the ball over a rack that hides a can.
constexpr float kSwipeLength = 300;
constexpr const char* kBall = "Image/baseball.png";
constexpr float kStillSideways = 0.2f * kPointsPerMetre;

struct Throw {
    float swipeSeconds;
    bool high;  ///< the steep one of the two arcs through the aim point
};
constexpr Throw kThrows[] = {
    {0.2f, false}, {0.3f, true}, {0.35f, true}, {0.4f, true}, {0.45f, true}};

float throwSpeed(const Throw& t) {
    return kSwipeLength / (t.swipeSeconds + kFrame) / 30 * kPointsPerMetre;
}

std::optional<Dump> ballAtCat(const Dump& dump) {
    for (const Dump& body : dump["bodies"])
        if (drawnWith(body, kBall) && x(body) > 0.8f * kW) return body;
    return std::nullopt;
}

int ballsOnRange(const Dump& dump) {
    int balls = 0;
    for (const Dump& body : dump["bodies"]) balls += drawnWith(body, kBall);
    return balls;
}

// The cans just above a rack (on it, on a box on it, or hopping on it), nearest the cat first;
// a can still tumbling sideways after a hit is no target.
std::vector<Dump> standingCans(const Dump& dump) {
    std::vector<Dump> cans;
    for (const Dump& can : dump["bodies"]) {
        if (!drawnWith(can, "Image/Baseball/can-") || std::fabs(vx(can)) > kStillSideways) continue;
        for (const Dump& rack : dump["bodies"]) {
            if (!drawnWith(rack, "Image/Baseball/rack.png")) continue;
            if (std::fabs(x(can) - x(rack)) < width(rack) / 2 && y(can) > y(rack) &&
                y(can) - y(rack) < 200) {
                cans.push_back(can);
                break;
            }
        }
    }
    std::sort(cans.begin(), cans.end(), [](const Dump& a, const Dump& b) { return x(a) > x(b); });
    return cans;
}

std::optional<float> launchAngle(const Dump& ball, const Dump& can, const Throw& t) {
    const float v = throwSpeed(t);
    // A flat throw aims at the can's upper part (a ball rising at its middle clips the end of
    // its rack); a lob at its right side, so that it knocks the can off rather than onto its rack.
    const float side = t.high ? width(can) / 2 : 0;
    const float dx = x(ball) - x(can) - side;
    const float dy = y(can) + 0.3f * height(can) - y(ball);
    const float disc = v * v * v * v - kGravity * (kGravity * dx * dx + 2 * dy * v * v);
    if (disc < 0) return std::nullopt;
    const float root = std::sqrt(disc);
    return std::atan((v * v + (t.high ? root : -root)) / (kGravity * dx));
}

bool wayIsClear(const Dump& dump, const Dump& ball, const Dump& can, float angle, const Throw& t) {
    const float v = throwSpeed(t);
    const float stopX = x(can) + width(can) / 2 + kBallRadius;
    for (float time = 0;; time += 1.0f / 120) {
        const float px = x(ball) - v * std::cos(angle) * time;
        const float py = y(ball) + v * std::sin(angle) * time - 0.5f * kGravity * time * time;
        if (px <= stopX || py < 0) return py >= 0;
        for (const Dump& body : dump["bodies"]) {
            if (!body["picture"].is_string() || body == can || drawnWith(body, kBall)) continue;
            if (std::fabs(px - x(body)) < width(body) / 2 + kBallRadius &&
                std::fabs(py - y(body)) < height(body) / 2 + kBallRadius)
                return false;
        }
    }
}

class CanKnockDownBot final : public EventBot {
  public:
    Lines play(const Dump& dump) override {
        const auto ball = ballAtCat(dump);
        if (!readyToShoot(dump) || !ball || ballsOnRange(dump) != 1) return waitFrames(5);
        const auto cans = standingCans(dump);
        for (const Dump& can : cans) {
            for (const Throw& t : kThrows) {
                const auto angle = launchAngle(*ball, can, t);
                if (angle && wayIsClear(dump, *ball, can, *angle, t))
                    return throwAt(*ball, *angle, t);
            }
        }
        // Every can hidden: rather than let the clock run out, a player tries the lob that
        // reaches the nearest can, hoping to knock what hides it aside.
        for (const Dump& can : cans) {
            for (const Throw& t : kThrows) {
                if (const auto angle = launchAngle(*ball, can, t); angle && t.high)
                    return throwAt(*ball, *angle, t);
            }
        }
        return waitFrames(5);
    }

  private:
    static Lines throwAt(const Dump& ball, float angle, const Throw& t) {
        Lines lines = swipe(x(ball), y(ball), x(ball) - kSwipeLength * std::cos(angle),
                            y(ball) + kSwipeLength * std::sin(angle), t.swipeSeconds);
        lines.push_back(waitFrames(5)[0]);
        return lines;
    }
};

}  // namespace

std::unique_ptr<EventBot> makeCanKnockDownBot() {
    return std::make_unique<CanKnockDownBot>();
}

}  // namespace desktop::autoplay
