#pragma once
// What the can knock-down's end-to-end runs read from a dump; they throw with the autoplay's own
// bot (PlatformBot.h).

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace e2e::canknockdown {

using json = nlohmann::json;

inline bool IsCan(const json& body) {
    return body["picture"].is_string() &&
           body["picture"].get<std::string>().rfind("Image/Baseball/can-", 0) == 0;
}

/// The cans that still stand: at rest just above a rack (on it or on a box on it), nearest the
/// cat first.
inline std::vector<json> StandingCans(const json& dump) {
    std::vector<json> cans;
    for (const json& can : dump["bodies"]) {
        if (!IsCan(can) || can["awake"] == true) continue;
        const float cx = can["at"][0], cy = can["at"][1];
        for (const json& rack : dump["bodies"]) {
            if (rack["picture"] != "Image/Baseball/rack.png") continue;
            const float rx = rack["at"][0], ry = rack["at"][1];
            if (std::fabs(cx - rx) < float(rack["size"][0]) / 2 && cy > ry && cy - ry < 200) {
                cans.push_back(can);
                break;
            }
        }
    }
    std::sort(cans.begin(), cans.end(),
              [](const json& a, const json& b) { return float(a["at"][0]) > float(b["at"][0]); });
    return cans;
}

inline std::optional<json> StandingCan(const json& dump) {
    auto cans = StandingCans(dump);
    if (cans.empty()) return std::nullopt;
    return cans.front();
}

}  // namespace e2e::canknockdown
