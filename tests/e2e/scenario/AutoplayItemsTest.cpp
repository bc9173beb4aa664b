// The autoplay's items, on small hand-made dumps: the pre-game menu shopped card by card within
// the coins shown, the in-play card touched when the bot's rule asks for it and the round's
// limit allows, and the shared rule for more balls and more time.

#include <gtest/gtest.h>

#include "Boxes.h"
#include "desktop/autoplay/Items.h"

namespace desktop::autoplay {
namespace {

// Builds JSON dumps by hand, feeds them to the shopping and item-use functions and checks the
// input lines, choices or numbers that come back, so no game has to run. Menu and Play lay out
// cards with fixed spacing, and the expected tap points follow from those same numbers. MenuShop
// keeps state between steps, so its tests pass a series of dumps in which coins and counts change
// as the game would change them. The tests of the plain rules fill a RoundView directly and skip
// the dump reading.
constexpr float kCardSize = 110;

// A dump of the pre-game menu: its panel, the cards of `counts` (kind, count) in a row, the
// coin counter, and, when `selected` names a kind, the frame on that card and its price.
Dump Menu(int coins, std::vector<std::pair<int, int>> counts, int selected = 0, int price = 0) {
    Dump dump;
    // The start and buy buttons are both listed in each menu dump, so a test sees which one the
    // shop chose and not which one happened to be available.
    dump["menus"] = Dump::array({{{"picture", "Button/startbtn.png"}, {"at", {508, 144}}},
                                 {{"picture", "Button/buybt.png"}, {"at", {1024, 280}}}});
    Dump layout = Dump::array();
    // The panel goes in first and so has index 0, which the cards and the selection frame give as
    // their parent.
    layout.push_back({{"kind", "sprite"},
                      {"picture", "Image/game_event_back.png"},
                      {"parent", nullptr},
                      {"rect", {0, 0, 1280, 720}}});
    Dump labels = Dump::array({{{"text", "     " + std::to_string(coins) + "  "}}});
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const auto [kind, count] = counts[i];
        // Cards stand 140 apart from x 85, so the second starts at 225 and its centre is 225 + 55
        // = 280. The position depends on the order in counts, not on the kind.
        const float left = 85 + 140 * float(i);
        layout.push_back({{"kind", "sprite"},
                          {"picture", "Item/item0" + std::to_string(kind) + ".png"},
                          {"parent", 0},
                          {"rect", {left, 413, kCardSize, kCardSize}}});
        // The parent index is worked out before this entry is appended, so layout.size() - 1 is
        // the card pushed just above. Putting anything between the two pushes would tie the count
        // to the wrong picture.
        layout.push_back({{"kind", "label"},
                          {"text", std::to_string(count)},
                          {"parent", layout.size() - 1},
                          {"rect", {left + 85, 490, 14, 29}}});
        // The frame and the price label are added together for the selected card. With selected
        // left at 0 no card matches, and a price passed in is then not shown at all.
        if (kind != selected) continue;
        layout.push_back({{"kind", "sprite"},
                          {"picture", "Item/select.png"},
                          {"parent", 0},
                          {"rect", {left - 5, 408, kCardSize + 10, kCardSize + 10}}});
        labels.push_back({{"text", "Add 3 balls\n  Price : " + std::to_string(price)}});
    }
    dump["layout"] = layout;
    dump["labels"] = labels;
    return dump;
}

// A dump of a round in play with the in-play cards of `counts` and the score line.
Dump Play(std::vector<std::pair<int, int>> counts, int used, int balls, int points, int target) {
    Dump dump;
    // Round 4 and 20 seconds are fixed for each dump made here; a test that needs another state
    // overwrites the field afterwards.
    dump["event"] = {{"m_bPlaying", true}, {"m_iRound", 4},      {"m_iBall", balls},
                     {"m_iTime", 20},      {"m_iUseItem", used}, {"m_fPauseTime", 0.0}};
    Dump layout = Dump::array();
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const auto [kind, count] = counts[i];
        // In-play cards have no parent, unlike those of the menu. They are 66 square and 80 apart
        // from x 900, which puts the first centre at 933, 573.
        layout.push_back({{"kind", "sprite"},
                          {"picture", "Item/item0" + std::to_string(kind) + ".png"},
                          {"parent", nullptr},
                          {"rect", {900 + 80 * float(i), 540, 66, 66}}});
        layout.push_back({{"kind", "label"},
                          {"text", std::to_string(count)},
                          {"parent", layout.size() - 1},
                          {"rect", {950 + 80 * float(i), 590, 14, 29}}});
    }
    dump["layout"] = layout;
    dump["labels"] = Dump::array({{{"text", "Round : 4  Point : " + std::to_string(points) + " / " +
                                                std::to_string(target)}}});
    return dump;
}

// Looks at the first line alone, so the caller must hold at least one. A first line that is not a
// press gives an empty string, which matches no button name.
std::string Pressed(const Lines& lines) {
    return lines[0].contains("press") ? lines[0]["press"].get<std::string>() : "";
}

// The exact comparison works because the card positions and half sizes used here are whole
// numbers.
bool Tapped(const Lines& lines, float x, float y) {
    return lines[0].contains("tap") && lines[0]["tap"][0] == x && lines[0]["tap"][1] == y;
}

TEST(AutoplayMenuShopTest, BuysTheStockCardByCardWhileTheCoinsCoverThePrice) {
    // Each pair is a kind and the stock wanted of it: two of kind 2, then one of kind 5.
    MenuShop shop({{2, 2}, {5, 1}});
    // Balls first: the card is touched, then bought twice while 300 a piece is covered.
    auto lines = shop.step(Menu(700, {{1, 0}, {2, 0}, {5, 0}}));
    ASSERT_TRUE(lines.has_value());
    EXPECT_TRUE(Tapped(*lines, 85 + 140 + 55, 413 + 55)) << lines->dump();
    lines = shop.step(Menu(700, {{1, 0}, {2, 0}, {5, 0}}, 2, 300));
    EXPECT_EQ(Pressed(*lines), "Button/buybt.png");
    // The first purchase shows in this dump: 300 coins fewer and a count of 1. That is still one
    // short of the stock, and 400 covers another 300.
    lines = shop.step(Menu(400, {{1, 0}, {2, 1}, {5, 0}}, 2, 300));
    EXPECT_EQ(Pressed(*lines), "Button/buybt.png");
    // Two in stock: on to the clear card, whose 800 the 100 left do not cover.
    lines = shop.step(Menu(100, {{1, 0}, {2, 2}, {5, 0}}, 2, 300));
    EXPECT_TRUE(Tapped(*lines, 85 + 280 + 55, 413 + 55)) << lines->dump();
    lines = shop.step(Menu(100, {{1, 0}, {2, 2}, {5, 0}}, 5, 800));
    EXPECT_EQ(Pressed(*lines), "Button/startbtn.png");
    // Entry kind - 1 holds the number bought, so the two of kind 2 stand at index 1, and the
    // unaffordable kind 5 leaves a 0 at the end.
    EXPECT_EQ(shop.bought(), (std::vector<int>{0, 2, 0, 0, 0}));
}

TEST(AutoplayMenuShopTest, StartsWithoutBuyingWhatIsNotOnSaleOrStockedOrLeftUnanswered) {
    // Kind 3 has no card in this menu, kind 2 is stocked already.
    MenuShop notOnSale({{3, 2}, {2, 1}});
    EXPECT_EQ(Pressed(*notOnSale.step(Menu(5000, {{1, 0}, {2, 1}}))), "Button/startbtn.png");

    // A touch that selects nothing (the frame stays away) buys nothing.
    MenuShop unselected({{2, 3}});
    ASSERT_TRUE(unselected.step(Menu(5000, {{2, 0}})).has_value());
    // With nothing selected the dump carries neither frame nor price, so the shop gives the card
    // up and starts the game although 5000 coins are there.
    EXPECT_EQ(Pressed(*unselected.step(Menu(5000, {{2, 0}}, 0, 300))), "Button/startbtn.png");

    // A buy the counter does not follow is not pressed again.
    MenuShop stuck({{2, 3}});
    ASSERT_TRUE(stuck.step(Menu(5000, {{2, 0}})).has_value());
    EXPECT_EQ(Pressed(*stuck.step(Menu(5000, {{2, 0}}, 2, 300))), "Button/buybt.png");
    EXPECT_EQ(Pressed(*stuck.step(Menu(5000, {{2, 0}}, 2, 300))), "Button/startbtn.png");
    // The count on the card stayed at 0 after the press, so nothing is entered as bought: the
    // tally follows the counter, not the presses.
    EXPECT_EQ(stuck.bought(), (std::vector<int>(5, 0)));

    // No menu on screen: nothing to shop.
    EXPECT_FALSE(MenuShop({{2, 3}}).step(Play({}, 0, 5, 0, 10)).has_value());
}

// A bot whose wish depends on the kind alone, which leaves the card's count, the round's limit and
// the playing flag as the reasons itemToUse can have for refusing.
class WantsKind final : public EventBot {
  public:
    explicit WantsKind(int kind) : kind_(kind) {}
    Lines play(const Dump&) override { return Lines::array(); }
    bool wantsItem(int kind, const RoundView&, const Dump&) override { return kind == kind_; }

  private:
    int kind_;
};

TEST(AutoplayItemUseTest, TouchesTheWantedCardWhileItShowsOneAndTheRoundAllowsIt) {
    // The limit is pinned from both sides: with two used a third item is still allowed, with three
    // used a card showing 2 is left alone.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> cards;
        int used;
        bool playing;
        bool touched;
    } const cases[] = {
        {"shown with two", {{1, 1}, {3, 2}}, 0, true, true},
        {"two used this round", {{3, 1}}, 2, true, true},
        {"the round's three used", {{3, 2}}, 3, true, false},
        {"used up, still shown", {{3, 0}}, 0, true, false},
        {"another kind only", {{1, 4}}, 0, true, false},
        {"between rounds", {{3, 2}}, 0, false, false},
    };
    for (const Case& c : cases) {
        WantsKind bot(3);
        Dump dump = Play(c.cards, c.used, 10, 20, 50);
        // Play marks the round as running, so the case between rounds has to switch the flag off
        // here.
        dump["event"]["m_bPlaying"] = c.playing;
        const auto card = itemToUse(bot, dump);
        EXPECT_EQ(card.has_value(), c.touched) << c.name;
        if (!card) continue;
        EXPECT_EQ(card->kind, 3) << c.name;
        // The centre of the card drawn for kind 3.
        const float left = c.cards[0].first == 3 ? 900 : 980;
        EXPECT_EQ(card->x, left + 33) << c.name;
        EXPECT_EQ(card->y, 573) << c.name;
    }
}

TEST(AutoplayItemUseTest, ReadsTheRoundFromTheScoreLineAndTheCounters) {
    const RoundView round = viewRound(Play({}, 1, 7, 40, 55));
    EXPECT_EQ(round.round, 4);
    EXPECT_EQ(round.points, 40);
    EXPECT_EQ(round.target, 55);
    EXPECT_EQ(round.shortBy(), 15);
    EXPECT_EQ(round.balls, 7);
    EXPECT_EQ(round.itemsUsed, 1);
    // Seven balls at 2 points bring at most 14, one less than the 15 needed. At 3 points five hits
    // are enough, which leaves two balls to spare.
    EXPECT_TRUE(round.atRisk(2)) << "15 short, 7 balls at 2 points with a miss or three";
    EXPECT_FALSE(round.atRisk(3));
}

TEST(AutoplayItemUseTest, ReadsOnlyNumbersTheLabelsReallyShow) {
    // The counter's text is five spaces, the number and two spaces, and a label with four in front
    // is refused. The eleven-digit number does not fit a 32-bit int and has to come back as no
    // value.
    const struct {
        const char* text;
        std::optional<int> coins, price;
        int points, target;  // from the score line; 0 when it is not one
    } cases[] = {
        {"     350  ", 350, std::nullopt, 0, 0},
        {"    350  ", std::nullopt, std::nullopt, 0, 0},           // not the counter's spacing
        {"     35x0  ", std::nullopt, std::nullopt, 0, 0},         // not a number
        {"     99999999999  ", std::nullopt, std::nullopt, 0, 0},  // too big to be coins
        {"Add 3 balls\n  Price : 300", std::nullopt, 300, 0, 0},
        {"5초 추가\n  가격 : 400", std::nullopt, 400, 0, 0},
        {"Price : ", std::nullopt, std::nullopt, 0, 0},
        {"Round : 4  Point : 12 / 50   Ball : 3", std::nullopt, std::nullopt, 12, 50},
        {"Round : 4  Point : 12 ", std::nullopt, std::nullopt, 0, 0},  // no target shown
        {"Point : 12 / ", std::nullopt, std::nullopt, 0, 0},
    };
    // Each text goes through all three readers, so a label meant for one must also be turned down
    // by the others.
    for (const auto& c : cases) {
        Dump dump;
        dump["event"] = {{"m_bPlaying", true}};
        dump["labels"] = Dump::array({{{"text", c.text}}});
        EXPECT_EQ(shownCoins(dump), c.coins) << c.text;
        EXPECT_EQ(shownPrice(dump), c.price) << c.text;
        const RoundView round = viewRound(dump);
        EXPECT_EQ(round.points, c.points) << c.text;
        EXPECT_EQ(round.target, c.target) << c.text;
    }
}

TEST(AutoplayItemUseTest, MoreBallsWithTheLastInHandMoreTimeAsTheClockRunsOut) {
    // Kind 2 is used on the last ball while points are short, but not with 3 seconds left. Kind 1
    // is used at 2 seconds with 6 balls, but not at 3 seconds or with a single ball. A target
    // already reached refuses both.
    struct Case {
        int kind, points, target, balls, seconds;
        bool used;
    } const cases[] = {
        {2, 40, 50, 1, 12, true},  {2, 40, 50, 2, 12, false}, {2, 50, 50, 1, 12, false},
        {2, 40, 50, 1, 3, false},  {1, 40, 50, 6, 2, true},   {1, 40, 50, 1, 2, false},
        {1, 40, 50, 6, 3, false},  {1, 55, 50, 6, 1, false},  {3, 0, 50, 20, 30, false},
        {4, 0, 50, 20, 30, false}, {5, 0, 50, 20, 30, false},
    };
    for (const Case& c : cases) {
        RoundView round;
        round.points = c.points;
        round.target = c.target;
        round.balls = c.balls;
        round.seconds = c.seconds;
        EXPECT_EQ(usualItemUse(c.kind, round), c.used)
            << "kind " << c.kind << ", " << c.points << " of " << c.target << ", " << c.balls
            << " balls, " << c.seconds << " s";
    }
}

TEST(AutoplayItemUseTest, ASlidingGoalsRoundAtRiskStopsTheGoalTakesBonusBallsClearsTheGuards) {
    // The guard picture used below, obstacle2.png, begins with the path given here.
    const SlidingGoalItems rule{1, 6, 4, "Image/goalpost/obstacle"};
    struct Case {
        const char* name;
        int kind, round, points, balls;
        float pause, clear;
        int bonus;
        bool guards, used;
    } const cases[] = {
        {"pause, 12 short with 10 balls", 3, 9, 138, 10, 0, 0, 0, false, true},
        {"pause, 5 short with 10 balls", 3, 9, 145, 10, 0, 0, 0, false, false},
        {"pause, 2 balls left", 3, 9, 148, 2, 0, 0, 0, false, false},
        {"pause already running", 3, 9, 138, 10, 2, 0, 0, false, false},
        {"pause, the goal still stands", 3, 3, 10, 20, 0, 0, 0, false, false},
        {"bonus balls", 4, 9, 138, 10, 0, 0, 0, false, true},
        {"bonus balls still coming", 4, 9, 138, 10, 0, 0, 3, false, false},
        {"clear with a figure", 5, 9, 138, 10, 0, 0, 0, true, true},
        {"clear without figures", 5, 9, 138, 10, 0, 0, 0, false, false},
        {"clear already running", 5, 9, 138, 10, 0, 4, 0, true, false},
    };
    for (const Case& c : cases) {
        RoundView round;
        round.round = c.round;
        round.points = c.points;
        // Round 3 at 10 of 35 is 25 short with 20 balls, about as badly off as 12 short with 10.
        // The refusal there therefore comes from the round and not from a comfortable score.
        round.target = c.round == 3 ? 35 : 150;
        round.balls = c.balls;
        round.pauseLeft = c.pause;
        round.clearLeft = c.clear;
        round.bonusBalls = c.bonus;
        Dump dump;
        // The list exists even without guards, so that case tests an empty list and not an absent
        // one.
        dump["bodies"] = Dump::array();
        if (c.guards) dump["bodies"].push_back({{"picture", "Image/goalpost/obstacle2.png"}});
        EXPECT_EQ(slidingGoalItemUse(c.kind, round, dump, rule), c.used) << c.name;
    }
}

TEST(AutoplayItemUseTest, TheOfferToBuyCoinsIsDeclined) {
    Dump dump;
    dump["boxes"] = Dump::array({{{"box", "message"}, {"type", 19}, {"open", true}}});
    // Both answers are on offer with yes listed first, so taking the first button found would fail
    // the test.
    dump["menus"] = Dump::array(
        {{{"picture", "Messagebox/type1/yeson.png"}}, {{"picture", "Messagebox/type1/noon.png"}}});
    const auto answer = answerBoxes(dump);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->lines[0]["press"], "Messagebox/type1/noon.png");
}

}  // namespace
}  // namespace desktop::autoplay
