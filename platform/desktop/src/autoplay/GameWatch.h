#pragma once
// The score sheet of one autoplayed game, kept from the dumps alone.

#include <map>
#include <optional>
#include <vector>

#include "desktop/autoplay/Autoplay.h"
#include "desktop/autoplay/EventBot.h"

namespace desktop::autoplay {

class GameWatch {
  public:
    /// `untilRound`: the round whose start ends the game (0: none); `ranking`: a ranking game,
    /// over when its clock stops the play.
    explicit GameWatch(int untilRound = 0, bool ranking = false)
        : untilRound_(untilRound), ranking_(ranking) {}

    /// Game seconds after which a game still running is called off, and how long a game may
    /// stand without play or a box before it is called stalled.
    static constexpr double kLongestGame = 1800;
    static constexpr double kLongestStill = 30;
    static constexpr int kLastRound = 15;

    /// Notes what `dump` shows; the reason the game is over, once it is.
    std::optional<std::string> look(const Dump& dump);
    /// The continue offer was answered (the dump is the one that showed it).
    std::optional<std::string> offerAnswered(const Dump& dump, bool taken);

    /// The bot touched the in-play card of `kind`; `bought` the items the menu sold it.
    void itemUsed(int kind);
    void itemsBought(const std::vector<int>& bought) { bought_ = bought; }

    [[nodiscard]] GameReport report(GameReport base) const;

  private:
    int untilRound_ = 0;
    bool ranking_ = false;
    bool played_ = false;
    bool begun_ = false;
    int round_ = 0;
    std::map<int, int> bestPoints_, startPoints_;
    std::map<int, double> roundStart_;
    int coins_ = 0;
    double time_ = 0;
    double stillSince_ = -1;
    int continues_ = 0;
    std::optional<int> purse_;
    std::vector<int> bought_, used_ = std::vector<int>(5, 0);
};

}  // namespace desktop::autoplay
