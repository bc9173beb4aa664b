#pragma once
// What the shooting end-to-end runs read from a dump line and how they aim: a player watching a
// target's flight taps where bullet and target will meet, leading it along its arc.

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace e2e::shooting {

using json = nlohmann::json;

inline constexpr float kW = 1280;
inline constexpr float kH = 720;
inline constexpr float kPointsPerMetre = 32;
inline constexpr float kGravity = 10 * kPointsPerMetre;  // points/s^2 at scale 1
inline constexpr float kClimb = 50 * kPointsPerMetre;    // a bullet's climb, points/s
inline constexpr float kFrame = 1.0f / 60;
// The cat's centre and the gun's anchor at 1280 x 720: the gun picture is 60 x 120.
inline constexpr float kCatX = kW / 2, kCatY = 220.0f / 3;
inline constexpr float kGunX = kCatX - 180 * 0.25f, kGunY = 120 * 0.43f;

inline bool IsBullet(const json& body) {
    return body["picture"] == "Image/Shooting/bullet.png";
}
inline bool IsBomb(const json& body) {
    const std::string picture = body["picture"];
    return picture.find("bombitem") != std::string::npos;
}
inline bool IsBonus(const json& body) {
    static const char* const kBonus[] = {"target5", "airplainblue", "airplane1", "airplane2",
                                         "can-reds"};
    const std::string picture = body["picture"];
    return std::any_of(std::begin(kBonus), std::end(kBonus),
                       [&](const char* p) { return picture.find(p) != std::string::npos; });
}
inline bool IsTarget(const json& body) {
    if (!body["picture"].is_string()) return false;
    const std::string picture = body["picture"];
    return !IsBullet(body) && !IsBomb(body) &&
           (picture.find("Image/Shooting/") == 0 || picture.find("can-") != std::string::npos);
}

/// Where the bullet leaves the gun turned towards a tap at (px, py).
inline void Muzzle(float px, float py, float& x, float& y) {
    const float e = std::atan2(py - kGunY, px - kGunX);
    const float t = 3.14159265f / 2 - e;  // clockwise turn
    float left = 1e9f, right = -1e9f, top = -1e9f;
    for (float cx : {-30.0f, 30.0f}) {
        for (float cy : {-48.0f, 72.0f}) {
            const float rx = cx * std::cos(t) + cy * std::sin(t);
            left = std::min(left, rx);
            right = std::max(right, rx);
            top = std::max(top, -cx * std::sin(t) + cy * std::cos(t));
        }
    }
    x = kGunX + (px > kW / 2 ? right : left);
    y = kGunY + top;
}

/// The tap that meets `target` (a dump body), fired `delay` seconds after the dump; none when the
/// meeting would be off screen or the target falls away first.
inline std::optional<std::pair<float, float>> Lead(const json& target, float delay) {
    float tx = float(target["at"][0]), ty = float(target["at"][1]);
    const float vx = float(target["velocity"][0]) * kPointsPerMetre;
    float vy = float(target["velocity"][1]) * kPointsPerMetre;
    tx += vx * delay;
    ty += vy * delay - 0.5f * kGravity * delay * delay;
    vy -= kGravity * delay;
    float px = tx, py = 400;
    for (int pass = 0; pass < 3; ++pass) {
        float mx = 0, my = 0;
        Muzzle(px, py, mx, my);
        // my + climb t = ty + vy t - g t^2 / 2
        const float a = 0.5f * kGravity, b = kClimb - vy, c = my - ty;
        const float disc = b * b - 4 * a * c;
        if (disc < 0) return std::nullopt;
        const float t = (-b + std::sqrt(disc)) / (2 * a);
        if (t <= 0) return std::nullopt;
        const float meetX = tx + vx * t, meetY = my + kClimb * t;
        if (meetX < 40 || meetX > kW - 40 || meetY > kH - 30 || meetY < 0.3f * kH)
            return std::nullopt;
        const float sideways = (meetX - mx) / t;
        // Any tap on the line from the cat with this slope fires the same bullet.
        py = std::max(0.3f * kH + 10, meetY);
        px = kCatX + sideways * (py - kCatY) / kClimb;
        if (px < 0 || px > kW) {
            py = 0.3f * kH + 10;
            px = kCatX + sideways * (py - kCatY) / kClimb;
        }
        if (px < 0 || px > kW) return std::nullopt;
    }
    return std::make_pair(px, py);
}

/// The best target to shoot in the dump: a bonus one first, then the one closest to leaving.
inline std::optional<std::pair<float, float>> Aim(const json& dump, float delay) {
    std::optional<std::pair<float, float>> best;
    float bestScore = -1e9f;
    for (const json& body : dump["bodies"]) {
        if (!IsTarget(body)) continue;
        const float x = body["at"][0], y = body["at"][1];
        if (x < 0 || x > kW || y < 0.3f * kH || y > kH) continue;
        const auto tap = Lead(body, delay);
        if (!tap) continue;
        const float vx = body["velocity"][0];
        const float travelled = vx > 0 ? x : kW - x;
        const float score = (IsBonus(body) ? 10000.0f : 0.0f) + travelled;
        if (score > bestScore) {
            bestScore = score;
            best = tap;
        }
    }
    return best;
}

}  // namespace e2e::shooting
