#pragma once
// How the basketball end-to-end runs aim, as a player does by eye: look at the ball in the
// shooter's hands and at the rim, pick a lob that comes down into the rim where the hoop will
// be, and flick the finger up and left along it. The flick stays shorter than a third of the
// screen, so the ball leaves when the finger lifts and its speed is the whole flick's.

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
    [[nodiscard]] std::string hoopPicture() const {
        const char* folder = h < 600 ? "480" : h < 900 ? "720" : "1080";
        return std::string("Image/Basketball/") + folder + "/goalpost.png";
    }
};

/// The first body of the dump drawn with `picture`.
inline std::optional<json> Body(const json& dump, const std::string& picture) {
    for (const json& body : dump["bodies"])
        if (body["picture"].is_string() && body["picture"] == picture) return body;
    return std::nullopt;
}

/// The ball resting in the shooter's hands (still, on the shooter's side), if one is there.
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

/// Seconds of flight of a lob from `ball` to the rim point (`rx`, `ry`) at `angle` radians, and
/// its speed in points per second; no lob when the point is out of reach at that angle.
struct Lob {
    float speed = 0, flight = 0;
};
inline std::optional<Lob> LobTo(float bx, float by, float rx, float ry, float angle, float g) {
    const float dx = bx - rx, dy = ry - by;
    const float drop = dx * std::tan(angle) - dy;
    if (dx <= 0 || drop <= 1) return std::nullopt;
    const float c = std::cos(angle);
    const float speed = std::sqrt(g * dx * dx / (2 * c * c * drop));
    return Lob{speed, dx / (speed * c)};
}

/// The flick that lobs `ball` at 60 degrees into the rim of `hoop`, which keeps sliding at its
/// speed (turning at the bottom edge and at 0.9 h) until the ball comes down.
inline json AimedSwipe(const json& ball, const json& hoop, const Screen& sc) {
    const float angle = 60 * 3.14159265f / 180;
    const float s = sc.scale();
    const float g = 30 * s * kPointsPerMetre;
    const float bx = ball["at"][0], by = ball["at"][1], radius = float(ball["size"][0]) / 2;
    const float hx = hoop["at"][0], hy = hoop["at"][1];
    const float hw = hoop["size"][0], hh = hoop["size"][1];
    const float hvy = float(hoop["velocity"][1]) * kPointsPerMetre;
    // The ball's centre a radius above the middle of the rim, so it clears the rim's front.
    const float rx = hx + 0.08f * hw;
    float hoopY = hy;
    std::optional<Lob> lob;
    for (int pass = 0; pass < 4; ++pass) {
        lob = LobTo(bx, by, rx, hoopY - 0.17f * hh + radius, angle, g);
        if (!lob) return {{"frames", 5}};
        // Where the hoop will be, folded back at the ends of its slide.
        const float low = hh / 2, high = 0.9f * sc.h - hh / 2;
        float y = hy + hvy * (lob->flight + 3 * kFrame);
        if (y > high) y = 2 * high - y;
        if (y < low) y = 2 * low - y;
        hoopY = std::clamp(y, low, high);
    }
    // Metres per second back into a flick: 50 points per second for each, times the scale
    // below 1280 points wide and divided by it from 1280 on. The finger is down one frame before
    // its first move and lifts one frame after its last.
    const float flick = lob->speed / kPointsPerMetre * 50 * (sc.w < 1280 ? s : 1 / s);
    const float frames = std::floor(0.3f * sc.w / flick / kFrame);
    const float length = flick * frames * kFrame;
    return {{"swipe",
             {{"from", {bx, by}},
              {"to", {bx - length * std::cos(angle), by + length * std::sin(angle)}},
              {"seconds", (frames - 1) * kFrame}}}};
}

}  // namespace e2e::basketball
