#pragma once
// How the golf end-to-end runs play: they read the ball waiting at the tee and the club from a
// dump line and flick left from the golfer, as a player does, judging each shot by where the
// ball went: short (it stopped on the course) flicks longer next time, long (it left the screen
// on the left) shorter, and a holed ball's flick is kept.

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace e2e::golf {

using json = nlohmann::json;

inline constexpr float kW = 1280;
inline constexpr float kH = 720;
inline constexpr float kTeeEdge = 0.82f * kW;  // balls right of it are at the tee

inline bool IsBall(const json& body) {
    return body["picture"] == "Image/Golf/golfball.png" ||
           body["picture"] == "Image/Golf/golfball-1.png";
}

/// The ball resting at the tee, if it is there.
inline std::optional<json> BallAtTee(const json& dump) {
    for (const json& body : dump["bodies"])
        if (IsBall(body) && float(body["at"][0]) > kTeeEdge && body["velocity"][0] == 0 &&
            body["velocity"][1] == 0)
            return body;
    return std::nullopt;
}

/// The leftmost ball out on the course (left of the tee), as x points.
inline std::optional<float> BallOnCourse(const json& dump) {
    std::optional<float> left;
    for (const json& body : dump["bodies"]) {
        if (!IsBall(body) || float(body["at"][0]) > kTeeEdge) continue;
        left = std::min(left.value_or(kW), float(body["at"][0]));
    }
    return left;
}

/// The club's pivot, which sits in the golfer's lower half: where a finger arms the club.
inline std::optional<json> Club(const json& dump) {
    for (const json& body : dump["bodies"])
        if (body["picture"] == "Image/Golf/720/golfclub.png") return body;
    return std::nullopt;
}

/// What the last shot did.
enum class Shot { Holed, Short, Long };

/// The flick a player settles on: its length as a fraction of the screen width.
class Aim {
  public:
    [[nodiscard]] float length() const { return length_; }
    /// Longer after a short shot, shorter after a long one; a shot that overshoots what the last
    /// one fell short of (or the other way round) halves the correction.
    void learn(Shot shot) {
        if (shot == Shot::Holed) return;
        if (last_ != Shot::Holed && shot != last_) step_ = std::max(step_ / 2, 0.0025f);
        last_ = shot;
        length_ += shot == Shot::Short ? step_ : -step_;
        length_ = std::clamp(length_, 0.06f, 0.5f);
    }

  private:
    float length_ = 0.06f;
    float step_ = 0.02f;
    Shot last_ = Shot::Holed;
};

/// The lines of one quick flick from the club's pivot, `length` x w to the left.
inline json FlickLines(const json& club, float length) {
    const float x = club["at"][0];
    const float y = float(club["at"][1]) - 10;
    return json::array(
        {json{{"down", {x, y}}}, json{{"frames", 1}}, json{{"up", {x - length * kW, y}}}});
}

}  // namespace e2e::golf
