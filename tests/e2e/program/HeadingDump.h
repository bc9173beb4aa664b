#pragma once
// What the heading end-to-end runs read from a dump, and the finger that loses a ball on
// purpose: the autoplay's own bot (PlatformBot.h) keeps the ball up, and a run that wants a
// round to end now walks the cat away from it instead.

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace e2e::heading {

using json = nlohmann::json;

inline constexpr float kW = 1280;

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

/// A finger that keeps the cat well to one side of the ball, on the wider side of the pitch, so
/// that the ball comes down beside it. It slides as quickly as the bot's finger does.
class WalkAway {
  public:
    /// The finger lines for this look: down first, then a move away from the ball.
    json From(const json& ball, const json& cat) {
        json lines = json::array();
        const float catX = cat["at"][0], ballX = ball["at"][0];
        if (!down_) {
            x_ = catX;
            lines.push_back(json{{"down", {x_, kFingerY}}, {"id", kFingerId}});
            down_ = true;
        }
        const float away = ballX < kW / 2 ? ballX + kGap : ballX - kGap;
        x_ += std::clamp(away - catX, -kLongestMove, kLongestMove);
        lines.push_back(json{{"move", {x_, kFingerY}}, {"id", kFingerId}});
        return lines;
    }

    /// Lifts the finger if it is down.
    json Lift() {
        if (!down_) return json::array();
        down_ = false;
        return json::array({json{{"up", {x_, kFingerY}}, {"id", kFingerId}}});
    }

  private:
    static constexpr float kFingerY = 200;
    static constexpr int kFingerId = 1;
    static constexpr float kGap = 300;         // points between the ball and the cat
    static constexpr float kLongestMove = 60;  // points a look: a quick slide
    float x_ = kW / 2;
    bool down_ = false;
};

}  // namespace e2e::heading
