#pragma once
// A player for one event: it looks at a dump of the running game (bodies, boxes, menus, labels,
// the event's counters) and answers with the script lines a player's finger would make. It never
// touches the game itself, so whatever it scores a player could score.

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace desktop::autoplay {

/// One dump line's object, as Runner::dumpState() makes it.
using Dump = nlohmann::ordered_json;
/// Script lines (see scenario/Command.h) in the order they are to run.
using Lines = nlohmann::json;

/// Items a bot keeps in stock before a game: up to `count` of `kind` (1..5), bought in the
/// pre-game menu while the coins allow.
struct ItemStock {
    int kind = 0;
    int count = 0;
};

/// What the dump shows of the round in play for an item decision: the HUD's counters and the
/// score line's points and target (target 0 when the line shows none).
struct RoundView {
    int round = 0, points = 0, target = 0;
    int balls = 0, seconds = 0, itemsUsed = 0;
    float pauseLeft = 0, clearLeft = 0;
    int bonusBalls = 0;
    /// Points still missing for the round's target (0 when met or unknown).
    [[nodiscard]] int shortBy() const { return target > points ? target - points : 0; }
    /// Whether the balls left, scoring `perBall` points each as a sure hand would nearly always
    /// make them, might still fall short of the target.
    [[nodiscard]] bool atRisk(float perBall) const {
        return shortBy() > 0 && float(shortBy()) > 0.8f * perBall * float(balls);
    }
};

/// The shared rule for the kinds every event uses alike: more balls when the last one is in
/// hand and the target is not met, more time when the clock is about to stop a round still
/// short (a round whose score line shows no target is short while it lasts). Pause, bonus balls
/// and clear are the events' own.
[[nodiscard]] bool usualItemUse(int kind, const RoundView& round);

class EventBot {
  public:
    virtual ~EventBot() = default;
    /// The lines for this look at a game in play; they should move the game on by at least a
    /// frame, so that the next look sees something new.
    [[nodiscard]] virtual Lines play(const Dump& dump) = 0;
    /// Lines lifting any finger the bot still holds down (before a box is answered).
    [[nodiscard]] virtual Lines release() { return Lines::array(); }

    /// The items to hold before a game starts, most wanted first (bought in that order).
    [[nodiscard]] virtual std::vector<ItemStock> itemStock() const { return {{2, 3}, {1, 3}}; }
    /// Whether to touch the in-play card of `kind` now; asked only while its card shows a count
    /// above 0 and the round's limit of three is not reached.
    [[nodiscard]] virtual bool wantsItem(int kind, const RoundView& round, const Dump& dump) {
        (void)dump;
        return usualItemUse(kind, round);
    }
};

/// The bot of event 1..6; null for any other code.
[[nodiscard]] std::unique_ptr<EventBot> makeEventBot(int event);

}  // namespace desktop::autoplay
