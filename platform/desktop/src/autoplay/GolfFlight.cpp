/*
 * Predicts where a flicked golf ball goes, in points and frames with y growing upwards. Seen
 * launches enter the model through add, and predict scales and blends them into a launch for a new
 * flick length. fly steps such a launch over the course until something ends it, and
 * safestHolingLength runs both over a range of lengths. The model's list is the only state kept
 * between calls, and it has to stay sorted by length.
 */
#include "GolfFlight.h"

#include <algorithm>
#include <cmath>

#include "Looks.h"

namespace desktop::autoplay::golf {
namespace {

constexpr float kGravity = 30 * kPointsPerMetre;
constexpr int kLongestFlight = 400;  // frames; a ball still flying then is off the screen

// Projects the point onto the piece and clamps to its ends: from (13, 4) to a piece from (0, 0) to
// (10, 0), t is cut from 1.3 to 1 and the distance is 5. A piece of no length counts as a point.
float distanceToPiece(Point p, const Piece& piece) {
    const float dx = piece.to.x - piece.from.x, dy = piece.to.y - piece.from.y;
    const float length2 = dx * dx + dy * dy;
    float t = length2 > 0 ? ((p.x - piece.from.x) * dx + (p.y - piece.from.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (piece.from.x + t * dx), p.y - (piece.from.y + t * dy));
}

// How far the ball's edge is from the blade's bar (negative: they overlap), the bar turned to
// `angle`.
float gapToBlade(Point p, const Blade& blade, float angle, float radius) {
    const float dx = p.x - blade.centre.x, dy = p.y - blade.centre.y;
    const float c = std::cos(angle), s = std::sin(angle);
    // The offset is now in the bar's own axes. A ball of radius 11 centred 70 along a bar of half
    // length 50 is 20 outside, a gap of 9; inside the bar both values are negative and the larger
    // one is the depth to the nearest side.
    const float along = std::fabs(dx * c + dy * s) - blade.halfLength;
    const float across = std::fabs(-dx * s + dy * c) - blade.halfThickness;
    const float outside = std::hypot(std::max(along, 0.0f), std::max(across, 0.0f));
    return (outside > 0 ? outside : std::max(along, across)) - radius;
}

// The top of the pit the hole picture stands in: the highest ground drawn across its width.
float pitTop(const Course& course) {
    float top = course.hole.maxY;
    const float from = course.hole.minX - course.ballRadius,
                to = course.hole.maxX + course.ballRadius;
    for (const Piece& piece : course.ground)
        for (const Point end : {piece.from, piece.to})
            if (end.x >= from && end.x <= to) top = std::max(top, end.y);
    return top;
}

}  // namespace

void LaunchModel::add(float length, const Launch& launch) {
    // Keeps one entry per length in rising order, which the binary search in predict relies on; a
    // repeated length replaces its launch.
    auto at = std::lower_bound(seen_.begin(), seen_.end(), length,
                               [](const Seen& s, float l) { return s.length < l; });
    if (at != seen_.end() && at->length == length) {
        at->launch = launch;
        return;
    }
    seen_.insert(at, Seen{length, launch});
}

std::optional<Launch> LaunchModel::predict(float length) const {
    if (seen_.empty()) return std::nullopt;
    auto above = std::lower_bound(seen_.begin(), seen_.end(), length,
                                  [](const Seen& s, float l) { return s.length < l; });
    // With 100 and 200 seen, 130 gets the velocity and frames of 100, the velocity times 1.3, and
    // a place 0.3 of the way between the two. Outside the seen lengths high and low are the same
    // entry, so the place is not blended.
    const Seen& high = above == seen_.end() ? seen_.back() : *above;
    const Seen& low = above == seen_.begin() ? seen_.front() : *(above - 1);
    const Seen& nearest =
        std::fabs(high.length - length) < std::fabs(low.length - length) ? high : low;
    Launch launch = nearest.launch;
    const float scale = length / nearest.length;
    launch.velocity = {nearest.launch.velocity.x * scale, nearest.launch.velocity.y * scale};
    if (high.length > low.length && length > low.length && length < high.length) {
        const float t = (length - low.length) / (high.length - low.length);
        launch.at = {low.launch.at.x + t * (high.launch.at.x - low.launch.at.x),
                     low.launch.at.y + t * (high.launch.at.y - low.launch.at.y)};
    }
    return launch;
}

Flight fly(const Launch& launch, const Course& course, int framesFromNow) {
    Flight flight;
    Point p{course.tee.x + launch.at.x, course.tee.y + launch.at.y};
    Point v = launch.velocity;
    const float r = course.ballRadius;
    // Below the pit's top between the hole's sides the ball is down in the pit.
    const float floorOfPit = pitTop(course) - r;
    for (int frame = 0; frame < kLongestFlight; ++frame) {
        flight.frames = frame;
        const float seconds = float(framesFromNow + launch.frames + frame) * kFrame;
        for (const Blade& blade : course.blades) {
            const float gap = gapToBlade(p, blade, blade.angle + blade.spin * seconds, r);
            flight.clearance = std::min(flight.clearance, gap);
            if (gap < 0) {
                flight.bladeHit = true;
                return flight;
            }
        }
        // Tested before the ground, since a ball down in the pit may also be touching its walls or
        // floor.
        if (p.x >= course.hole.minX && p.x <= course.hole.maxX && p.y < floorOfPit) {
            flight.holed = true;
            return flight;
        }
        for (const Piece& piece : course.ground)
            if (distanceToPiece(p, piece) < r) return flight;
        if (p.x < -r || p.y < -r) return flight;
        v.y -= kGravity * kFrame;
        p = {p.x + v.x * kFrame, p.y + v.y * kFrame};
    }
    return flight;
}

std::optional<float> safestHolingLength(const LaunchModel& model, const Course& course, float low,
                                        float high, float step) {
    // Blades depend on the moment of the shot, so lengths are judged on the ground and hole alone.
    Course still = course;
    still.blades.clear();
    float bestStart = 0, bestLength = -1, runStart = 0;
    bool inRun = false;
    // The half step keeps `high` in the range despite rounding in the repeated sums; `step` must
    // be positive or the loop cannot end.
    for (float length = low; length <= high + step / 2; length += step) {
        const auto launch = model.predict(length);
        const bool holed = launch && fly(*launch, still, 0).holed;
        if (holed && !inRun) runStart = length;
        inRun = holed;
        // Starting from -1 lets a run of a single length, which measures 0, count. Hits at 120,
        // 130, 140 and 170 give the run of 20 from 120 and so the answer 130; on a tie the shorter
        // lengths win.
        if (holed && length - runStart > bestLength) {
            bestLength = length - runStart;
            bestStart = runStart;
        }
    }
    if (bestLength < 0) return std::nullopt;
    return bestStart + bestLength / 2;
}

}  // namespace desktop::autoplay::golf
