#pragma once
// What the shooting end-to-end runs read from a dump line; they aim with the autoplay's own bot
// (PlatformBot.h).

#include <nlohmann/json.hpp>

namespace e2e::shooting {

using json = nlohmann::json;

inline bool IsBullet(const json& body) {
    return body["picture"] == "Image/Shooting/bullet.png";
}

}  // namespace e2e::shooting
