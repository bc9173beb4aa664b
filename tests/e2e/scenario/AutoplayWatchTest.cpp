// The autoplay's own reading of a game: the continue box's coins and price, and the score sheet
// kept from dumps (points that build up or start again, the cause of a lost game, the rounds'
// seconds), on small hand-made dumps.

#include <gtest/gtest.h>

#include "Boxes.h"
#include "GameWatch.h"

namespace desktop::autoplay {
namespace {

// Builds the least dump these tests need. m_iEarnCoin simply follows the points, and m_iTime is
// left out, so a test that needs the clock adds it itself. "boxes" starts as an empty array so
// that a test can push a box straight onto it.
Dump Look(double time, int round, int point, bool playing = true, int balls = 5) {
    Dump dump;
    dump["time"] = time;
    dump["event"] = {{"m_bPlaying", playing},
                     {"m_iRound", round},
                     {"m_iPoint", point},
                     {"m_iBall", balls},
                     {"m_iEarnCoin", point}};
    dump["boxes"] = Dump::array();
    return dump;
}

TEST(AutoplayContinueOfferTest, ReadsTheCoinsAndThePriceInEitherLanguage) {
    struct Case {
        const char* text;
        bool read;
        int coins, price;
    } const cases[] = {
        {"MyCoins : 305 \n\n Would you like to continue \n using 400 coins? ", true, 305, 400},
        {"MyCoins : 2400 \n\n 2200 코인을 사용해서 \n 계속 하시겠습니까? ", true, 2400, 2200},
        {"MyCoins : 12", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        int coins = 0, price = 0;
        // Both numbers start from 0 for each case, so a value can't leak over from the previous
        // text. "MyCoins : 12" gives coins but no price and must count as not read.
        EXPECT_EQ(readContinueOffer(c.text, coins, price), c.read) << c.text;
        if (!c.read) continue;
        EXPECT_EQ(coins, c.coins) << c.text;
        EXPECT_EQ(price, c.price) << c.text;
    }
}

TEST(AutoplayContinueOfferTest, TakesTheContinueOnlyWhenTheCoinsCoverIt) {
    // 900 coins cover the price of 400, 300 don't. Refusing is still an answer: the offer is
    // reported in both cases and only the button pressed differs.
    for (const auto& [text, taken] : {std::pair{"MyCoins : 900 \n using 400 coins? ", true},
                                      std::pair{"MyCoins : 300 \n using 400 coins? ", false}}) {
        Dump dump = Look(10, 4, 3, false);
        dump["boxes"].push_back({{"box", "item"}, {"type", 10}, {"open", true}, {"text", text}});
        const auto answer = answerBoxes(dump);
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(answer->continueOffered);
        EXPECT_EQ(answer->continueTaken, taken) << text;
        EXPECT_EQ(answer->lines[0]["press"], taken ? "Item/yeson.png" : "Item/noon.png");
    }
}

TEST(AutoplayContinueOfferTest, AClosedBoxAsksForNothing) {
    Dump dump = Look(10, 2, 3);
    dump["boxes"].push_back({{"box", "message"}, {"type", 4}, {"open", false}, {"text", "x"}});
    EXPECT_FALSE(answerBoxes(dump).has_value());
}

TEST(AutoplayResultPanelTest, TheDemoReadsTheResultsThenPressesTheirOk) {
    const struct {
        const char* shown;  // the pressable picture in the dump, if any
        bool closes;
    } cases[] = {
        {"Button/yeson.png", true},
        {"Messagebox/ok/yeson.png", false},  // a message box's OK is the boxes' answer
        {"Button/startbtn.png", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        Dump dump = Look(40, 7, 90, false);
        dump["menus"] = Dump::array();
        if (c.shown) dump["menus"].push_back({{"picture", c.shown}});
        const auto lines = closeResults(dump);
        ASSERT_EQ(lines.has_value(), c.closes) << (c.shown ? c.shown : "nothing shown");
        if (!lines) continue;
        // The press must come second, after the wait, so that the results stay on screen before
        // they are closed. The size is asserted first because both lines are then taken by index.
        ASSERT_GE(lines->size(), 2u);
        EXPECT_DOUBLE_EQ((*lines)[0]["wait"].get<double>(), kResultLookSeconds);
        EXPECT_EQ((*lines)[1]["press"], "Button/yeson.png");
    }
    // Here the "menus" key is missing altogether, while the nullptr case above has it as an empty
    // array; both must give no answer.
    EXPECT_FALSE(closeResults(Look(40, 7, 90, false)).has_value()) << "a dump without menus";
}

TEST(AutoplayGameWatchTest, PointsThatBuildUpAndPointsThatStartAgainAddUpAlike) {
    // Round 1 scores 12, round 2 adds 9: once shown as a running total, once afresh.
    const int runningTotal[][3] = {{1, 0, 0}, {1, 12, 5}, {2, 12, 12}, {2, 21, 14}};
    // Round 2 opens at 12 in the first table and at 0 in this one. The running total ends on 21 as
    // it stands; the fresh count must be added to what round 1 left, 12 + 9 = 21.
    const int afresh[][3] = {{1, 0, 0}, {1, 12, 5}, {2, 0, 12}, {2, 9, 14}};
    for (const auto* looks : {runningTotal, afresh}) {
        GameWatch watch;
        // The rows hold round, point, time, whereas Look takes the time first, hence the shuffled
        // indices. No look ends the game, so each must return nothing.
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(watch.look(Look(looks[i][2], looks[i][0], looks[i][1])).has_value());
        const GameReport report = watch.report({});
        EXPECT_EQ(report.points, 21);
        EXPECT_EQ(report.round, 2);
        ASSERT_EQ(report.roundSeconds.size(), 2u);
        // Round 1 lasts from 0 until round 2 is first seen at 12; round 2 has only run from 12 to
        // the last look at 14.
        EXPECT_DOUBLE_EQ(report.roundSeconds[0], 12);
        EXPECT_DOUBLE_EQ(report.roundSeconds[1], 2);
    }
}

TEST(AutoplayGameWatchTest, NamesWhyAGameEnded) {
    GameWatch lost;
    // The cause is told from what is left: no balls, then balls but no time in the dump, then
    // balls and 12 on the clock, which leaves only a loss in play.
    EXPECT_EQ(lost.offerAnswered(Look(5, 3, 1, false, 0), false), "out of balls");
    EXPECT_EQ(lost.offerAnswered(Look(5, 3, 1, false, 4), false), "out of time");
    Dump fallenBox = Look(5, 3, 1, false, 4);
    fallenBox["event"]["m_iTime"] = 12;
    EXPECT_EQ(lost.offerAnswered(fallenBox, false), "lost in play");
    // A continue that was taken gives no cause, since the game goes on. It alone is counted: the
    // three refusals before it leave the count at 1.
    EXPECT_FALSE(lost.offerAnswered(Look(5, 3, 1, false, 0), true).has_value());
    EXPECT_EQ(lost.report({}).continues, 1);

    GameWatch cleared;
    // Seeing round 16 means that round 15 was finished, so the report names 15 and not the round
    // on show.
    EXPECT_EQ(cleared.look(Look(500, 16, 0)), "cleared");
    EXPECT_EQ(cleared.report({}).round, 15);

    // The limit is met on entering round 3, before a point is scored in it.
    GameWatch until(3);
    EXPECT_FALSE(until.look(Look(1, 2, 0)).has_value());
    EXPECT_EQ(until.look(Look(2, 3, 0)), "round reached");

    GameWatch ranking(0, true);
    // Not playing counts as the end only once play has been seen: the same flag is ignored at 1
    // and ends the game at 62.
    EXPECT_FALSE(ranking.look(Look(1, 100, 0, false)).has_value()) << "not begun yet";
    EXPECT_FALSE(ranking.look(Look(2, 100, 7)).has_value()) << "round 100 is no clear";
    EXPECT_EQ(ranking.look(Look(62, 100, 9, false)), "out of time");
    EXPECT_EQ(ranking.report({}).round, 0);
    EXPECT_EQ(ranking.report({}).points, 9);

    GameWatch still;
    EXPECT_FALSE(still.look(Look(1, 2, 0, false)).has_value());
    EXPECT_FALSE(still.look(Look(20, 2, 0, false)).has_value());
    // Stillness is measured from the first unchanged look, at 1. Had the look at 20 restarted the
    // clock, only kLongestStill - 18 seconds would have passed here and the game would not count
    // as stalled.
    EXPECT_EQ(still.look(Look(1 + GameWatch::kLongestStill + 1, 2, 0, false)), "stalled");
}

}  // namespace
}  // namespace desktop::autoplay
