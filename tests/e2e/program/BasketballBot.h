#pragma once
// How the basketball end-to-end runs aim, as a player does by eye: look at the ball in the
// shooter's hands and at the rim, pick a lob that comes down into the rim where the hoop will
// be, and flick the finger up and left along that lob. The swipe stays shorter than a third of
// the screen, so the ball leaves when the finger lifts and its speed is the swipe's own.

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace e2e::basketball {

using json = nlohmann::json;

inline constexpr float kPointsPerMetre = 32;
inline constexpr float kFrame = 1.0f / 60;

/// A window and the scale the game derives from it.
struct Screen {
    float w, h;
    [[nodiscard]] float scale() const { return std::min(w / 1280, h / 720); }
    [[nodiscard]] std::string folder() const { return h < 600 ? "480" : h < 900 ? "720" : "1080"; }
    [[nodiscard]] std::string hoopPicture() const {
        return "Image/Basketball/" + folder() + "/goalpost.png";
    }
};

/// The first body of the dump drawn with `picture`.
inline std::optional<json> Body(const json& dump, const std::string& picture) {
    for (const json& body : dump["bodies"])
        if (body["picture"].is_string() && body["picture"] == picture) return body;
    return std::nullopt;
}

/// The ball resting in the shooter's hands (no speed, on the shooter's side), if one is there.
inline std::optional<json> BallInHands(const json& dump, const Screen& sc) {
    for (const json& body : dump["bodies"]) {
        const bool ball =
            body["picture"] == "Image/basketball.png" || body["picture"] == "Image/eventball.png";
        if (ball && float(body["at"][0]) > 0.75f * sc.w &&
            std::abs(float(body["velocity"][1])) < 0.01f)
            return body;
    }
    return std::nullopt;
}

/// The swipe that lobs `ball` into the rim of `hoop` at `degrees` above the horizontal; the
/// hoop keeps sliding at its speed until the ball arrives (turning at 0.9 h and 0 as it does).
inline json AimedSwipe(const json& ball, const json& hoop, const Screen& sc, float degrees = 55) {
    const float s = sc.scale();
    const float g = 30 * s * kPointsPerMetre;  // points per second squared
    const float bx = ball["at"][0], by = ball["at"][1];
    const float hw = hoop["size"][0], hh = hoop["size"][1];
    const float hvy = float(hoop["velocity"][1]) * kPointsPerMetre;
    // The rim's middle: right of the hoop's centre by a tenth of its width, a sixth below it.
    const float rx = float(hoop["at"][0]) + 0.1f * hw;
    const float a = degrees * 3.14159265f / 180;
    float ry = float(hoop["at"][1]) - hh / 6;
    float speed = 0;
    for (int pass = 0; pass < 3; ++pass) {
        const float dx = bx - rx, dy = ry + 0.3f * hh / 6 - by;
        const float drop = dx * std::tan(a) - dy;
        if (drop <= 1) return {{"frames", 5}};
        speed = std::sqrt(g * dx * dx / (2 * std::cos(a) * std::cos(a) * drop));
        const float flight = dx / (speed * std::cos(a));
        const float y0 = float(hoop["at"][1]) + hvy * flight;
        ry = std::clamp(y0, hh / 2, 0.9f * sc.h - hh / 2) - hh / 6;
    }
    // The game turns metres per second back into a swipe: 50 points per second for each, times
    // the scale below 1280 points wide and divided by it from 1280 on.
    const float factor = sc.w < 1280 ? s : 1 / s;
    const float swipeSpeed = speed * 50 * factor;
    const float length = 0.3f * sc.w;
    // The finger is down for one frame before its first move and lifts one frame after the last.
    const float seconds = std::max(kFrame, length / swipeSpeed - kFrame);
    const float fromX = bx, fromY = by;
    return {{"swipe",
             {{"from", {fromX, fromY}},
              {"to", {fromX - length * std::cos(a), fromY + length * std::sin(a)}},
              {"seconds", seconds}}}};
}

}  // namespace e2e::basketball
