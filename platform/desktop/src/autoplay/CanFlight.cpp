#include "CanFlight.h"

#include <algorithm>
#include <cmath>

#include "Looks.h"

namespace desktop::autoplay {
namespace {

constexpr float kGravity = 10 * kPointsPerMetre;  // points/s^2 at scale 1
// The crate picture has a lid and a shadow: its body is 80 % of the picture's height.
constexpr float kCrateShare = 0.8f;
// Slower than this a body is taken to stand where it is.
constexpr float kStill = 1;
constexpr int kLongestFlight = 200;
// The longest wait before a throw and its flight.
constexpr int kForeseenFrames = 40 + kLongestFlight;
// A push this far to the left (of a unit normal) knocks a can off rather than down or up.
constexpr float kPushesLeft = 0.3f;
constexpr float kCanShares[] = {0.85f, 0.6f, 0.4f};
constexpr float kBallShare = 0.57f, kCanLift = 0.15f, kCanToCan = 0.65f;
constexpr float kCanRise = 0.5f;
constexpr float kRestitution = 0.3f;
constexpr float kSameStack = 4;
constexpr float kGraze = 2, kLevel = 4;
constexpr float kBounceThreshold = 1 * kPointsPerMetre;

RangeBody seen(const Dump& body) {
    RangeBody b;
    b.x = x(body);
    b.y = y(body);
    b.vx = vx(body);
    b.vy = vy(body);
    b.halfWidth = width(body) / 2;
    b.halfHeight = height(body) / 2;
    using Kind = RangeBody::Kind;
    if (drawnWith(body, "Image/Baseball/box")) {
        b.kind = Kind::Box;
        b.halfHeight *= kCrateShare;
    } else if (drawnWith(body, "Image/Baseball/can-")) {
        b.kind = Kind::Can;
    } else if (drawnWith(body, "Image/Baseball/rack")) {
        b.kind = Kind::Rack;
    } else if (drawnWith(body, "Image/baseball.png")) {
        b.kind = Kind::Ball;
    }
    b.falls = body["type"] == "dynamic" && body["awake"].get<bool>() &&
              (std::fabs(b.vy) > kStill || std::fabs(b.vx) > kStill);
    return b;
}

// The top of whatever still body stands under `b`, or the floor.
float restOf(const RangeBody& b, const std::vector<RangeBody>& range) {
    float rest = b.halfHeight;
    for (const RangeBody& under : range) {
        if (under.falls || &under == &b) continue;
        const float top = under.y + under.halfHeight;
        if (std::fabs(under.x - b.x) < under.halfWidth + b.halfWidth / 2 &&
            top <= b.y - b.halfHeight + 2)
            rest = std::max(rest, top + b.halfHeight);
    }
    return rest;
}

// A body at rest in a hopping round: off at once at a known speed, or to a height that only the
// hop itself will show.
void hop(RangeBody& b, const Hops& hops) {
    const bool can = b.kind == RangeBody::Kind::Can;
    if (!can && b.kind != RangeBody::Kind::Box) return;
    const float speed = can ? hops.can : hops.box;
    if (speed <= 0) return;
    if (can && !hops.canRandom) {
        b.vy = speed;
        b.falls = true;
        return;
    }
    const float rise = speed * speed / (2 * kGravity);
    b.y = b.rest + rise / 2;
    b.halfHeight += rise / 2;
    b.unsure = true;
}

void fall(RangeBody& b, const Hops& hops) {
    if (b.unsure) return;
    if (!b.falls) {
        hop(b, hops);
        return;
    }
    b.vy -= kGravity * kFrame;
    b.x += b.vx * kFrame;
    b.y += b.vy * kFrame;
    if (b.y >= b.rest) return;
    b.y = b.rest;
    b.vx = 0;
    // It bounces back at the restitution, until the bounce is too slow to count.
    b.vy = -b.vy * kRestitution;
    if (b.vy < kBounceThreshold) {
        b.vy = 0;
        b.falls = false;
    }
}

struct Normal {
    float x, y;
};

// The way the world would push the ball off `b` if they overlap: out through the face the ball's
// centre is least deep behind, or away from the corner it is beyond. One frame's travel can
// carry a fast ball past a face, so this is not always the face it came in through.
std::optional<Normal> contact(float bx, float by, float radius, const RangeBody& b) {
    const float rx = bx - b.x, ry = by - b.y;
    const float dx = std::fabs(rx) - b.halfWidth, dy = std::fabs(ry) - b.halfHeight;
    const float sx = rx < 0 ? -1.0f : 1.0f, sy = ry < 0 ? -1.0f : 1.0f;
    if (dx > 0 && dy > 0) {
        const float d = std::hypot(dx, dy);
        if (d >= radius) return std::nullopt;
        return Normal{sx * dx / d, sy * dy / d};
    }
    if (std::max(dx, dy) >= radius) return std::nullopt;
    return dx >= dy ? Normal{sx, 0} : Normal{0, sy};
}

// A body flying free: the ball, or a can knocked off.
struct Flyer {
    float x, y, vx, vy, radius;

    /// One frame on; false once it has left the range.
    bool fly() {
        vy -= kGravity * kFrame;
        x += vx * kFrame;
        y += vy * kFrame;
        return x >= -radius && y >= 0;
    }
};

// The left edge of the leftmost body of a kind (of any kind but balls with `Other`).
float leftEdge(const std::vector<RangeBody>& range, RangeBody::Kind kind) {
    float left = 1e9f;
    for (const RangeBody& b : range)
        if (b.kind == kind || (kind == RangeBody::Kind::Other && b.kind != RangeBody::Kind::Ball))
            left = std::min(left, b.x - b.halfWidth);
    return left;
}

// Whether a knocked can (upright, as wide as twice the flyer's radius) runs into `b`; sliding
// along a box's face, as into the slot of a tower just its height, is no blow.
bool overlap(const Flyer& can, float halfHeight, const RangeBody& b) {
    return std::fabs(can.x - b.x) < can.radius + b.halfWidth - kGraze &&
           std::fabs(can.y - b.y) < halfHeight + b.halfHeight - kGraze;
}

struct Aftermath {
    bool box = false;  ///< a box is struck
    int cans = 0;      ///< other cans struck on the way
};

// Where a can knocked off at `knocked` goes, and the ball flying on at `on`, until both have
// left the range or one meets a box (past the stack at `stackX` the can slides out of). A can
// the knocked one strikes flies on in its place at the share of its speed a can passes to a
// can; a can the ball strikes is counted and the ball taken to fly on.
Aftermath follow(Flyer knocked, float halfHeight, Flyer on, float stackX, int hit, int frame,
                 const RangeFuture& range) {
    Aftermath after;
    std::vector<bool> struck(range.now().size(), false);
    struck[std::size_t(hit)] = true;
    const float leftmost = leftEdge(range.now(), RangeBody::Kind::Other);
    for (int f = frame + 1; f < frame + kLongestFlight; ++f) {
        const bool flying = knocked.fly() && knocked.x + knocked.radius > leftmost;
        const bool rolling = on.radius > 0 && on.fly() && on.x + on.radius > leftmost;
        if (!flying && !rolling) return after;
        const std::vector<RangeBody>& bodies = range.at(f);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const RangeBody& b = bodies[i];
            const bool byCan = flying && overlap(knocked, halfHeight, b);
            const bool byBall = rolling && contact(on.x, on.y, on.radius, b);
            if (!byCan && !byBall) continue;
            if (b.kind == RangeBody::Kind::Can && !struck[i]) {
                struck[i] = true;
                ++after.cans;
                if (byCan) {
                    knocked = {b.x, b.y, kCanToCan * knocked.vx, 0, b.halfWidth};
                    halfHeight = b.halfHeight;
                    stackX = b.x;
                }
            }
            // The boxes of the can's own stack it slides out between.
            if (b.kind == RangeBody::Kind::Box && std::fabs(b.x - stackX) >= kSameStack) {
                after.box = true;
                return after;
            }
        }
    }
    return after;
}

// After the ball knocks the can at `hit` off to the left in frame `frame`: whether the can, or
// the ball flying on more slowly, meets a box, and how many more cans they strike. A head-on
// knock between the ball (4.4 kg) and a can (2.2 kg) at restitution 0.3 sends the can off at
// 0.85 of the ball's speed across, a glancing one or a can dragging on its rack more slowly:
// each of those speeds is followed for the boxes, the head-on one for the cans. A can struck
// below its middle tips and lifts, and a rising ball carries it up with it.
Aftermath aftermath(const Flyer& ball, int hit, int frame, const RangeFuture& range) {
    const RangeBody& can = range.at(frame)[std::size_t(hit)];
    const bool low = ball.y < can.y - kLevel;
    // The ball springs back off the can's face and is seen to fly on about level.
    Flyer on{ball.x, ball.y, kBallShare * ball.vx, 0, ball.radius};
    Aftermath first;
    for (const float share : kCanShares) {
        const float rise =
            kCanRise * std::max(ball.vy, 0.0f) + (low ? kCanLift * std::fabs(ball.vx) : 0);
        const Flyer knocked{can.x, can.y, share * ball.vx, rise, can.halfWidth};
        const Aftermath after = follow(knocked, can.halfHeight, on, can.x, hit, frame, range);
        if (share == kCanShares[0]) first = after;
        if (after.box) return after;
        on.radius = 0;  // the ball's own way is the same each time
    }
    return first;
}

}  // namespace

RangeFuture::RangeFuture(const Dump& dump, const Dump& ball, const Hops& hops) {
    std::vector<RangeBody> range;
    for (const Dump& body : dump["bodies"])
        if (body["picture"].is_string() && body != ball && x(body) > -kW && y(body) > -kH)
            range.push_back(seen(body));
    for (RangeBody& b : range) b.rest = restOf(b, range);
    frames_.push_back(range);
    for (int f = 1; f < kForeseenFrames; ++f) {
        bool moving = false;
        for (RangeBody& b : range) {
            fall(b, hops);
            moving = moving || b.falls || b.unsure;
        }
        if (f == 1) settled_ = !moving;
        frames_.push_back(range);
        if (!moving) break;
    }
}

const std::vector<RangeBody>& RangeFuture::at(int frame) const {
    return frames_[std::min<std::size_t>(std::size_t(frame), frames_.size() - 1)];
}

std::optional<Meeting> foresee(const ThrowPlan& plan, const RangeFuture& range, int target,
                               int self) {
    Flyer ball{plan.x, plan.y, plan.vx, plan.vy, plan.radius};
    const float leftmost = leftEdge(range.now(), RangeBody::Kind::Other);
    for (int f = plan.waitFrames + 1; f <= plan.waitFrames + kLongestFlight; ++f) {
        if (!ball.fly() || ball.x + ball.radius < leftmost) return std::nullopt;
        const std::vector<RangeBody>& bodies = range.at(f);
        for (int i = 0; i < int(bodies.size()); ++i) {
            const RangeBody& b = bodies[i];
            const auto n = i == self ? std::nullopt : contact(ball.x, ball.y, ball.radius, b);
            if (!n) continue;
            // Moving apart along the push, the two only touch: the ball flies on through.
            const bool closing = (ball.vx - b.vx) * n->x + (ball.vy - b.vy) * n->y < 0;
            if (i == target && !closing) continue;
            Meeting meeting{i == target && !b.unsure && n->x > kPushesLeft, false, i, ball.y - b.y};
            if (meeting.target) {
                const Aftermath after = aftermath(ball, i, f, range);
                meeting.spills = after.box;
            }
            return meeting;
        }
    }
    return std::nullopt;
}

}  // namespace desktop::autoplay
