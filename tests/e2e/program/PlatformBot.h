#pragma once
// The end-to-end runs aim with the autoplay's own bot of the event: one copy of the aim, so a
// run that needs a round cleared is cleared the way `--autoplay` clears it.

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "desktop/autoplay/EventBot.h"

namespace e2e {

class PlatformBot {
  public:
    explicit PlatformBot(int event) : bot_(desktop::autoplay::makeEventBot(event)) {}

    /// The script lines the bot answers a dump line with (a few frames when it has no bot).
    [[nodiscard]] std::vector<nlohmann::json> touches(const nlohmann::json& dump) {
        std::vector<nlohmann::json> lines;
        if (!bot_) return {{{"frames", 5}}};
        const auto seen = desktop::autoplay::Dump::parse(dump.dump());
        for (const auto& line : bot_->play(seen)) lines.push_back(line);
        return lines;
    }

    /// Whether the lines hold a shot (a swipe).
    [[nodiscard]] static bool shoots(const std::vector<nlohmann::json>& lines) {
        for (const auto& line : lines)
            if (line.contains("swipe")) return true;
        return false;
    }

  private:
    std::unique_ptr<desktop::autoplay::EventBot> bot_;
};

}  // namespace e2e
