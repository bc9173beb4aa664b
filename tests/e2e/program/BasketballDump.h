#pragma once
// What the basketball end-to-end runs read from a dump line at a window size; they aim with the
// autoplay's own bot (PlatformBot.h).

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace e2e::basketball {

using json = nlohmann::json;

/// A window and the scale the game derives from it.
struct Screen {
    float w, h;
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

}  // namespace e2e::basketball
