#pragma once
// `--autoplay` headless: stage games of one event played by its bot, one JSON line per game, game
// k with the seed given plus k. Each game starts from nothing saved, or with --career from what
// the games before it left: the coins, items and records a player would carry from game to game.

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
    /// Whether the game followed the earlier ones on their saved state (--career), and the coins
    /// the player had when it began.
    bool career = false;
    int purse = 0;
    /// Items bought in the pre-game menu and used in play, by kind (index kind - 1).
    std::vector<int> itemsBought = std::vector<int>(5, 0);
    std::vector<int> itemsUsed = std::vector<int>(5, 0);
    /// The points each round begun added (a round's best over what it started with).
    std::vector<int> roundPoints;
};

[[nodiscard]] nlohmann::ordered_json toJson(const GameReport& report);

/// Plays `options.games` games of `options.event` and prints their lines on `out`; the exit
/// code of the run (problems named on `err`).
int runAutoplay(const scenario::HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace desktop::autoplay
