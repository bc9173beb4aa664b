#pragma once
// What every bot reads from a dump the same way.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/autoplay/EventBot.h"

namespace desktop::autoplay {

/// The design size every event lays itself out in, and the world's points per metre.
inline constexpr float kW = 1280;
inline constexpr float kH = 720;
inline constexpr float kPointsPerMetre = 32;
inline constexpr float kFrame = 1.0f / 60;

/// Whether a body is drawn with a picture whose file name starts with `prefix`.
[[nodiscard]] inline bool drawnWith(const Dump& body, std::string_view prefix) {
    // Layout entries such as labels have no picture at all.
    const auto picture = body.find("picture");
    return picture != body.end() && picture->is_string() &&
           picture->get_ref<const std::string&>().starts_with(prefix);
}

/// Whether a body's picture file name holds `part`.
[[nodiscard]] inline bool pictureHas(const Dump& body, std::string_view part) {
    const auto picture = body.find("picture");
    return picture != body.end() && picture->is_string() &&
           picture->get_ref<const std::string&>().find(part) != std::string::npos;
}

/// The first body whose picture starts with `prefix`.
[[nodiscard]] inline std::optional<Dump> firstBody(const Dump& dump, std::string_view prefix) {
    for (const Dump& body : dump["bodies"])
        if (drawnWith(body, prefix)) return body;
    return std::nullopt;
}

[[nodiscard]] inline float x(const Dump& body) {
    return body["at"][0].get<float>();
}
[[nodiscard]] inline float y(const Dump& body) {
    return body["at"][1].get<float>();
}
[[nodiscard]] inline float vx(const Dump& body) {
    return body["velocity"][0].get<float>() * kPointsPerMetre;
}
[[nodiscard]] inline float vy(const Dump& body) {
    return body["velocity"][1].get<float>() * kPointsPerMetre;
}
[[nodiscard]] inline float width(const Dump& body) {
    return body["size"][0].get<float>();
}
[[nodiscard]] inline float height(const Dump& body) {
    return body["size"][1].get<float>();
}

/// An event counter of the dump's event section (0 when it is missing).
[[nodiscard]] inline int counter(const Dump& dump, const char* name) {
    const auto event = dump.find("event");
    if (event == dump.end() || !event->is_object() || !event->contains(name)) return 0;
    const auto& value = (*event)[name];
    return value.is_boolean() ? int(value.get<bool>()) : value.get<int>();
}

/// Whether the game waits for a shot: playing, a ball left and the shot state ready.
[[nodiscard]] inline bool readyToShoot(const Dump& dump) {
    return counter(dump, "m_bPlaying") && counter(dump, "m_iShotState") == 1 &&
           counter(dump, "m_iBall") > 0;
}

/// Where a body sliding at `speed` between `low` and `high` (its centre's bounds) is after
/// `seconds`, turning at each end.
[[nodiscard]] inline float folded(float at, float speed, float seconds, float low, float high) {
    const float span = high - low;
    if (span <= 0) return at;
    float p = std::fmod(at - low + speed * seconds, 2 * span);
    if (p < 0) p += 2 * span;
    return low + (p > span ? 2 * span - p : p);
}

/// Whether a sliding body turns within `margin` seconds of `seconds` from now: a meeting there
/// depends on a turn a player cannot time to the frame, so they wait for a plainer shot.
[[nodiscard]] inline bool turnsNear(float at, float speed, float seconds, float low, float high,
                                    float margin) {
    if (speed == 0) return true;
    const float span = high - low;
    const float toEnd = speed > 0 ? (high - at) / speed : (at - low) / -speed;
    for (float turn = toEnd; turn < seconds + margin; turn += span / std::fabs(speed))
        if (std::fabs(turn - seconds) < margin) return true;
    return false;
}

/// A body sliding up and down as the goal, the hoop and their guards slide: every frame a step
/// at its velocity, then the turn rules on its edges (it stops a frame at each end, then turns).
struct Slider {
    float y = 0, vy = 0;         ///< centre and velocity, points and points per second
    float half = 0;              ///< half its height
    float upper = 0, lower = 0;  ///< the heights its top and bottom turn at
    float speed = 0;             ///< points per second while it moves
};

/// The slider after `frames` frames of the game.
[[nodiscard]] inline Slider slideFrames(Slider s, int frames) {
    for (int i = 0; i < frames; ++i) {
        s.y += s.vy * kFrame;
        const float top = s.y + s.half, bottom = s.y - s.half;
        if (s.vy == 0 && top < s.upper)
            s.vy = s.speed;
        else if (s.vy > 0 && top >= s.upper)
            s.vy = 0;
        else if (s.vy == 0 && top >= s.upper)
            s.vy = -s.speed;
        else if (s.vy < 0 && bottom <= s.lower)
            s.vy = 0;
        else if (s.vy == 0 && bottom <= s.lower)
            s.vy = s.speed;
    }
    return s;
}

/// Frames in `seconds`, to the nearest.
[[nodiscard]] inline int framesIn(float seconds) {
    return int(std::lround(seconds / kFrame));
}

/// A ranking game's round number: its goal or hoop turns at points drawn afresh at each stop.
inline constexpr int kRankingRound = 100;

[[nodiscard]] inline Lines waitFrames(int frames) {
    return Lines::array({Lines{{"frames", frames}}});
}

/// A swipe line from (fx, fy) to (tx, ty) over `seconds`.
[[nodiscard]] inline Lines swipe(float fx, float fy, float tx, float ty, float seconds) {
    Lines line;
    line["swipe"] = {{"from", {fx, fy}}, {"to", {tx, ty}}, {"seconds", seconds}};
    return Lines::array({line});
}

// How long the game's frames are: a sixtieth headless, but in the window whatever the display
// gives. A throw's speed is its swipe's length over the time the finger was down, so a swipe
// is spread over as many frames as make up the time the throw is planned for. Only the looks
// after a plain wait are measured: the look that plans a throw takes time of its own.
class FramePace {
  public:
    void look(const Dump& dump) {
        const double now = dump.contains("time") ? dump["time"].get<double>() : 0;
        if (waited_ > 0 && now > last_) {
            const double measured = (now - last_) / waited_;
            // Frames the bot did not see (a box answered between looks) only lengthen a
            // measure, so the shortest holds, creeping up should the frames grow longer.
            dt_ = std::clamp(std::min(measured, dt_ * 1.02), 1.0 / 1000, 1.0 / 10);
        }
        last_ = now;
        waited_ = 0;
    }
    Lines wait(int frames) {
        waited_ = frames;
        return waitFrames(frames);
    }
    /// The moves of a swipe held down for `seconds` in all (the touch, the moves).
    [[nodiscard]] int moves(double seconds) const {
        return std::max(1, int(std::lround(seconds / dt_)) - 1);
    }
    /// The frames' length measured, in seconds.
    [[nodiscard]] double frame() const { return dt_; }
    /// Frames of another length than a sixtieth: the window.
    [[nodiscard]] bool live() const { return std::fabs(dt_ - double(kFrame)) > 1e-4; }

  private:
    double dt_ = kFrame;
    double last_ = 0;
    int waited_ = 0;
};

}  // namespace desktop::autoplay
