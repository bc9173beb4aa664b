// The goal kick: a swipe that sends the ball on the arc that meets the goal where its slide
// will have taken it when the ball gets there.

#include <algorithm>
#include <cmath>

#include "BotTable.h"
#include "Looks.h"
#include "desktop/autoplay/Items.h"

namespace desktop::autoplay {
namespace {

// A swipe shorter than the third of the screen that kicks before the finger lifts: the ball
// leaves at the lift, 300 / ((0.2 + 1/60) x 30) m/s, and the finger is down one frame before its
// first move and up one frame after its last.
constexpr float kSwipeLength = 300;
constexpr float kSwipeSeconds = 0.2f;
constexpr float kKickSpeed = kSwipeLength / ((kSwipeSeconds + kFrame) * 30) * kPointsPerMetre;
constexpr float kKickDelay = kSwipeSeconds + 2 * kFrame;
// The goal slides between the bottom of the screen and the top of the pitch, the figures
// between a tenth of the screen and the top of the pitch.
constexpr float kPitchTop = 0.9f * kH;
constexpr float kFigureBottom = 0.1f * kH;
// Where the mouth's bars stop a ball: its centre within this of the goal's middle gets in.
constexpr float kMouthHalf = 112;
// Heights the aim may take inside the mouth, tried in this order when a figure is in the way.
constexpr float kAimOffsets[] = {0, 40, -40, 80, -80};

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

// The slide of a goal or figure as the dump shows it; `paused` holds it where it stands.
Slider slider(const Dump& body, float lower, bool paused) {
    const float half = height(body) / 2;
    return {y(body), paused ? 0 : vy(body),           half, kPitchTop,
            lower,   paused ? 0 : std::fabs(vy(body))};
}
// A ranking game's goal turns at points drawn afresh at each stop, its top at 0.8 h to h and its
// bottom at 0 to 0.2 h: it is taken to turn halfway into each band, and a kick that would meet
// it near a turn is held, a turn being unsure there.
constexpr float kRankingTurnMargin = 0.1f;
constexpr float kRankingBottom = 0.1f * kH;

// Whether a figure is where the ball crosses its line, for a kick leaving (bx, by) at (ax, ay)
// after `delay` seconds.
bool figureInTheWay(const Dump& dump, float bx, float by, float ax, float ay, float delay,
                    float radius, bool paused) {
    for (const Dump& figure : dump["bodies"]) {
        if (!drawnWith(figure, "Image/goalpost/obstacle")) continue;
        if (!paused && vy(figure) == 0) return true;  // about to turn: its next move is unsure
        const float reach = width(figure) / 2 + radius;
        for (const float edge : {x(figure) + reach, x(figure) - reach}) {
            const float t = (edge - bx) / ax;
            if (t <= 0) continue;
            const Slider s =
                slideFrames(slider(figure, kFigureBottom, paused), framesIn(delay + t));
            if (std::fabs(by + ay * t - s.y) < height(figure) / 2 + radius + 6) return true;
        }
    }
    return false;
}

class GoalKickBot final : public EventBot {
  public:
    std::vector<ItemStock> itemStock() const override { return {{3, 3}, {4, 3}, {2, 3}, {5, 2}}; }

    // A round at risk: the goal and figures stopped, the next balls bonus balls, the figures
    // cleared away.
    bool wantsItem(int kind, const RoundView& round, const Dump& dump) override {
        return slidingGoalItemUse(kind, round, dump, {1, 6, 4, "Image/goalpost/obstacle"});
    }

    Lines play(const Dump& dump) override {
        const auto ball = ballAtKicker(dump);
        const auto post = goal(dump);
        if (!readyToShoot(dump) || !ball || !post) return waitFrames(5);
        const RoundView round = viewRound(dump);
        const float bx = x(*ball), by = y(*ball), radius = width(*ball) / 2;
        // The ball is in once its centre passes the front of the mouth.
        const float dx = bx - (x(*post) + width(*post) / 2 + radius / 2);
        const float longest = kKickDelay + dx / kKickSpeed * 1.2f;
        const bool paused = round.pauseLeft > longest + 0.1f;
        const bool ranking = round.round == kRankingRound;
        // A goal at rest is turning (or waits for the pause to end): its next move is unsure.
        if (!paused && (vy(*post) == 0 || round.pauseLeft > 0)) return waitFrames(1);
        for (const float offset : kAimOffsets) {
            float t = dx / kKickSpeed, rise = 0;
            for (int pass = 0; pass < 4; ++pass) {
                const Slider s = slideFrames(slider(*post, ranking ? kRankingBottom : 0, paused),
                                             framesIn(kKickDelay + t));
                rise = (s.y + offset - by) / t;
                const float across = kKickSpeed * kKickSpeed - rise * rise;
                if (across <= 0) return waitFrames(1);
                t = dx / std::sqrt(across);
            }
            const float half = height(*post) / 2;
            if (ranking && turnsNear(y(*post), vy(*post), kKickDelay + t, kRankingBottom + half,
                                     kPitchTop - half, kRankingTurnMargin))
                return waitFrames(1);
            const float ax = -dx / t;
            if (figureInTheWay(dump, bx, by, ax, rise, kKickDelay, radius, paused)) continue;
            const float n = std::sqrt(ax * ax + rise * rise);
            const float kx = 0.9f * kW, ky = 0.5f * kH;
            Lines lines = swipe(kx, ky, kx + ax / n * kSwipeLength, ky + rise / n * kSwipeLength,
                                kSwipeSeconds);
            lines.push_back(waitFrames(5)[0]);
            return lines;
        }
        return waitFrames(1);
    }
};

}  // namespace

std::unique_ptr<EventBot> makeGoalKickBot() {
    return std::make_unique<GoalKickBot>();
}

}  // namespace desktop::autoplay
