#pragma once
// What the can knock-down's end-to-end runs read from a dump and how they throw: as a player's
// eye does, pick a can still standing whose way from the cat is clear (a flat throw, or failing
// that a lob over what stands in between) and throw the ball in the cat's hand at it.

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace e2e::canknockdown {

using json = nlohmann::json;

inline constexpr float kW = 1280;
inline constexpr float kH = 720;
inline constexpr float kPointsPerMetre = 32;
inline constexpr float kGravity = 10 * kPointsPerMetre;  // points/s^2 at scale 1
inline constexpr float kBallRadius = 17;
// Swipes of 300 points are released before the moving threshold (w/3). The finger is held one
// frame longer than the swipe's moves take (the frame it went down), so 0.2 s throws at
// 300 / (0.2 + 1/60) / 30 = 46 m/s: fast enough to knock a can off, slow enough not to pass
// through it. The slower swipes lob the ball over a rack that hides a can.
inline constexpr float kSwipeLength = 300;

struct Throw {
    float swipeSeconds;
    bool high;  ///< the steep one of the two arcs through the aim point
};
inline constexpr Throw kThrows[] = {
    {0.2f, false}, {0.3f, true}, {0.35f, true}, {0.4f, true}, {0.45f, true}};

inline float ThrowSpeed(const Throw& t) {
    return kSwipeLength / (t.swipeSeconds + 1.0f / 60) / 30 * kPointsPerMetre;
}

inline bool IsCan(const json& body) {
    return body["picture"].is_string() &&
           body["picture"].get<std::string>().rfind("Image/Baseball/can-", 0) == 0;
}

/// The ball in the cat's hand, if one is there.
inline std::optional<json> BallAtCat(const json& dump) {
    for (const json& body : dump["bodies"])
        if (body["picture"] == "Image/baseball.png" && float(body["at"][0]) > 0.8f * kW)
            return body;
    return std::nullopt;
}

/// Balls on the range, the one in the cat's hand included.
inline int BallsOnRange(const json& dump) {
    int balls = 0;
    for (const json& body : dump["bodies"]) balls += body["picture"] == "Image/baseball.png";
    return balls;
}

/// The cans that still stand: at rest just above a rack (on it or on a box on it), nearest the
/// cat first.
inline std::vector<json> StandingCans(const json& dump) {
    std::vector<json> cans;
    for (const json& can : dump["bodies"]) {
        if (!IsCan(can) || can["awake"] == true) continue;
        const float cx = can["at"][0], cy = can["at"][1];
        for (const json& rack : dump["bodies"]) {
            if (rack["picture"] != "Image/Baseball/rack.png") continue;
            const float rx = rack["at"][0], ry = rack["at"][1];
            if (std::fabs(cx - rx) < float(rack["size"][0]) / 2 && cy > ry && cy - ry < 200) {
                cans.push_back(can);
                break;
            }
        }
    }
    std::sort(cans.begin(), cans.end(),
              [](const json& a, const json& b) { return float(a["at"][0]) > float(b["at"][0]); });
    return cans;
}

inline std::optional<json> StandingCan(const json& dump) {
    auto cans = StandingCans(dump);
    if (cans.empty()) return std::nullopt;
    return cans.front();
}

/// The launch angle of a throw from `ball` through the aim point on `can`, if it reaches it.
inline std::optional<float> LaunchAngle(const json& ball, const json& can, const Throw& t) {
    const float v = ThrowSpeed(t);
    // A flat throw aims at the can's upper part (a ball rising at its middle clips the end of
    // its rack); a lob at its right side, so that it knocks the can off rather than onto its rack.
    const float side = t.high ? float(can["size"][0]) / 2 : 0;
    const float dx = float(ball["at"][0]) - float(can["at"][0]) - side;
    const float dy = float(can["at"][1]) + 0.3f * float(can["size"][1]) - float(ball["at"][1]);
    const float disc = v * v * v * v - kGravity * (kGravity * dx * dx + 2 * dy * v * v);
    if (disc < 0) return std::nullopt;
    const float root = std::sqrt(disc);
    return std::atan((v * v + (t.high ? root : -root)) / (kGravity * dx));
}

/// Whether the arc from `ball` at `angle` reaches `can` without touching another body.
inline bool WayIsClear(const json& dump, const json& ball, const json& can, float angle,
                       const Throw& t) {
    const float v = ThrowSpeed(t);
    const float bx = ball["at"][0], by = ball["at"][1];
    const float stopX = float(can["at"][0]) + float(can["size"][0]) / 2 + kBallRadius;
    for (float time = 0;; time += 1.0f / 120) {
        const float x = bx - v * std::cos(angle) * time;
        const float y = by + v * std::sin(angle) * time - 0.5f * kGravity * time * time;
        if (x <= stopX || y < 0) return y >= 0;
        for (const json& body : dump["bodies"]) {
            if (!body["picture"].is_string() || body == can || body == ball) continue;
            if (body["picture"] == "Image/baseball.png") continue;
            const float hx = float(body["size"][0]) / 2 + kBallRadius;
            const float hy = float(body["size"][1]) / 2 + kBallRadius;
            if (std::fabs(x - float(body["at"][0])) < hx &&
                std::fabs(y - float(body["at"][1])) < hy)
                return false;
        }
    }
}

/// The swipe for the first standing can, nearest first, that some throw reaches with a clear
/// way; none when every can is hidden.
inline std::optional<json> AimedThrow(const json& dump, const json& ball) {
    for (const json& can : StandingCans(dump)) {
        for (const Throw& t : kThrows) {
            const auto angle = LaunchAngle(ball, can, t);
            if (!angle || !WayIsClear(dump, ball, can, *angle, t)) continue;
            const float bx = ball["at"][0], by = ball["at"][1];
            return json{
                {"swipe",
                 {{"from", {bx, by}},
                  {"to",
                   {bx - kSwipeLength * std::cos(*angle), by + kSwipeLength * std::sin(*angle)}},
                  {"seconds", t.swipeSeconds}}}};
        }
    }
    return std::nullopt;
}

}  // namespace e2e::canknockdown
