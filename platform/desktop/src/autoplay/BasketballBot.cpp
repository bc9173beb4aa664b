// Basketball: a lob at 60 degrees that comes down into the rim where the sliding hoop will be,
// flicked up and left from the ball in the shooter's hands. The flick stays shorter than a third
// of the screen, so the ball leaves when the finger lifts and its speed is the whole flick's.

#include <algorithm>
#include <cmath>

#include "BotTable.h"
#include "Looks.h"
#include "desktop/autoplay/Items.h"

namespace desktop::autoplay {
namespace {

constexpr float kAngle = 60 * 3.14159265f / 180;
constexpr float kGravity = 30 * kPointsPerMetre;  // points/s^2 at 1280 x 720
// Defenders slide between these heights.
constexpr float kDefenderBottom = 0.1f * kH;
constexpr float kCourtTop = 0.9f * kH;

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

// A ranking game's hoop turns at points drawn afresh at each stop, its top at 0.8 h to h and its
// bottom at 0 to 0.2 h: it is taken to turn halfway into each band, and a lob meeting it near a
// turn is held, a turn being unsure there.
constexpr float kRankingTurnMargin = 0.04f;
constexpr float kRankingBottom = 0.1f * kH;

// Where the net's scoring line is, from the hoop's centre: the middle of the net's top edge.
struct Basket {
    float dx = 0, dy = 0;
};
Basket basketOf(const Dump& dump, const Dump& hoop) {
    for (const Dump& entry : dump["layout"]) {
        if (!drawnWith(entry, "Image/Basketball/720/net.png")) continue;
        const auto& r = entry["rect"];
        return {r[0].get<float>() + r[2].get<float>() / 2 - x(hoop),
                r[1].get<float>() + r[3].get<float>() - y(hoop)};
    }
    // The net is drawn below the rim, a sixth of the hoop down.
    return {0.08f * width(hoop), -0.17f * height(hoop)};
}

// The slide of the hoop or a defender as the dump shows it; `paused` holds it where it stands.
Slider slider(const Dump& body, float lower, bool paused) {
    const float speed = paused ? 0 : std::fabs(vy(body));
    return {y(body), paused ? 0 : vy(body), height(body) / 2, kCourtTop, lower, speed};
}

// Whether a defender is where the lob crosses its line, the ball leaving after `delay` frames.
bool defenderInTheWay(const Dump& dump, float bx, float by, float speed, int delay, float radius,
                      bool paused) {
    const float across = speed * std::cos(kAngle), up = speed * std::sin(kAngle);
    for (const Dump& defender : dump["bodies"]) {
        if (!drawnWith(defender, "Image/Basketball/obstacle")) continue;
        if (!paused && vy(defender) == 0) return true;  // about to turn: its next move is unsure
        const float reach = width(defender) / 2 + radius;
        for (const float edge : {x(defender) + reach, x(defender) - reach}) {
            const float t = (bx - edge) / across;
            if (t <= 0) continue;
            const Slider s =
                slideFrames(slider(defender, kDefenderBottom, paused), delay + framesIn(t));
            const float ballY = by + up * t - 0.5f * kGravity * t * t;
            if (std::fabs(ballY - s.y) < height(defender) / 2 + radius + 6) return true;
        }
    }
    return false;
}

// Whether the ball comes down into the net steeply enough as the hoop sees it: a hoop sinking
// with the ball (or turning under it) meets it side-on, and the rim's front knocks it away.
bool dropsSteeply(const Dump& hoop, const Lob& lob, int delay, float lower) {
    constexpr float kSteepest = 0.9f;  // fall over travel, relative to the hoop
    constexpr int kApproach = 6;       // frames before the basket the check looks at
    const float across = lob.speed * std::cos(kAngle), up = lob.speed * std::sin(kAngle);
    const Slider start = slider(hoop, lower, false);
    for (int back = 0; back <= kApproach; back += kApproach / 2) {
        const float t = lob.flight - back * kFrame;
        const Slider s = slideFrames(start, delay + framesIn(t));
        if (up - kGravity * t - s.vy > -kSteepest * across) return false;
    }
    return true;
}

// The flick that throws at `speed` along the lob's angle: the game reckons a throw's speed as the
// flick's length over the time the finger was down (50 points per second for each metre per
// second), and the finger is down a frame before the first of `moves` moves and lifts after the
// last; a flick shorter than a third of the screen throws at the lift. `delay` is the frames, in
// sixtieths, from now to the throw.
struct Flick {
    float length = 0;
    int moves = 0;
    int delay = 0;
    bool idleFirst = false;
};
Flick flickFor(float speed, const FramePace& pace) {
    const float perSecond = speed / kPointsPerMetre * 50;
    const float down = std::floor(0.3f * kW / perSecond / kFrame) * kFrame;
    Flick flick;
    flick.moves = pace.moves(down);
    const double held = (flick.moves + 1) * pace.frame();
    flick.length = perSecond * float(held);
    // The look that plans a throw takes time in the window: it falls on an idle frame.
    flick.idleFirst = pace.live();
    flick.delay = framesIn(float(held + (flick.idleFirst ? pace.frame() : 0)));
    return flick;
}

class BasketballBot final : public EventBot {
  public:
    std::vector<ItemStock> itemStock() const override { return {{5, 3}, {3, 3}, {2, 3}, {4, 2}}; }

    // A round at risk: the hoop and defenders stopped, the next balls bonus balls, the defenders
    // cleared away.
    bool wantsItem(int kind, const RoundView& round, const Dump& dump) override {
        return slidingGoalItemUse(kind, round, dump, {2, 5, 3, "Image/Basketball/obstacle"});
    }

    Lines play(const Dump& dump) override {
        pace_.look(dump);
        const auto ball = ballInHands(dump);
        const auto hoop = firstBody(dump, "Image/Basketball/720/goalpost.png");
        if (!readyToShoot(dump) || !ball || !hoop) return pace_.wait(5);
        const RoundView round = viewRound(dump);
        const float bx = x(*ball), by = y(*ball), radius = width(*ball) / 2;
        // A basket counts when the top of the ball drops past the top of the net over its middle:
        // the ball's centre is aimed at that crossing.
        const Basket basket = basketOf(dump, *hoop);
        const float rx = x(*hoop) + basket.dx;
        const bool paused = round.pauseLeft > 2.0f;
        const bool still = round.round < 3 && round.target > 0;
        const bool ranking = round.round == kRankingRound;
        const float lower = ranking ? kRankingBottom : 0;
        if (!paused && !still && (vy(*hoop) == 0 || round.pauseLeft > 0)) return pace_.wait(1);
        float hoopY = y(*hoop);
        std::optional<Lob> lob;
        Flick flick;
        // The world steps gravity once a frame, which drops a ball a little below the smooth
        // arc: half a frame's fall per frame flown, made up by aiming that much higher.
        float stepDrop = 0;
        for (int pass = 0; pass < 5; ++pass) {
            lob = lobTo(bx, by, rx, hoopY + basket.dy - 0.8f * radius + stepDrop);
            if (!lob) return pace_.wait(5);
            flick = flickFor(lob->speed, pace_);
            stepDrop = 0.5f * kGravity * kFrame * lob->flight;
            const int delay = flick.delay;
            hoopY =
                slideFrames(slider(*hoop, lower, paused || still), delay + framesIn(lob->flight)).y;
        }
        if (!paused && !still && !dropsSteeply(*hoop, *lob, flick.delay, lower))
            return pace_.wait(1);
        const float half = height(*hoop) / 2;
        if (ranking && turnsNear(y(*hoop), vy(*hoop), flick.delay * kFrame + lob->flight,
                                 lower + half, kCourtTop - half, kRankingTurnMargin))
            return pace_.wait(1);
        if (defenderInTheWay(dump, bx, by, lob->speed, flick.delay, radius, paused))
            return pace_.wait(1);
        Lines lines = Lines::array();
        if (flick.idleFirst) lines.push_back(waitFrames(1)[0]);
        // Each move is a frame of the runner's (a sixtieth by its reckoning).
        lines.push_back(swipe(bx, by, bx - flick.length * std::cos(kAngle),
                              by + flick.length * std::sin(kAngle), flick.moves * kFrame)[0]);
        lines.push_back(pace_.wait(5)[0]);
        return lines;
    }

  private:
    FramePace pace_;
};

}  // namespace

std::unique_ptr<EventBot> makeBasketballBot() {
    return std::make_unique<BasketballBot>();
}

}  // namespace desktop::autoplay
