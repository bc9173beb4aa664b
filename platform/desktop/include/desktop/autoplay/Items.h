#pragma once
// Items as a player handles them: bought in the pre-game menu by touching a card and the buy
// button while the coin counter covers the price the card's description shows, and used in play
// by touching the row of in-play cards. Everything is read from what the dump's layout shows.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "desktop/autoplay/EventBot.h"

namespace desktop::autoplay {

/// The number of kinds a player can buy (kind 6 is granted, never sold).
inline constexpr int kItemKinds = 5;
/// Items a stage round (or a ranking game) lets a player use.
inline constexpr int kItemsPerRound = 3;

/// A card shown on screen: its kind, the count its label shows and the centre to touch.
struct ShownCard {
    int kind = 0;
    int count = 0;
    float x = 0, y = 0;
};

/// The in-play cards shown (on the pitch, not in the menu), by kind.
[[nodiscard]] std::vector<ShownCard> playCards(const Dump& dump);
/// The pre-game menu's cards shown, by kind.
[[nodiscard]] std::vector<ShownCard> menuCards(const Dump& dump);
/// The coins the coin counter shows; none when no counter is shown.
[[nodiscard]] std::optional<int> shownCoins(const Dump& dump);
/// The price the menu's item description shows; none when no description is shown.
[[nodiscard]] std::optional<int> shownPrice(const Dump& dump);
/// Whether the menu's selection frame stands on `card`.
[[nodiscard]] bool selected(const Dump& dump, const ShownCard& card);
/// The round as the HUD and the event's counters show it.
[[nodiscard]] RoundView viewRound(const Dump& dump);

/// Shops the pre-game menu for a bot's stock, one touch per look, then presses start.
class MenuShop {
  public:
    explicit MenuShop(std::vector<ItemStock> stock) : stock_(std::move(stock)) {}
    /// The next touches while the pre-game menu is up; none when the menu is not shown.
    [[nodiscard]] std::optional<Lines> step(const Dump& dump);
    /// Items bought so far, by kind (index kind - 1).
    [[nodiscard]] const std::vector<int>& bought() const { return bought_; }

  private:
    std::vector<ItemStock> stock_;
    std::set<int> done_;
    int selecting_ = 0;
    int countBeforeBuy_ = -1;
    std::vector<int> bought_ = std::vector<int>(kItemKinds, 0);
};

/// The item rule of an event with a sliding goal and guards in front of it (the goal kick, the
/// basketball): for a round whose balls left, at `perBall` points, might not make its target and
/// with `fewestBalls` left to use them on, the goal stopped (from `firstPauseRound`, where it
/// moves), the next balls made bonus balls, and the guards drawn with `guardPicture` cleared
/// away; balls and time by the usual rule.
struct SlidingGoalItems {
    float perBall = 1;
    int fewestBalls = 5;
    int firstPauseRound = 1;
    const char* guardPicture = "";
};
[[nodiscard]] bool slidingGoalItemUse(int kind, const RoundView& round, const Dump& dump,
                                      const SlidingGoalItems& rule);

/// The touch on an in-play card the bot wants now; none when it wants none (or may use none).
[[nodiscard]] std::optional<ShownCard> itemToUse(EventBot& bot, const Dump& dump);

/// A tap on a point and a few frames for the game to answer it.
[[nodiscard]] Lines tapAt(float x, float y);

}  // namespace desktop::autoplay
