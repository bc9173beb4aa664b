// The touch path the base owns, over the probe event: boxes own the screen, the item cards see a
// lifted finger first, and the thrower part grabs and throws by the table's thresholds.

#include <gtest/gtest.h>

#include <algorithm>

#include "ProbeEventSupport.h"
#include "shared/Globals.h"

namespace {

using eventtest::ProbeFixture;

// 1152 is nine tenths of the 1280-point width the thresholds below are worked out from, which
// leaves a long run to the left and only 128 points to the right.
constexpr eng::Vec2 kThrower{1152, 360};

// Each test starts inside a running stage round with the thrower part switched on. A failed build
// ends the test in SetUp, before a body can use a null probe.
class EventTouchesTest : public ::testing::Test, public ProbeFixture {
  protected:
    void SetUp() override {
        ASSERT_NE(Build(eventtest::ThrowerProbeValues()), nullptr);
        PlayStage();
    }
};

// A frame follows each input so that the three steps arrive one at a time and are recorded in
// order, each with its own position.
TEST_F(EventTouchesTest, HooksSeeEachStepOfATouch) {
    harness.touchDown({400, 300});
    harness.frame();
    harness.touchMove({380, 310});
    harness.frame();
    harness.touchUp({350, 320});
    harness.frame();
    const std::vector<std::string> expected = {"down 400,300", "moved 380,310", "lifted 350,320"};
    EXPECT_EQ(probe->touches, expected);
    EXPECT_TRUE(probe->throws.empty());
}

// The swipe covers 652 points with a ball ready, well past both throw thresholds, so the open box
// is what has to stop it.
TEST_F(EventTouchesTest, AnOpenBoxKeepsEveryTouchFromTheEvent) {
    b2Body* ball = BallAtThrower();
    ASSERT_NE(ball, nullptr);
    probe->m_PauseBox->TesaBoxOpen(nullptr);
    harness.swipe(kThrower, {500, 360}, 0.3);
    EXPECT_TRUE(probe->touches.empty());
    EXPECT_TRUE(probe->throws.empty());
    EXPECT_FALSE(probe->m_bTouchBall);
    probe->m_PauseBox->TesaBoxClose();
}

// The finger lands at (300, 300), far from the ball at x 1152: what counts for the grab is where
// the ball stands, not where the touch falls. The lift at the same point has no run, so the ball
// is let go.
TEST_F(EventTouchesTest, AnyTouchGrabsTheBallStandingAtTheThrower) {
    b2Body* ball = BallAtThrower();
    ASSERT_NE(ball, nullptr);
    probe->m_fTouchTime = 0.7f;  // left over by an earlier short swipe
    harness.touchDown({300, 300});
    harness.frame();
    EXPECT_TRUE(probe->m_bTouchBall);
    EXPECT_EQ(probe->m_pTouchBody, ball);
    // Compared with the old value instead of 0, because the frame that delivers the touch may
    // already have added a step to the restarted time.
    EXPECT_LT(probe->m_fTouchTime, 0.7f);
    harness.touchUp({300, 300});
    harness.frame();
    EXPECT_FALSE(probe->m_bTouchBall);
}

struct SwipeCase {
    const char* name;
    float toX;      // the swipe runs from the thrower to (toX, 360)
    bool moveOnly;  // the finger stays down after the move
    int throws;
};

// Inherits the fixture's SetUp, so each case gets its own freshly started round.
class ThrowerSwipeTest : public EventTouchesTest,
                         public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(ThrowerSwipeTest, ThrowsByTheTablesThresholds) {
    const SwipeCase& c = GetParam();
    ASSERT_NE(BallAtThrower(), nullptr);
    // Read before the touch, because a throw takes one ball from the count.
    const int balls = probe->m_iBall;
    harness.touchDown(kThrower);
    harness.frame();
    harness.touchMove({c.toX, 360});
    harness.frame();
    // Without the lift, a throw can only have come from the move itself, which separates the w/3
    // rule from the w/25 rule.
    if (!c.moveOnly) {
        harness.touchUp({c.toX, 360});
        harness.frame();
    }
    EXPECT_EQ(int(probe->throws.size()), c.throws) << c.name;
    EXPECT_EQ(probe->m_iBall, balls - c.throws) << c.name;
    // Cases without a throw stop here, since the checks below read the first recorded throw.
    if (c.throws == 0) return;
    EXPECT_FALSE(probe->m_bTouchBall) << c.name;
    EXPECT_FLOAT_EQ(probe->m_fTouchTime, 0) << c.name;
    EXPECT_FLOAT_EQ(probe->throws[0].start.x, kThrower.x) << c.name;
    EXPECT_FLOAT_EQ(probe->throws[0].end.x, c.toX) << c.name;
    EXPECT_GT(probe->throws[0].seconds, 0) << c.name;
}

// w = 1280: w/3 = 426.7 while moving, w/25 = 51.2 when lifted.
INSTANTIATE_TEST_SUITE_P(
    Runs, ThrowerSwipeTest,
    ::testing::Values(SwipeCase{"long run throws while moving", 1152 - 430, true, 1},
                      SwipeCase{"shorter run waits for the lift", 1152 - 420, true, 0},
                      SwipeCase{"lifted past w/25", 1152 - 60, false, 1},
                      SwipeCase{"lifted short of w/25", 1152 - 50, false, 0},
                      SwipeCase{"to the right", 1270, false, 0},
                      SwipeCase{"long run throws once", 1152 - 600, false, 1}),
    [](const auto& test) {
        // GoogleTest accepts no spaces or slashes in a parameter name, so "lifted past w/25"
        // becomes "lifted_past_w_25". The names must stay distinct after this replacement.
        std::string name = test.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

// The run of 752 points would be long enough to throw, so only the shot state or the empty ball
// count can hold it back. The ball is set up again for each state so that every pass starts alike.
TEST_F(EventTouchesTest, NoThrowWithoutBallsOrBeforeTheShotIsReady) {
    for (int state : {0, 2, 3}) {
        ASSERT_NE(BallAtThrower(), nullptr);
        probe->m_iShotState = state;
        harness.swipe(kThrower, {400, 360}, 0.2);
        EXPECT_TRUE(probe->throws.empty()) << state;
    }
    ASSERT_NE(BallAtThrower(), nullptr);
    probe->m_iBall = 0;
    harness.swipe(kThrower, {400, 360}, 0.2);
    EXPECT_TRUE(probe->throws.empty());
}

TEST_F(EventTouchesTest, ABallAwayFromTheThrowerIsNeitherGrabbedNorThrown) {
    b2Body* ball = BallAtThrower();
    ASSERT_NE(ball, nullptr);
    // Box2D positions are in metres, hence the division by PTM_RATIO. The ball ends up 552 points
    // left of the thrower, and the frame after it lets the event see the move before the swipe
    // begins.
    ball->SetTransform({600 / PTM_RATIO, 360 / PTM_RATIO}, 0);
    harness.frame();
    harness.swipe(kThrower, {300, 360}, 0.2);
    EXPECT_FALSE(probe->m_bTouchBall);
    EXPECT_TRUE(probe->throws.empty());
}

// The 100-point run lies between w/25 (51.2) and w/3 (426.7), so the throw waits for the lift and
// the held half second counts in full. The tolerance of 0.05 leaves room for the frames around it.
TEST_F(EventTouchesTest, TheSwipesTimeIsThePlayStepsWhileTheBallIsHeld) {
    ASSERT_NE(BallAtThrower(), nullptr);
    harness.touchDown(kThrower);
    harness.frame();
    harness.advance(0.5);
    harness.touchUp({1152 - 100, 360});
    harness.frame();
    ASSERT_EQ(probe->throws.size(), 1u);
    EXPECT_NEAR(probe->throws[0].seconds, 0.5, 0.05);
}

TEST_F(EventTouchesTest, TheLiftThresholdIsTheTables) {
    // The 60-point run that throws past w/25 is short of w/20.
    EventValues values = eventtest::ThrowerProbeValues();
    values.swipe.liftDivisor = 20;  // w/20 = 64 at 1280
    // SetUp has already built a probe with the usual thresholds; this build replaces it, so the
    // stage and the ball must be set up again.
    ASSERT_NE(Build(values), nullptr);
    PlayStage();
    ASSERT_NE(BallAtThrower(), nullptr);
    harness.swipe(kThrower, {1152 - 60, 360}, 0.2);
    EXPECT_TRUE(probe->throws.empty());
}

// CompleteProbeValues leaves the swipe part off. The touch still reaches the event's own hooks,
// which the single recorded lift shows.
TEST_F(EventTouchesTest, AnEventWithoutTheThrowerPartGrabsNothing) {
    ASSERT_NE(Build(eventtest::CompleteProbeValues()), nullptr);
    PlayStage();
    ASSERT_NE(BallAtThrower(), nullptr);
    harness.swipe(kThrower, {300, 360}, 0.2);
    EXPECT_FALSE(probe->m_bTouchBall);
    EXPECT_TRUE(probe->throws.empty());
    // rfind with position 0 tests only the start of the string, so this counts entries that begin
    // with "lifted", whatever their coordinates.
    EXPECT_EQ(std::count_if(probe->touches.begin(), probe->touches.end(),
                            [](const std::string& t) { return t.rfind("lifted", 0) == 0; }),
              1);
}

}  // namespace
