#pragma once
// How the heading end-to-end runs play: read the ball and the cat from a dump, guess where the
// ball comes down from how it moved since the last look (the wind and gravity as a player sees
// them), and slide the finger so the cat meets it with the head a little on the side that sends
// it back towards the middle. One bot for every run; bench/plays/record_heading.py plays the
// same way, with a simpler choice of where on the head to meet the ball.

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace e2e::heading {

using json = nlohmann::json;

inline constexpr float kW = 1280;
inline constexpr float kH = 720;
inline constexpr float kPointsPerMetre = 32;
/// The finger's place when it first touches down, and its id (the menu presses use id 0).
inline constexpr float kFingerY = 200;
inline constexpr int kFingerId = 1;
/// Where the ball's centre meets the head above the cat's centre: the head's top (88 of the
/// picture's 105 half height) and the ball's radius, at 1280 x 720.
inline constexpr float kHeadAboveCentre = 88 + 25;
/// The longest finger move of one look: a quick slide, well inside the fifth of the screen a
/// move may jump.
inline constexpr float kLongestMove = 60;

/// The first body of the dump whose picture starts with `prefix`.
inline std::optional<json> BodyLike(const json& dump, const std::string& prefix) {
    for (const json& body : dump["bodies"])
        if (body["picture"].is_string() && body["picture"].get<std::string>().rfind(prefix, 0) == 0)
            return body;
    return std::nullopt;
}

inline std::optional<json> Ball(const json& dump) {
    return BodyLike(dump, "Image/Soccer/soccerball");
}
inline std::optional<json> Cat(const json& dump) {
    return BodyLike(dump, "Image/Soccer/720/motion");
}

/// What the bot remembers between looks.
struct Bot {
    float fingerX = kW / 2;
    bool fingerDown = false;
    float lastTime = -1;
    float lastVx = 0, lastVy = 0;
    float ax = 0, ay = -30 * kPointsPerMetre;  // points/s^2, guessed from the ball's flight

    /// The finger lines for this look: down first, then a move towards `targetX` for the cat.
    json SlideTo(float catX, float targetX) {
        json lines = json::array();
        if (!fingerDown) {
            fingerX = catX;
            lines.push_back({{"down", {fingerX, kFingerY}}, {"id", kFingerId}});
            fingerDown = true;
        }
        const float step = std::clamp(targetX - catX, -kLongestMove, kLongestMove);
        fingerX += step;
        lines.push_back({{"move", {fingerX, kFingerY}}, {"id", kFingerId}});
        return lines;
    }

    json Lift() {
        fingerDown = false;
        return {{"up", {fingerX, kFingerY}}, {"id", kFingerId}};
    }

    /// Where the cat should stand for the ball of this dump; `keepUp` false walks away from it.
    float Aim(const json& dump, const json& ball, const json& cat, bool keepUp) {
        const float t = dump["time"];
        const float x = ball["at"][0], y = ball["at"][1];
        const float vx = float(ball["velocity"][0]) * kPointsPerMetre;
        const float vy = float(ball["velocity"][1]) * kPointsPerMetre;
        // Between two looks of one flight the speed changes by the pull alone; a bounce between
        // them would show a jump upwards, which tells nothing about the pull.
        if (lastTime >= 0 && t > lastTime && vy <= lastVy) {
            ax = (vx - lastVx) / (t - lastTime);
            ay = std::min((vy - lastVy) / (t - lastTime), -100.0f);
        }
        lastTime = t;
        lastVx = vx;
        lastVy = vy;
        const float impact = float(cat["at"][1]) + kHeadAboveCentre;
        // y + vy s + ay s^2 / 2 = impact, on the way down.
        const float a = 0.5f * ay, b = vy, c = y - impact;
        const float disc = std::max(b * b - 4 * a * c, 0.0f);
        const float s = std::max((-b - std::sqrt(disc)) / (2 * a), 0.0f);
        const float landing = std::clamp(x + vx * s + 0.5f * ax * s * s, 80.0f, kW - 80);
        if (!keepUp) return landing < kW / 2 ? landing + 300 : landing - 300;
        // Meet it where the head turns it towards the middle: the ball's speed at the head,
        // mirrored about the head's slope under each place it could land on, and the one whose
        // sideways speed comes closest to what carries it back inwards in one flight.
        const float inX = vx + ax * s, inY = std::min(vy + ay * s, -1.0f);
        const float wanted = std::clamp((kW / 2 - landing) * 1.2f, -250.0f, 250.0f);
        float best = 0, bestMiss = 1e9f;
        for (float d : {-36.0f, -30.0f, -12.0f, 12.0f, 30.0f, 36.0f}) {
            const float tilt = SlopeUnder(std::fabs(d)) * (d > 0 ? 1 : -1);
            const float nx = std::sin(tilt), ny = std::cos(tilt);
            const float along = inX * nx + inY * ny;
            const float outX = inX - 2 * along * nx;
            const float miss = std::fabs(outX - wanted);
            if (miss < bestMiss) {
                bestMiss = miss;
                best = d;
            }
        }
        return landing - best;
    }

    /// The tilt (radians) of the head's surface a ball meets `offset` points right of the apex:
    /// the shallow roof, then its corner, then the steep shoulder.
    static float SlopeUnder(float offset) {
        constexpr float kRoof = 0.124f, kShoulder = 0.68f, kRadius = 25, kCorner = 24;
        if (offset <= kCorner + kRadius * std::sin(kRoof)) return kRoof;
        const float corner = std::asin(std::min((offset - kCorner) / kRadius, 1.0f));
        return std::clamp(corner, kRoof, kShoulder);
    }
};

}  // namespace e2e::heading
