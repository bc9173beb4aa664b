#pragma once
// A player for one event: it looks at a dump of the running game (bodies, boxes, menus, labels,
// the event's counters) and answers with the script lines a player's finger would make. It never
// touches the game itself, so whatever it scores a player could score.

#include <memory>
#include <nlohmann/json.hpp>

namespace desktop::autoplay {

/// One dump line's object, as Runner::dumpState() makes it.
using Dump = nlohmann::ordered_json;
/// Script lines (see scenario/Command.h) in the order they are to run.
using Lines = nlohmann::json;

class EventBot {
  public:
    virtual ~EventBot() = default;
    /// The lines for this look at a game in play; they should move the game on by at least a
    /// frame, so that the next look sees something new.
    [[nodiscard]] virtual Lines play(const Dump& dump) = 0;
    /// Lines lifting any finger the bot still holds down (before a box is answered).
    [[nodiscard]] virtual Lines release() { return Lines::array(); }
};

/// The bot of event 1..6; null for any other code.
[[nodiscard]] std::unique_ptr<EventBot> makeEventBot(int event);

}  // namespace desktop::autoplay
