// The can knock-down: as a player's eye does, follow every can still on its rack (standing, or
// hopping in the rounds where cans hop), foresee where it and the ball will be, and throw the
// ball in the cat's hand along the middle of the widest fan of arcs that knocks it off to the
// left before touching anything else, and without the can or the ball then hitting a box.

#include <algorithm>
#include <cmath>
#include <vector>

#include "BotTable.h"
#include "CanFlight.h"
#include "Looks.h"

namespace desktop::autoplay {
namespace {

// Swipes are released before the moving threshold (w/3); the throw's speed is the swipe's length
// over the time the finger was down (its moves and one frame more). Fast throws reach a hopping
// can before it has moved far; the slow ones knock a can off so gently that it drops before the
// box behind it, and lob over what hides a can.
struct Swipe {
    float length, seconds;
};
constexpr Swipe kSwipes[] = {{300, 0.15f}, {300, 0.2f}, {200, 0.2f}, {300, 0.4f},
                             {150, 0.2f},  {120, 0.2f}, {100, 0.2f}, {90, 0.2f},
                             {80, 0.2f},   {60, 0.2f}};  // fastest first
constexpr const char* kBall = "Image/baseball.png";
constexpr float kStillSideways = 0.2f * kPointsPerMetre;
// Arcs are first tried a coarse step apart; each fan found is then measured finely.
constexpr float kLowestAngle = -0.5f, kHighestAngle = 1.4f;
constexpr float kCoarseStep = 0.006f, kFineStep = 0.001f;
// A fan narrower than this (radians) is a lucky graze, not a throw a player would make; one as
// wide as kSureFan is taken at once, without looking for a wider one at a slower speed.
constexpr float kNarrowestFan = 0.004f;
constexpr float kSureFan = 0.012f;

float throwSpeed(const Swipe& s) {
    return s.length / (s.seconds + kFrame) / 30 * kPointsPerMetre;
}

// The frames from the look to the ball leaving the hand: the touch, one per move.
int framesBeforeRelease(float swipeSeconds) {
    return 1 + int(std::lround(swipeSeconds / kFrame));
}

// The hopping rounds, as a player soon learns them: cans and boxes leap up whenever they rest,
// while balls are left and no pause runs.
struct HopRound {
    int round;
    Hops hops;
};
constexpr float kMps = kPointsPerMetre;
constexpr HopRound kHopRounds[] = {{6, {15 * kMps, false, 0}},
                                   {9, {20 * kMps, false, 20 * kMps}},
                                   {10, {15 * kMps, true, 20 * kMps}}};

Hops hopsOf(const Dump& dump) {
    if (counter(dump, "m_iBall") <= 0 || counter(dump, "m_fPauseTime") != 0) return {};
    for (const HopRound& r : kHopRounds)
        if (r.round == counter(dump, "m_iRound")) return r.hops;
    return {};
}

std::optional<Dump> ballAtCat(const Dump& dump) {
    for (const Dump& body : dump["bodies"])
        if (drawnWith(body, kBall) && x(body) > 0.8f * kW) return body;
    return std::nullopt;
}

// A can above a rack (on it, on a box on it, or hopping over it); a can still tumbling
// sideways after a hit is no target.
bool standing(const RangeBody& can, const std::vector<RangeBody>& range) {
    if (can.kind != RangeBody::Kind::Can || std::fabs(can.vx) > kStillSideways) return false;
    return std::any_of(range.begin(), range.end(), [&](const RangeBody& rack) {
        return rack.kind == RangeBody::Kind::Rack && std::fabs(can.x - rack.x) < rack.halfWidth &&
               can.y > rack.y;
    });
}

int standingCount(const std::vector<RangeBody>& range) {
    return int(std::count_if(range.begin(), range.end(),
                             [&](const RangeBody& can) { return standing(can, range); }));
}

// What the balls already on their way will hit first: a can one of them meets needs no other.
std::vector<bool> claimed(const RangeFuture& future) {
    const std::vector<RangeBody>& range = future.now();
    std::vector<bool> hit(range.size(), false);
    for (int i = 0; i < int(range.size()); ++i) {
        const RangeBody& b = range[i];
        if (b.kind != RangeBody::Kind::Ball || b.vx > -kStillSideways) continue;
        const ThrowPlan flight{b.x, b.y, b.halfWidth, b.vx, b.vy, 0};
        if (const auto meeting = foresee(flight, future, -1, i)) hit[meeting->body] = true;
    }
    return hit;
}

// A can with a box on it is struck near its middle: struck low or high it tips, and its corner
// lifts the box off the stack. The bands are of the ball centre about the can's, in points.
constexpr float kUnderBoxBand = 6, kOpenBand = 20;

bool underBox(const std::vector<RangeBody>& range, int can) {
    const RangeBody& c = range[can];
    return std::any_of(range.begin(), range.end(), [&](const RangeBody& b) {
        return b.kind == RangeBody::Kind::Box && std::fabs(b.x - c.x) < c.halfWidth && b.y > c.y;
    });
}

struct Aim {
    Swipe swipe{};
    float angle = 0;
    float width = 0;  ///< of the fan, radians
};

class Fans {
  public:
    Fans(const Dump& ball, const RangeFuture& future, int target, const Swipe& swipe,
         bool spillsToo)
        : future_(future),
          target_(target),
          swipe_(swipe),
          speed_(throwSpeed(swipe)),
          spillsToo_(spillsToo),
          band_(underBox(future.now(), target) ? kUnderBoxBand : kOpenBand) {
        plan_ = {x(ball), y(ball), width(ball) / 2, 0, 0, framesBeforeRelease(swipe.seconds)};
    }

    // The widest fan: runs of hits a coarse step apart, each widened and measured finely.
    Aim widest() {
        Aim best{swipe_, 0, 0};
        int run = 0;
        for (float a = kLowestAngle; a <= kHighestAngle + kCoarseStep; a += kCoarseStep) {
            if (a <= kHighestAngle && hits(a)) {
                ++run;
                continue;
            }
            if (run > 0) {
                const Aim fine = measure(a - kCoarseStep * float(run + 1), a);
                if (fine.width > best.width) best = fine;
            }
            run = 0;
        }
        return best;
    }

  private:
    bool hits(float angle) {
        plan_.vx = -speed_ * std::cos(angle);
        plan_.vy = speed_ * std::sin(angle);
        const auto meeting = foresee(plan_, future_, target_);
        return meeting && meeting->target && (spillsToo_ || !meeting->spills) &&
               std::fabs(meeting->above) <= band_;
    }

    Aim measure(float from, float to) {
        Aim best{swipe_, 0, 0};
        float start = 0;
        bool in = false;
        for (float a = from; a <= to + kFineStep; a += kFineStep) {
            const bool hit = a <= to && hits(a);
            if (hit && !in) start = a;
            if (!hit && in && a - start > best.width)
                best = {swipe_, (start + a - kFineStep) / 2, a - start};
            in = hit;
        }
        return best;
    }

    const RangeFuture& future_;
    int target_;
    Swipe swipe_;
    float speed_;
    bool spillsToo_;
    float band_;
    ThrowPlan plan_;
};

// The fastest throw with a fan a player can hit, or the widest of all: a fast ball reaches a
// hopping can before it has moved far and knocks it well clear.
Aim bestAim(const Dump& ball, const RangeFuture& future, bool spillsToo) {
    const std::vector<RangeBody>& range = future.now();
    const std::vector<bool> taken = claimed(future);
    Aim widest;
    for (const Swipe& swipe : kSwipes) {
        Aim best;
        for (int i = 0; i < int(range.size()); ++i) {
            if (taken[i] || !standing(range[i], range)) continue;
            const Aim aim = Fans(ball, future, i, swipe, spillsToo).widest();
            if (aim.width > best.width) best = aim;
        }
        if (best.width >= kSureFan) return best;
        if (best.width > widest.width) widest = best;
    }
    return widest;
}

int highest(const std::vector<RangeBody>& range) {
    int top = -1;
    for (int i = 0; i < int(range.size()); ++i)
        if (standing(range[i], range) && (top < 0 || range[i].y > range[top].y)) top = i;
    return top;
}

// The slowest throw with a fan a player can hit that knocks `can` off cleanly. Slower lobs than
// a 120-point swipe come down on the can too steeply: they press it onto its rack rather than
// push it off, and it does not fall far enough to carry the next can down.
constexpr float kGentlestSwipe = 120;
Aim gentlest(const Dump& ball, const RangeFuture& future, int can) {
    if (can < 0 || claimed(future)[std::size_t(can)]) return {};
    for (auto swipe = std::rbegin(kSwipes); swipe != std::rend(kSwipes); ++swipe) {
        if (swipe->length < kGentlestSwipe) continue;
        const Aim aim = Fans(ball, future, can, *swipe, false).widest();
        if (aim.width >= kSureFan) return aim;
    }
    return {};
}

class CanKnockDownBot final : public EventBot {
  public:
    Lines play(const Dump& dump) override {
        pace_.look(dump);
        const auto ball = ballAtCat(dump);
        if (!readyToShoot(dump) || !ball) return pace_.wait(2);
        const RangeFuture future(dump, *ball, hopsOf(dump));
        // Fewer balls than cans: the highest can, knocked off as gently as it can be, falls onto
        // what stands below it and carries that down too.
        const int cans = standingCount(future.now());
        if (counter(dump, "m_iBall") < cans) {
            const Aim gentle = gentlest(*ball, future, highest(future.now()));
            if (gentle.width >= kNarrowestFan) return throwAt(*ball, gentle);
        }
        const Aim clean = bestAim(*ball, future, false);
        if (clean.width >= kNarrowestFan) return throwAt(*ball, clean);
        if (!future.settled()) return pace_.wait(2);
        // Nothing will move by itself and no throw is clean: rather than let the clock run
        // out, a player risks the throw whose can may strike a box on its way.
        const Aim risky = bestAim(*ball, future, true);
        if (risky.width >= kNarrowestFan) return throwAt(*ball, risky);
        return pace_.wait(10);
    }

  private:
    Lines throwAt(const Dump& ball, const Aim& aim) const {
        const float length = aim.swipe.length;
        // Each move is a frame of the runner's (a sixtieth by its reckoning).
        const float seconds = float(pace_.moves(aim.swipe.seconds + kFrame)) * kFrame;
        Lines lines = Lines::array();
        // The look that planned this took time: in the window it falls on an idle frame, not
        // on the finger's time down.
        if (pace_.live()) lines.push_back(waitFrames(1)[0]);
        lines.push_back(swipe(x(ball), y(ball), x(ball) - length * std::cos(aim.angle),
                              y(ball) + length * std::sin(aim.angle), seconds)[0]);
        lines.push_back(waitFrames(5)[0]);
        return lines;
    }

    FramePace pace_;
};

}  // namespace

std::unique_ptr<EventBot> makeCanKnockDownBot() {
    return std::make_unique<CanKnockDownBot>();
}

}  // namespace desktop::autoplay
