// The six values tables and the registry: every table complete and true to its event, a table
// that lacks a value failing the build, and the framework playing a probe built from a table
// alone.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "EventRegistry.h"
#include "ProbeEventSupport.h"
#include "eng/Log.h"
#include "framework/EventState.h"
#include "shared/Globals.h"

namespace {

// Ties three things together: the code in the registry entry, the code inside its table, and the
// lookup by code.
TEST(EventRegistryTest, HoldsTheSixEventsEachUnderItsOwnCode) {
    std::set<int> codes;
    for (const RegisteredEvent& entry : RegisteredEvents()) {
        // Has to stop the test on null, because the next line calls the function.
        ASSERT_NE(entry.values, nullptr) << entry.code;
        EXPECT_EQ(entry.values().eventCode, entry.code);
        // Compares addresses, so the lookup must hand out the very table the entry refers to; an
        // equal copy would fail.
        EXPECT_EQ(EventValuesOf(entry.code), &entry.values());
        codes.insert(entry.code);
    }
    EXPECT_EQ(codes, (std::set<int>{1, 2, 3, 4, 5, 6}));
    // 0 and 7 lie just outside the registered range. 7 is also the probe's code, so this shows as
    // well that the probe table stays out of the registry.
    EXPECT_EQ(EventValuesOf(0), nullptr);
    EXPECT_EQ(EventValuesOf(7), nullptr);
    EXPECT_EQ(CreateEventLayer(7), nullptr);
    EXPECT_EQ(MakeEventScene(nullptr), nullptr);
}

// MissingValue returns null for a complete table, so a failure prints the name of the lacking
// value beside the event's code.
TEST(EventRegistryTest, EveryTableIsComplete) {
    for (const RegisteredEvent& entry : RegisteredEvents())
        EXPECT_EQ(MissingValue(entry.values()), nullptr) << "event " << entry.code;
}

// The values that differ most between the events, as their Parts give them.
struct TableCase {
    int code;
    int howToBox;
    int stageSeconds;
    int stageBallsRound1;
    int rankingBalls;
    float gravityY;  // before g_fMainScale
    bool scaledGravity;
    float cardRow;
    // The digits of the item kinds offered during play, in rising order.
    const char* inPlay;
    bool thrower;
    bool hazards;
    bool players;
};

class EventTableTest : public ::testing::TestWithParam<TableCase> {};

// Optional parts are checked by the value that switches them on: the swipe flag, a hazard chance
// above 0, a frame pattern for the first player.
TEST_P(EventTableTest, HoldsTheEventsFrameworkValues) {
    const TableCase& c = GetParam();
    const EventValues* v = EventValuesOf(c.code);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->howToBoxType, c.howToBox);
    EXPECT_EQ(v->stageSeconds, c.stageSeconds);
    // A per-round ball table takes precedence over the single stageBalls number, so the expected
    // value is what round 1 really starts with.
    EXPECT_EQ(v->roundBalls ? RoundValue(*v->roundBalls, 1) : v->stageBalls, c.stageBallsRound1);
    EXPECT_EQ(v->rankingBalls, c.rankingBalls);
    EXPECT_FLOAT_EQ(v->gravity.y, c.gravityY);
    EXPECT_EQ(v->gravityTimesScale, c.scaledGravity);
    EXPECT_FLOAT_EQ(v->hud.itemCardRow, c.cardRow);
    // Collects the offered kinds as one string, so a mismatch shows the whole set at once. Event 2
    // offers 1, 2, 3 and 6 and gives "1236"; kinds 4 and 5 add nothing.
    std::string inPlay;
    for (int kind = 1; kind <= 6; ++kind)
        if (OffersInPlay(*v, kind)) inPlay += char('0' + kind);
    EXPECT_EQ(inPlay, c.inPlay);
    EXPECT_EQ(v->swipe.on, c.thrower);
    EXPECT_EQ(v->hazards.chance > 0, c.hazards);
    EXPECT_EQ(v->players[0].framePattern != nullptr, c.players);
    EXPECT_EQ(v->rankingUnlockRound, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Events, EventTableTest,
    ::testing::Values(TableCase{1, 5, 30, 20, 1000, -10, false, 0.8f, "123456", true, true, true},
                      TableCase{2, 6, 30, 6, 1000, -10, true, 0.85f, "1236", true, false, false},
                      TableCase{3, 7, 30, 15, 1000, -30, true, 0.8f, "123456", true, true, true},
                      TableCase{4, 8, 50, 10, 1000, -30, true, 0.85f, "123456", false, false,
                                false},
                      TableCase{5, 9, 50, 25, 1000, -10, true, 0.2f, "1256", false, false, false},
                      TableCase{6, 10, 60, 3, 1, -30, true, 0.85f, "12356", false, false, false}));

// One call of a table's bonus function: the round just cleared, the balls left over, and the coins
// it must pay.
struct CoinCase {
    int code;
    int round;
    int ballsLeft;
    int coins;
};

class RoundClearCoinTest : public ::testing::TestWithParam<CoinCase> {};

TEST_P(RoundClearCoinTest, PaysTheEventsBonus) {
    const CoinCase& c = GetParam();
    const EventValues* v = EventValuesOf(c.code);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->roundClearCoins(c.round, c.ballsLeft), c.coins);
}

// The cases show where the events part: round 3 with 4 balls left pays 15 in event 1 but 35 in
// event 2. Round 16, one past the fifteenth, pays 3200 in events 2 and 5.
INSTANTIATE_TEST_SUITE_P(Events, RoundClearCoinTest,
                         ::testing::Values(CoinCase{1, 3, 4, 15}, CoinCase{1, 5, 0, 50},
                                           CoinCase{1, 15, 9, 300}, CoinCase{2, 3, 4, 35},
                                           CoinCase{2, 5, 1, 60}, CoinCase{2, 6, 2, 150},
                                           CoinCase{2, 16, 3, 3200}, CoinCase{5, 15, 0, 300},
                                           CoinCase{5, 16, 0, 3200}, CoinCase{6, 4, 2, 40}));

// `spoil` damages one value of an otherwise complete table, and `field` is the exact name
// MissingValue must then return.
struct MissingCase {
    const char* field;
    std::function<void(EventValues&)> spoil;
};

// The last three cases switch a part on without filling it in: a set swipe flag, a hazard chance
// of 0.1 or a player's frame pattern makes that part's further values required. While a part is
// off, its values may stay empty, as the probe table shows.
TEST(MissingValueTest, NamesTheFirstValueATableLacks) {
    const MissingCase cases[] = {
        {"eventCode", [](EventValues& v) { v.eventCode = 0; }},
        {"roundTable", [](EventValues& v) { v.roundTable = nullptr; }},
        {"roundText", [](EventValues& v) { v.roundText.korean = nullptr; }},
        {"howToBoxType", [](EventValues& v) { v.howToBoxType = 0; }},
        {"stageSeconds", [](EventValues& v) { v.stageSeconds = 0; }},
        {"stageBalls", [](EventValues& v) { v.stageBalls = 0; }},
        {"rankingBalls", [](EventValues& v) { v.rankingBalls = 0; }},
        {"roundClearCoins", [](EventValues& v) { v.roundClearCoins = nullptr; }},
        {"rankingLockText", [](EventValues& v) { v.rankingLockText = {}; }},
        {"itemboxTimeRange", [](EventValues& v) { v.itemboxTimeRange = 0; }},
        {"hud.labelFontSize", [](EventValues& v) { v.hud = {}; }},
        {"swipe.liftDivisor", [](EventValues& v) { v.swipe.on = true; }},
        {"hazards.density", [](EventValues& v) { v.hazards.chance = 0.1f; }},
        {"players.frames", [](EventValues& v) { v.players[1].framePattern = "p%d.png"; }},
    };
    for (const MissingCase& c : cases) {
        // A fresh table for each case, so the damage from one does not hide the value the next one
        // is after.
        EventValues values = eventtest::CompleteProbeValues();
        c.spoil(values);
        const char* missing = MissingValue(values);
        ASSERT_NE(missing, nullptr) << c.field;
        EXPECT_STREQ(missing, c.field);
    }
    // An empty table lacks many values, so this pins down that eventCode is looked at first. The
    // std::string makes the comparison go by text and not by pointer.
    EXPECT_EQ(MissingValue(EventValues{}), std::string("eventCode"));
}

// Clears the round text pattern, the round table and the ball count together, then supplies fixed
// texts in both languages and balls per round. The table must still pass as complete.
TEST(MissingValueTest, FixedRoundTextsAndBallsPerRoundStandInForTheirDefaults) {
    EventValues values = eventtest::CompleteProbeValues();
    values.roundText = {};
    values.roundTextsEnglish = GameroundObject;
    values.roundTextsKorean = GameroundObjectkr;
    values.stageBalls = 0;
    values.roundTable = nullptr;
    values.roundBalls = &BaseballRound;
    EXPECT_EQ(MissingValue(values), nullptr);
}

class ProbeTableTest : public ::testing::Test, public eventtest::ProbeFixture {};

// The refusal has two signs: Build gives null, and the log names the lacking value, so whoever
// fills in a table can see what to add.
TEST_F(ProbeTableTest, AnIncompleteTableFailsTheBuildNamingTheValue) {
    EventValues values = eventtest::CompleteProbeValues();
    values.howToBoxType = 0;
    EXPECT_EQ(Build(values), nullptr);
    EXPECT_TRUE(eng::debuglog::contains("lacks howToBoxType"));
}

// Plays two rounds on the probe's numbers. Round 1 asks for 3 points, which are set directly, so
// when its 20 seconds run out the round is cleared; round 2 asks for 6 and ends the game.
TEST_F(ProbeTableTest, AStageRoundRunsFromTheTableAlone) {
    ASSERT_NE(Build(eventtest::CompleteProbeValues()), nullptr);
    PlayStage();
    EXPECT_TRUE(probe->m_bPlaying);
    EXPECT_EQ(probe->m_iTime, 20);
    EXPECT_EQ(probe->m_iBall, 4);
    EXPECT_EQ(probe->m_RoundBox->GetText(), "Reach 3");
    probe->m_iPoint = 3;
    harness.advance(21.5);  // 20 seconds counted down, then the tick that finds none left
    EXPECT_TRUE(probe->gameOvers.empty());
    EXPECT_EQ(probe->m_iRound, 2);
    EXPECT_EQ(probe->m_iTime, 20);
    // What StandardRoundClearCoins pays for clearing round 1.
    EXPECT_EQ(probe->m_iEarnCoin, 5);
    EXPECT_EQ(probe->m_RoundBox->GetText(), "Reach 6");
    // Closed by hand, since no touch in this test dismisses the box that announces round 2.
    probe->m_RoundBox->TesaBoxClose();
    harness.advance(23);  // the round picture, then a round without points
    EXPECT_EQ(probe->gameOvers, std::vector<int>{1});
}

// firstRoundSeconds replaces stageSeconds for round 1 only: the clock starts at 12 and is back at
// 20 in round 2. The balls come from BaseballRound in both rounds, in place of the probe's 4.
TEST_F(ProbeTableTest, FirstRoundTimeAndBallsPerRoundComeFromTheTable) {
    EventValues values = eventtest::CompleteProbeValues();
    values.firstRoundSeconds = 12;
    values.roundBalls = &BaseballRound;
    ASSERT_NE(Build(values), nullptr);
    PlayStage();
    EXPECT_EQ(probe->m_iTime, 12);
    EXPECT_EQ(probe->m_iBall, RoundValue(BaseballRound, 1));
    probe->m_iPoint = 3;
    // The 12 seconds of the shorter round plus 1.5 for the tick that finds none left, the same
    // margin as 21.5 for a round of 20.
    harness.advance(13.5);
    EXPECT_EQ(probe->m_iRound, 2);
    EXPECT_EQ(probe->m_iTime, 20);
    EXPECT_EQ(probe->m_iBall, RoundValue(BaseballRound, 2));
}

// Rounds count from 1 and the texts from 0, so round 3 reads entry 2. Round 40 lies past the list
// and gets the last text, entry 14.
TEST_F(ProbeTableTest, FixedRoundTextsFollowTheLanguage) {
    EventValues values = eventtest::CompleteProbeValues();
    values.roundTextsEnglish = GameroundObject;
    values.roundTextsKorean = GameroundObjectkr;
    ASSERT_NE(Build(values), nullptr);
    EXPECT_EQ(probe->RoundBoxText(3), GameroundObject[2]);
    // The language changes after the build and the next call already answers in Korean, so the
    // text is chosen on each call and not fixed when the layer is built.
    g_NationCode = NATION_KOREAN;
    EXPECT_EQ(probe->RoundBoxText(3), GameroundObjectkr[2]);
    EXPECT_EQ(probe->RoundBoxText(40), GameroundObjectkr[14]);
}

// The first build has neither part, so both pointers stay null; code that uses them has to allow
// for that. The second build differs only in the two parts borrowed from event 1's table.
TEST_F(ProbeTableTest, SharedPartsAppearOnlyWhenTheTableSwitchesThemOn) {
    ASSERT_NE(Build(eventtest::CompleteProbeValues()), nullptr);
    EXPECT_EQ(probe->m_WarningSprite, nullptr);
    EXPECT_EQ(probe->m_Players[0], nullptr);

    EventValues values = eventtest::CompleteProbeValues();
    values.hazards = EventValuesOf(1)->hazards;
    values.players = EventValuesOf(1)->players;
    ASSERT_NE(Build(values), nullptr);
    ASSERT_NE(probe->m_WarningSprite, nullptr);
    ASSERT_NE(probe->m_Players[0], nullptr);
    // The player exists once the table asks for it but starts hidden, so presence and visibility
    // are checked apart.
    EXPECT_FALSE(probe->m_Players[0]->isVisible());
    // Four fifths of the 1280-point width, which is x 1024.
    EXPECT_FLOAT_EQ(probe->m_Players[1]->position().x, 0.8f * 1280);
}

// The order matters here: shared members lead and the event's own follow, so the probe's counter
// must be the last entry.
TEST_F(ProbeTableTest, TheDumpCarriesTheEventsOwnMembersAfterTheShared) {
    ASSERT_NE(Build(eventtest::CompleteProbeValues()), nullptr);
    probe->probeCounter = 41;
    const auto state = EventState(*probe);
    // front() and back() on an empty list are undefined, so the test stops here if nothing was
    // dumped.
    ASSERT_FALSE(state.empty());
    EXPECT_STREQ(state.front().name, "m_iGameMode");
    EXPECT_STREQ(state.back().name, "m_iProbeCounter");
    // std::get throws if the entry holds another type, so this checks that the counter is kept as
    // an int as well as its value.
    EXPECT_EQ(std::get<int>(state.back().value), 41);
}

}  // namespace
