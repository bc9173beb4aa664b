#pragma once
// What the goal-kick end-to-end runs read from a dump line and how they aim: the same bot for
// every run, so a change in the kick or the dump is mended in one place.

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace e2e::goalkick {

using json = nlohmann::json;

inline constexpr float kW = 1280;
inline constexpr float kH = 720;
inline constexpr float kPointsPerMetre = 32;
inline constexpr float kBallSpeed = 1600;  // points per second of the swipe below
inline constexpr float kSwipeLength = 600;

/// The first body of the dump drawn with `picture`.
inline std::optional<json> Body(const json& dump, const std::string& picture) {
    for (const json& body : dump["bodies"])
        if (body["picture"].is_string() && body["picture"] == picture) return body;
    return std::nullopt;
}

/// The ball waiting at the kicker's feet, if it is there.
inline std::optional<json> BallAtKicker(const json& dump) {
    for (const char* picture : {"Image/soccerball.png", "Image/soccerball-1.png"})
        for (const json& body : dump["bodies"])
            if (body["picture"] == picture && float(body["at"][0]) > 0.8f * kW) return body;
    return std::nullopt;
}

/// A swipe from the kicker along the line from the ball to where the goal will be when the ball
/// gets there; the goal keeps sliding at its speed meanwhile.
inline json AimedSwipe(const json& ball, const json& goal) {
    const float bx = ball["at"][0], by = ball["at"][1];
    const float gx = goal["at"][0], gy = goal["at"][1];
    const float gvy = float(goal["velocity"][1]) * kPointsPerMetre;
    const float flight = (bx - gx) / kBallSpeed * 1.45f;
    const float ty = std::clamp(gy + gvy * flight, 100.0f, 560.0f);
    const float dx = gx + 20 - bx, dy = ty - by;
    const float n = std::sqrt(dx * dx + dy * dy);
    const float kx = 0.9f * kW, ky = 0.5f * kH;
    return {{"swipe",
             {{"from", {kx, ky}},
              {"to", {kx + dx / n * kSwipeLength, ky + dy / n * kSwipeLength}},
              {"seconds", 0.4}}}};
}

}  // namespace e2e::goalkick
