#pragma once
// `--autoplay` headless: stage games of one event played by its bot, each from a fresh start
// (an empty data folder, the seed given plus the game's number), one JSON line per game.

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "desktop/scenario/Headless.h"

namespace desktop::autoplay {

/// How one game went, as far as its dumps showed.
struct GameReport {
    int event = 0;
    long seed = 0;
    std::string mode = "stage";
    /// The round the game ended in (15 after clearing the last one).
    int round = 0;
    /// Every round's points added up (a continue's round counted once, at its best).
    int points = 0;
    int coins = 0;
    double seconds = 0;
    /// "cleared", "out of balls", "out of time", "round reached" (--until-round),
    /// "game-time limit" or "stalled".
    std::string reason;
    int continues = 0;
    /// Game seconds from each round's start to the next one's, for the rounds begun.
    std::vector<double> roundSeconds;
};

[[nodiscard]] nlohmann::ordered_json toJson(const GameReport& report);

/// Plays `options.games` games of `options.event` and prints their lines on `out`; the exit
/// code of the run (problems named on `err`).
int runAutoplay(const scenario::HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace desktop::autoplay
