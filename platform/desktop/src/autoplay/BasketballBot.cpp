// Basketball: a lob at 60 degrees that comes down into the rim where the sliding hoop will be,
// flicked up and left from the ball in the shooter's hands. The flick stays shorter than a third
// of the screen, so the ball leaves when the finger lifts and its speed is the whole flick's.

#include <algorithm>
#include <cmath>

#include "BotTable.h"
#include "Looks.h"

namespace desktop::autoplay {
namespace {

constexpr float kAngle = 60 * 3.14159265f / 180;
constexpr float kGravity = 30 * kPointsPerMetre;  // points/s^2 at 1280 x 720
// Defenders slide between these heights.
constexpr float kDefenderBottom = 0.1f * kH;
constexpr float kCourtTop = 0.9f * kH;
constexpr float kTurnMargin = 0.06f;

std::optional<Dump> ballInHands(const Dump& dump) {
    for (const Dump& body : dump["bodies"]) {
        const bool ball =
            drawnWith(body, "Image/basketball.png") || drawnWith(body, "Image/eventball.png");
        if (ball && x(body) > 0.75f * kW && std::abs(vy(body)) < 0.01f * kPointsPerMetre)
            return body;
    }
    return std::nullopt;
}

struct Lob {
    float speed = 0, flight = 0;
};

std::optional<Lob> lobTo(float bx, float by, float rx, float ry) {
    const float dx = bx - rx, dy = ry - by;
    const float drop = dx * std::tan(kAngle) - dy;
    if (dx <= 0 || drop <= 1) return std::nullopt;
    const float c = std::cos(kAngle);
    const float speed = std::sqrt(kGravity * dx * dx / (2 * c * c * drop));
    return Lob{speed, dx / (speed * c)};
}

// Whether a defender sliding between the court's edges is where the lob crosses its line.
bool defenderInTheWay(const Dump& dump, float bx, float by, float speed, float delay,
                      float radius) {
    const float across = speed * std::cos(kAngle), up = speed * std::sin(kAngle);
    for (const Dump& defender : dump["bodies"]) {
        if (!drawnWith(defender, "Image/Basketball/obstacle")) continue;
        const float t = (bx - x(defender)) / across;
        if (t <= 0) continue;
        const float half = height(defender) / 2;
        const float dy =
            folded(y(defender), vy(defender), delay + t, kDefenderBottom + half, kCourtTop - half);
        const float ballY = by + up * t - 0.5f * kGravity * t * t;
        if (std::fabs(ballY - dy) < half + radius) return true;
    }
    return false;
}

class BasketballBot final : public EventBot {
  public:
    Lines play(const Dump& dump) override {
        const auto ball = ballInHands(dump);
        const auto hoop = firstBody(dump, "Image/Basketball/720/goalpost.png");
        if (!readyToShoot(dump) || !ball || !hoop) return waitFrames(5);
        const float bx = x(*ball), by = y(*ball), radius = width(*ball) / 2;
        const float hh = height(*hoop);
        // The ball's centre a radius above the middle of the rim, so it clears the rim's front.
        const float rx = x(*hoop) + 0.08f * width(*hoop);
        float hoopY = y(*hoop);
        std::optional<Lob> lob;
        for (int pass = 0; pass < 4; ++pass) {
            lob = lobTo(bx, by, rx, hoopY - 0.17f * hh + radius);
            if (!lob) return waitFrames(5);
            // Where the hoop will be, folded back at the ends of its slide.
            const float low = hh / 2, high = 0.9f * kH - hh / 2;
            float at = y(*hoop) + vy(*hoop) * (lob->flight + 3 * kFrame);
            if (at > high) at = 2 * high - at;
            if (at < low) at = 2 * low - at;
            hoopY = std::clamp(at, low, high);
        }
        // Metres per second back into a flick: 50 points per second for each. The finger is
        // down one frame before its first move and lifts one frame after its last.
        const float flick = lob->speed / kPointsPerMetre * 50;
        const float frames = std::floor(0.3f * kW / flick / kFrame);
        const float length = flick * frames * kFrame;
        const float low = hh / 2, high = kCourtTop - hh / 2;
        if (vy(*hoop) != 0 &&
            turnsNear(y(*hoop), vy(*hoop), lob->flight + 3 * kFrame, low, high, kTurnMargin))
            return waitFrames(1);
        if (defenderInTheWay(dump, bx, by, lob->speed, (frames + 2) * kFrame, radius))
            return waitFrames(1);
        Lines lines = swipe(bx, by, bx - length * std::cos(kAngle), by + length * std::sin(kAngle),
                            (frames - 1) * kFrame);
        lines.push_back(waitFrames(5)[0]);
        return lines;
    }
};

}  // namespace

std::unique_ptr<EventBot> makeBasketballBot() {
    return std::make_unique<BasketballBot>();
}

}  // namespace desktop::autoplay
