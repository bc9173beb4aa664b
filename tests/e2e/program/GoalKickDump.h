#pragma once
// What the goal-kick end-to-end runs read from a dump line; they aim with the autoplay's own
// bot (PlatformBot.h).

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace e2e::goalkick {

using json = nlohmann::json;

/// The window the runs play in.
inline constexpr float kW = 1280;
inline constexpr float kH = 720;

/// The first body of the dump drawn with `picture`.
inline std::optional<json> Body(const json& dump, const std::string& picture) {
    for (const json& body : dump["bodies"])
        if (body["picture"].is_string() && body["picture"] == picture) return body;
    return std::nullopt;
}

}  // namespace e2e::goalkick
