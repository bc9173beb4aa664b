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
        // A copy of the tree, not a print and a parse of it: a run looks a few thousand times.
        const desktop::autoplay::Dump seen(dump);
        for (const auto& line : bot_->play(seen)) lines.push_back(line);
        return lines;
    }

    /// Lines lifting any finger the bot still holds (before the run answers a box itself).
    [[nodiscard]] std::vector<nlohmann::json> release() {
        std::vector<nlohmann::json> lines;
        if (bot_)
            for (const auto& line : bot_->release()) lines.push_back(line);
        return lines;
    }

    /// Whether the lines hold a shot: a swipe, a tap, or a finger put down and lifted without
    /// dragging on the way (a flick; a drag moves what it holds instead).
    [[nodiscard]] static bool shoots(const std::vector<nlohmann::json>& lines) {
        bool down = false, dragged = false;
        for (const auto& line : lines) {
            if (line.contains("swipe") || line.contains("tap")) return true;
            if (line.contains("down")) {
                down = true;
                dragged = false;
            }
            if (line.contains("move")) dragged = true;
            if (line.contains("up") && down && !dragged) return true;
        }
        return false;
    }

  private:
    std::unique_ptr<desktop::autoplay::EventBot> bot_;
};

}  // namespace e2e
