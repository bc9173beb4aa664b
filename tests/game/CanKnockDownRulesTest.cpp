// The can knock-down's rules without a scene: the swipe thresholds and throw speed, the target
// watch, the drop lines, spent balls, hopping, the round-end decision and the round-clear coins.

#include <gtest/gtest.h>

#include "GameBaseballRules.h"

namespace {

// Checks the event's rules as plain functions: each test feeds numbers or small structs to a rule
// and compares the answer, with no physics world, settings or assets. Most tests walk a table
// whose rows sit on either side of a threshold, so a change from a strict to an inclusive
// comparison shows up as a failing row. Positions are in points and speeds in metres per second,
// with 32 points to the metre where the two meet. No state is shared between tests, so their order
// does not matter.
struct SwipeCase {
    float startX, x, w;
    bool released, throws;
};

TEST(CanKnockDownRules, SwipeThrowsOnlyPastItsThreshold) {
    // The distance is counted leftwards and must exceed the threshold. At width 1280 that is 42.67
    // points on release and 426.67 while the finger still moves; at width 800 a release needs more
    // than 26.67.
    const SwipeCase cases[] = {
        {1200, 1200 - 1280.0f / 30, 1280, true, false},  // exactly w/30: not yet
        {1200, 1200 - 1280.0f / 30 - 1, 1280, true, true},
        {1200, 1200 - 1280.0f / 30 - 1, 1280, false, false},  // moving needs w/3
        {1200, 1200 - 1280.0f / 3, 1280, false, false},
        {1200, 1200 - 1280.0f / 3 - 1, 1280, false, true},
        {1000, 1200, 1280, true, false},  // to the right
        {700, 700 - 800.0f / 30 - 1, 800, true, true},
    };
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startX << " -> " << c.x << " released " << c.released);
        EXPECT_EQ(SwipeThrows(c.startX, c.x, c.w, c.released), c.throws);
    }
}

TEST(CanKnockDownRules, ThrowSpeedDependsOnTheScreenWidth) {
    struct Case {
        float w, s;
        b2Vec2 expected;
    };
    const float small = 480.0f / 720;
    // The swipe covers (-300, 60) points in 0.2 s, or (-1500, 300) a second. At 1280 that is
    // divided by 30, giving (-50, 10), and at 1920 the scale of 1.5 makes it (-75, 15). At 800 the
    // expected value is (-45, 9), which fits a divisor of 50 and then division by the scale of
    // 0.667.
    const Case cases[] = {
        {800, small, {-300 / small / 10, 60 / small / 10}},  // w < 1280: divided by the scale
        {1280, 1, {-50, 10}},
        {1920, 1.5f, {-75, 15}},  // otherwise multiplied by it
    };
    for (const Case& c : cases) {
        const b2Vec2 v = ThrowVelocity({-300, 60}, 0.2f, c.w, c.s);
        EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.w;
        EXPECT_FLOAT_EQ(v.y, c.expected.y) << c.w;
    }
    // A touch with no measured time counts as 0.01 s, so the speed never divides by zero.
    EXPECT_FLOAT_EQ(ThrowSeconds(0), 0.01f);
    EXPECT_FLOAT_EQ(ThrowSeconds(0.25f), 0.25f);
}

// The three flags are, in order: the body exists, it is below its drop line, it is awake.
constexpr WatchedBody kNone{};
constexpr WatchedBody kUp{true, false, false};
constexpr WatchedBody kUpAwake{true, false, true};
constexpr WatchedBody kDown{true, true, false};
constexpr WatchedBody kDownAwake{true, true, true};

struct WatchCase {
    const char* what;
    WatchedTarget target;
    WatchVerdict::Kind kind;
    int points;
};

TEST(CanKnockDownRules, WatchScoresByPositionAndKindAndFailsOnAFallenBox) {
    using K = WatchVerdict::Kind;
    // A target lists its state, can, red flag, box and top box. A fallen can earns 1 point, plus 1
    // for each box under it and 1 if it is red, so a red tower can gives 1 + 2 + 1 = 4. A fallen
    // box fails first, whatever the can did, and a box that is still awake holds the score back
    // until it rests.
    const WatchCase cases[] = {
        {"can on rack, standing", {TARGET_CAN, kUp, false, kNone, kNone}, K::Nothing, 0},
        {"can on rack, fallen", {TARGET_CAN, kDownAwake, false, kNone, kNone}, K::Score, 1},
        {"red can on rack", {TARGET_CAN, kDown, true, kNone, kNone}, K::Score, 2},
        {"scored can stays down", {TARGET_CLEAR, kDown, false, kNone, kNone}, K::Nothing, 0},
        {"can off a resting box", {TARGET_CAN, kDown, false, kUp, kNone}, K::Score, 2},
        {"red can off a box", {TARGET_CAN, kDown, true, kUp, kNone}, K::Score, 3},
        {"can off a rocking box", {TARGET_CAN, kDown, false, kUpAwake, kNone}, K::Nothing, 0},
        {"box fallen", {TARGET_CAN, kUp, false, kDown, kNone}, K::Fail, 0},
        {"box and can fallen", {TARGET_CAN, kDown, false, kDown, kNone}, K::Fail, 0},
        {"tower can, all resting", {TARGET_CAN, kDown, false, kUp, kUp}, K::Score, 3},
        {"red tower can", {TARGET_CAN, kDown, true, kUp, kUp}, K::Score, 4},
        {"tower top box rocking", {TARGET_CAN, kDown, false, kUp, kUpAwake}, K::Nothing, 0},
        {"tower top box fallen", {TARGET_CAN, kUp, false, kUp, kDown}, K::Fail, 0},
        {"box after its can scored", {TARGET_CLEAR, kDown, false, kDownAwake, kNone}, K::Fail, 0},
        {"top box after its can", {TARGET_CLEAR, kDown, false, kUp, kDown}, K::Fail, 0},
        {"box-only target standing", {TARGET_CLEAR, kNone, false, kUp, kNone}, K::Nothing, 0},
        {"box-only target fallen", {TARGET_CLEAR, kNone, false, kDown, kNone}, K::Fail, 0},
    };
    for (const WatchCase& c : cases) {
        const WatchVerdict v = WatchTarget(c.target);
        EXPECT_EQ(v.kind, c.kind) << c.what;
        EXPECT_EQ(v.points, c.points) << c.what;
    }
}

TEST(CanKnockDownRules, BoxOnlyTargetNeverScoresWhateverItsBoxDoes) {
    // All four states of a present box are tried; the target is in TARGET_CLEAR from the start, so
    // it has no can left to score.
    for (const WatchedBody box : {kUp, kUpAwake, kDown, kDownAwake}) {
        const WatchVerdict v = WatchTarget({TARGET_CLEAR, kNone, false, box, kNone});
        EXPECT_NE(v.kind, WatchVerdict::Kind::Score);
        EXPECT_EQ(v.points, 0);
    }
}

TEST(CanKnockDownRules, DropLineIsTheOwnRackTopExceptOnTheStaircase) {
    const double rackHalf = 6;
    // This is 9 metres, which is 288 points; half the rack's 12 points on top puts the line at
    // 294.
    const double rackY = 0.4 * 720 / 32;  // metres
    EXPECT_DOUBLE_EQ(DropLine(3, rackHalf, rackY, 720), 6 + 288);
    EXPECT_DOUBLE_EQ(DropLine(14, rackHalf, rackY, 720), 6 + 288);
    // Round 15: the lowest step's top, whatever rack the target stands on.
    EXPECT_NEAR(DropLine(15, rackHalf, 0.47 * 720 / 32, 720), 6 + 0.22 * 720, 1e-9);
    EXPECT_NEAR(DropLine(15, rackHalf, rackY, 720), 6 + 0.22 * 720, 1e-9);

    // The comparison is strict: a centre exactly on the line has not fallen yet.
    EXPECT_TRUE(BelowLine({100, 293}, 294));
    EXPECT_FALSE(BelowLine({100, 294}, 294));
    EXPECT_TRUE(BelowLine({-1, 500}, 294)) << "off the left edge counts above the line";
}

TEST(CanKnockDownRules, SpentBallsAreOffTheLeftRollingBackOrAsleep) {
    struct Case {
        float x, vx;
        bool awake, spent;
    };
    const float w = 1280;
    // Positive speed is to the right, away from the cans. Beyond the left edge a ball is spent at
    // once. Near the cat, at 0.9 of the width, sleep is harmless and only rolling right spends it;
    // further left, sleep does.
    const Case cases[] = {
        {-1, -20, true, true},          // left the screen
        {0.9f * w, 0, true, false},     // waiting at the cat
        {0.9f * w, 0, false, false},    // asleep in the cat's hand
        {0.9f * w, 3, true, true},      // bounced back off the wall
        {0.8f * w, 3, true, false},     // rolling back, but still in the range
        {0.9f * w, -3, true, false},    // on its way
        {0.5f * w, 0, false, true},     // asleep on the floor
        {0.5f * w, 0.5f, true, false},  // still rolling
    };
    for (const Case& c : cases)
        EXPECT_EQ(BallSpent(c.x, c.vx, c.awake, w), c.spent)
            << c.x << " " << c.vx << " " << c.awake;
}

TEST(CanKnockDownRules, OnlyRoundsSixNineAndTenHop) {
    // Every stage round is tried, so a hop rule given to another round by mistake is caught.
    for (int round = 1; round <= 15; ++round) {
        const bool hops = round == 6 || round == 9 || round == 10;
        EXPECT_EQ(HopRuleOf(round).has_value(), hops) << round;
    }
    EXPECT_FALSE(HopRuleOf(100).has_value());
    // Where canDraws is set, the can's speed is a random draw times canSpeed; otherwise canSpeed
    // is used as it is. A boxSpeed of 0 leaves the boxes alone.
    const HopRule six = *HopRuleOf(6), nine = *HopRuleOf(9), ten = *HopRuleOf(10);
    EXPECT_EQ(six.canSpeed, 15);
    EXPECT_FALSE(six.canDraws);
    EXPECT_EQ(six.boxSpeed, 0);
    EXPECT_EQ(nine.canSpeed, 20);
    EXPECT_FALSE(nine.canDraws);
    EXPECT_EQ(nine.boxSpeed, 20);
    EXPECT_EQ(ten.canSpeed, 15);
    EXPECT_TRUE(ten.canDraws);
    EXPECT_EQ(ten.boxSpeed, 20);
}

TEST(CanKnockDownRules, RoundEndsWhenClearedOrOutOfBallsWithEverythingAtRest) {
    struct Case {
        bool cleared, settling;
        int balls;
        float vx;
        RoundCheck expected;
    };
    // The order of the checks matters: cleared comes first, then balls left, then anything still
    // moving. The ball's limit is inclusive, so -5 keeps the round open and -4.9 does not. A ball
    // count below zero is treated like zero.
    const Case cases[] = {
        {true, true, 3, -20, RoundCheck::Cleared},  // cleared wins whatever moves
        {false, false, 1, 0, RoundCheck::Play},
        {false, false, 0, 0, RoundCheck::OutOfBalls},
        {false, false, 0, -4.9f, RoundCheck::OutOfBalls},  // a weak last ball still rolling
        {false, false, 0, -5, RoundCheck::Play},           // flying left at 5 m/s or more
        {false, true, 0, 0, RoundCheck::Play},             // a can or box still moving
        {false, false, -1, 0, RoundCheck::OutOfBalls},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckRound(c.cleared, c.settling, c.balls, c.vx), c.expected)
            << c.cleared << c.settling << " " << c.balls << " " << c.vx;
}

TEST(CanKnockDownRules, RoundClearCoinsByRoundAndBallsLeft) {
    struct Case {
        int round, balls, coins;
    };
    // Rounds 1 to 3 fit 5 x (round + balls), so round 1 with 2 balls gives 15. Rounds 4 and 5 fit
    // 10 x the same sum. From round 6 on the reward is larger: 150 for round 6 with 2 balls, where
    // the earlier rate would give 80.
    const Case cases[] = {{1, 2, 15},  {3, 0, 15},   {4, 1, 50},   {5, 0, 50},
                          {6, 2, 150}, {15, 1, 315}, {16, 3, 3200}};
    for (const Case& c : cases)
        EXPECT_EQ(BaseballRoundClearCoins(c.round, c.balls), c.coins) << c.round << " " << c.balls;
}

}  // namespace
