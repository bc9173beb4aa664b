// The goal kick's play: aiming and kicking, the ball supply, scoring and removal of spent balls,
// the sliding goal and figures, the decorative players and the thrown hazards.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GoalKickTestSupport.h"
#include "eng/Log.h"
#include "framework/EventRandom.h"
#include "framework/EventState.h"
#include "shared/Globals.h"

using eventtest::GoalKickFixture;
using eventtest::SeedWhere;

namespace {

// Expected places are written as fractions of this window, for example w/20 = 64 points.
constexpr float kW = 1280;
constexpr float kH = 720;

// Starts each test in a running stage round with the field emptied and the ball supply at rest, so
// a test adds just the balls it needs.
class GoalKickTest : public ::testing::Test, public GoalKickFixture {
  protected:
    void SetUp() override {
        ASSERT_NE(Build(), nullptr);
        PlayStage();
        scene->DestroyBall();
        // The supply moves through m_iShotState: 0 is readied to 1, an empty kicker turns 1 into
        // 3, and 3 lets the next supply tick place a ball and return to 1. After a kick it is 2
        // until the ball is clear of the kicker, then 3.
        scene->m_iShotState = 0;
    }

    // A point on the kicker, where a player's finger lands to aim.
    eng::Vec2 Kicker() const { return scene->m_Shooter->position(); }

    // A sprite follows its body when the scene ticks, so after moving the body by hand run a frame
    // before relying on this position.
    eng::Sprite* Goal() const { return SpriteOf(scene->m_pGoalBody); }
};

// ---- aiming and kicking ----

struct ThresholdCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores but no
    // spaces.
    const char* name;
    float dx;           // leftwards is negative
    bool liftFinger;    // false: the kick must come while the finger still moves
    bool ballAtKicker;  // a ball waits at the kicker when the touch begins
    bool kicks;
};

class KickThresholdTest : public GoalKickTest,
                          public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(KickThresholdTest, SwipeKicksOnlyLeftwardsFarEnough) {
    const ThresholdCase c = GetParam();
    // In the second case a ball does exist, but away from the kicker, which shows that having a
    // ball on the field is not enough to aim.
    b2Body* ball = c.ballAtKicker ? BallAtKicker() : AddBall({900, 300});
    ASSERT_NE(ball, nullptr);
    scene->m_iShotState = 1;
    const eng::Vec2 from = Kicker();
    harness.touchDown(from);
    harness.frame();
    // The finger travels in two moves. In the -430 case the first reaches -215, still under w/3,
    // so the kick can come from the second move alone.
    harness.touchMove({from.x + c.dx / 2, from.y});
    harness.frame();
    harness.touchMove({from.x + c.dx, from.y});
    harness.frame();
    // A round starts with 20 balls, so 19 means one kick was made. It is read before the finger
    // lifts, to tell a kick during the move from a kick at the lift.
    const bool kickedWhileMoving = scene->m_iBall == 19;
    if (c.liftFinger) {
        harness.touchUp({from.x + c.dx, from.y});
        harness.frame();
    } else {
        EXPECT_EQ(kickedWhileMoving, c.kicks);
    }
    EXPECT_EQ(scene->m_iBall, c.kicks ? 19 : 20);
    if (c.kicks) {
        EXPECT_LT(ball->GetLinearVelocity().x, 0);
    }
    // Lifting ends the aim whether or not a kick followed. Without a lift the flag is left
    // unchecked.
    if (c.liftFinger) {
        EXPECT_FALSE(scene->m_bTouchBall);
    }
}

// There are two limits. At the lift the swipe must pass w/20 = 64 points, and exactly 64 is too
// short. While the finger still moves it must pass w/3, about 426.7, so -420 waits and -430 kicks
// at once.
INSTANTIATE_TEST_SUITE_P(
    Swipes, KickThresholdTest,
    ::testing::Values(ThresholdCase{"rightwards", 300, true, true, false},
                      ThresholdCase{"exactly_w_over_20", -64, true, true, false},
                      ThresholdCase{"just_over_w_over_20", -65, true, true, true},
                      ThresholdCase{"under_w_over_3_while_moving", -420, false, true, false},
                      ThresholdCase{"over_w_over_3_while_moving", -430, false, true, true},
                      ThresholdCase{"no_ball_at_the_kicker", -300, true, false, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(GoalKickTest, TouchAimsOnlyAtABallInsideTheKickersBox) {
    b2Body* ball = BallAtKicker();
    ASSERT_NE(ball, nullptr);
    harness.touchDown({100, 100});  // anywhere: the ball at the kicker is the one aimed at
    harness.frame();
    EXPECT_TRUE(scene->m_bTouchBall);
    EXPECT_EQ(scene->m_pTouchBody, ball);
    harness.touchUp({100, 100});
    harness.frame();

    // SetTransform moves just the physics body. The tick of zero seconds then lets the scene take
    // up the new place without time passing.
    ball->SetTransform({900 / 32.0f, 300 / 32.0f}, 0);
    scene->tick(0);
    harness.touchDown(Kicker());
    harness.frame();
    EXPECT_FALSE(scene->m_bTouchBall);
    // 600 points is beyond both kick limits, so the unchanged count of 20 shows that the missing
    // aim prevents the kick.
    harness.touchUp({Kicker().x - 600, Kicker().y});
    harness.frame();
    EXPECT_EQ(scene->m_iBall, 20);
}

// The swipe's offset is in points. With 0 held frames the finger goes down and up within a single
// frame.
struct KickSpeedCase {
    int heldFrames;  // frames between the touch's first frame and its lift
    float dx, dy;
};

class KickSpeedTest : public GoalKickTest, public ::testing::WithParamInterface<KickSpeedCase> {};

// Velocity is distance / (seconds * 30) * g_fMainScale on each axis. For the row with no held
// frames, the time is taken as 0.01 s, so -100 points give -100 / 0.3 * 1.5 = -500; without that
// minimum the division would be by zero.
TEST_P(KickSpeedTest, VelocityComesFromSwipeLengthAndTime) {
    const KickSpeedCase c = GetParam();
    g_fMainScale = 1.5f;
    b2Body* ball = BallAtKicker();
    ASSERT_NE(ball, nullptr);
    const eng::Vec2 from = Kicker();
    harness.touchDown(from);
    if (c.heldFrames > 0) {
        harness.frame();
        // The frame above was the first with the touch down, so one fewer remains to reach
        // heldFrames.
        harness.frames(c.heldFrames - 1);
    }
    harness.touchUp({from.x + c.dx, from.y + c.dy});
    harness.frame();
    // The play step counts each frame the touch was down; a touch lifted in its own frame
    // counts as 0.01 s.
    const float seconds = c.heldFrames > 0 ? float(c.heldFrames) * harness.dt() : 0.01f;
    const b2Vec2 expected{c.dx / (seconds * 30) * 1.5f, c.dy / (seconds * 30) * 1.5f};
    // m_vKick keeps the computed velocity. The body's own may be lower after a step, because Box2D
    // limits how far a body can travel in one.
    EXPECT_NEAR(scene->m_vKick.x, expected.x, std::abs(expected.x) * 1e-3f);
    // The tolerance is taken from x on purpose: a level swipe has an expected y of 0, which would
    // leave no tolerance at all.
    EXPECT_NEAR(scene->m_vKick.y, expected.y, std::abs(expected.x) * 1e-3f);
    EXPECT_NEAR(ball->GetAngularVelocity(), 0.5f, 1e-4f);
    // The clock is back at zero once the kick is made, ready for the next touch.
    EXPECT_EQ(scene->m_fTouchTime, 0);
}

INSTANTIATE_TEST_SUITE_P(Swipes, KickSpeedTest,
                         ::testing::Values(KickSpeedCase{12, -200, 40}, KickSpeedCase{6, -300, -60},
                                           KickSpeedCase{0, -100, 0}));

// The swipe itself takes 0.1 s. The later checks follow the kicker's animation, which shows
// another picture shortly after the kick and is back at the first one 0.2 s later.
TEST_F(GoalKickTest, KickAnimatesTheKickerSoundsAndLogsTheSpeed) {
    ASSERT_NE(BallAtKicker(), nullptr);
    // Drops sounds recorded while the scene was set up, so the count of one belongs to this kick.
    ClearAudio();
    eng::debuglog::clear();
    const eng::Vec2 from = Kicker();
    harness.swipe(from, {from.x - 200, from.y}, 0.1);
    EXPECT_EQ(Audio("play Sounds/golf.ogg"), 1);
    EXPECT_TRUE(eng::debuglog::contains("speed:"));
    harness.advance(0.1);
    EXPECT_EQ(scene->m_Shooter->pictureName(), "Image/kitty/soccermotion4.png");
    harness.advance(0.2);
    EXPECT_EQ(scene->m_Shooter->pictureName(), "Image/kitty/soccermotion1.png");
}

TEST_F(GoalKickTest, SwipeWhileABoxIsOpenKicksNothing) {
    ASSERT_NE(BallAtKicker(), nullptr);
    const eng::Vec2 from = Kicker();
    harness.touchDown(from);
    harness.frame();
    scene->m_PauseBox->TesaBoxOpen(nullptr);  // opened mid-swipe: the rest is the box's
    harness.touchMove({from.x - 500, from.y});
    harness.frame();
    // The box took over after the aim had begun, so this lift must clear the aim without turning
    // the long swipe into a kick.
    harness.touchUp({from.x - 500, from.y});
    harness.frame();
    EXPECT_EQ(scene->m_iBall, 20);
    EXPECT_FALSE(scene->m_bTouchBall);
    harness.swipe(from, {from.x - 500, from.y}, 0.2);  // a swipe begun under the box
    EXPECT_EQ(scene->m_iBall, 20);
    scene->m_PauseBox->TesaBoxClose();
    // The same swipe now succeeds, which proves that the open box was what held back the earlier
    // ones.
    harness.swipe(from, {from.x - 500, from.y}, 0.2);
    EXPECT_EQ(scene->m_iBall, 19);
}

// A 20 point swipe stays under the limit of 64. The touch must still wake the ball, since Box2D
// does not move a sleeping body until something wakes it.
TEST_F(GoalKickTest, ShortSwipeWakesTheBallWithoutKicking) {
    b2Body* ball = BallAtKicker();
    ASSERT_NE(ball, nullptr);
    ball->SetAwake(false);
    const eng::Vec2 from = Kicker();
    harness.swipe(from, {from.x - 20, from.y}, 0.1);
    EXPECT_TRUE(ball->IsAwake());
    EXPECT_EQ(scene->m_iBall, 20);
}

// The first touch lasts 30 frames and the second 6. If the time carried over, the second would
// count 36 frames and its kick would be six times too slow.
TEST_F(GoalKickTest, EveryTouchTimesItsOwnSwipe) {
    ASSERT_NE(BallAtKicker(), nullptr);
    const eng::Vec2 from = Kicker();
    harness.touchDown(from);
    harness.frames(30);
    harness.touchUp({from.x - 10, from.y});  // too short: no kick
    harness.frame();
    harness.touchDown(from);
    harness.frames(6);
    harness.touchUp({from.x - 300, from.y});
    harness.frame();
    EXPECT_NEAR(scene->m_vKick.x, -300 / (6 * harness.dt() * 30), 0.5f);
}

// ---- ball supply ----

TEST_F(GoalKickTest, FirstSupplyTickOnlyReadiesThenTheBallComes) {
    scene->gameballCreatetick(0.5f);
    EXPECT_EQ(scene->m_iShotState, 1);
    EXPECT_TRUE(scene->m_BallMap.empty());
    scene->gameplaytick(0.01f);  // nothing at the kicker
    EXPECT_EQ(scene->m_iShotState, 3);
    scene->gameballCreatetick(0.5f);
    ASSERT_EQ(scene->m_BallMap.size(), 1u);
    // The map must have been found to hold one entry before its first is read.
    const auto& [body, ball] = *scene->m_BallMap.begin();
    EXPECT_EQ(ball.serial, 1);
    EXPECT_EQ(scene->m_iBallSerial, 2);
    EXPECT_EQ(scene->m_iBallOnField, 1);
    EXPECT_EQ(scene->m_iShotState, 1);
    // At the kicker's feet: half his width to the left, 0.4 of his height down.
    const eng::Vec2 at = SpriteOf(body)->position();
    // With the kicker at 0.9w and 0.5h this comes to x = 1152 - 40 = 1112 and y = 360 - 48 = 312.
    EXPECT_FLOAT_EQ(at.x, 0.9f * kW - 40);
    EXPECT_FLOAT_EQ(at.y, 0.5f * kH - 48);
    EXPECT_EQ(body->GetGravityScale(), 0);
    // A waiting ball keeps the state at 1. Were it turned to 3 again, the next supply tick would
    // put a second ball on top of the first.
    scene->gameplaytick(0.01f);  // the ball waits at the kicker and stays
    EXPECT_EQ(scene->m_iShotState, 1);
    EXPECT_EQ(scene->m_BallMap.size(), 1u);
}

// Kind 2 is the bonus ball. Serials 1 and 2 use up the two item bonuses, while 5 and 10 are bonus
// balls by their number.
TEST_F(GoalKickTest, EveryFifthSerialAndEachItemBonusIsABonusBall) {
    scene->m_iBonusBall = 2;
    std::vector<int> kinds;
    for (int serial = 1; serial <= 11; ++serial) {
        scene->m_iShotState = 3;
        scene->gameballCreatetick(0.5f);
        for (const auto& [body, ball] : scene->m_BallMap)
            if (ball.serial == serial) kinds.push_back(ball.kind);
        // The ball is taken away by its serial, and the count on the field is lowered by hand.
        // Otherwise the limit of ten would stop the eleventh ball.
        scene->DeleteBody(serial);
        --scene->m_iBallOnField;
    }
    EXPECT_EQ(kinds, (std::vector<int>{2, 2, 1, 1, 2, 1, 1, 1, 1, 2, 1}));
    EXPECT_EQ(scene->m_iBonusBall, 0);
}

// Serial 5 is a bonus ball anyway, yet the item's bonus is spent on it too and does not carry over
// to serial 6.
TEST_F(GoalKickTest, FifthSerialAlsoUsesUpAnItemBonus) {
    scene->m_iBallSerial = 5;
    scene->m_iBonusBall = 1;
    scene->m_iShotState = 3;
    scene->gameballCreatetick(0.5f);
    EXPECT_EQ(scene->m_iBonusBall, 0);
}

struct SupplyCase {
    int onField;
    int ballsLeft;
    bool playing;
    bool spawns;
};

class SupplyTest : public GoalKickTest, public ::testing::WithParamInterface<SupplyCase> {};

TEST_P(SupplyTest, NoBallBeyondTenInPlayNorWithoutBallsOrPlay) {
    const SupplyCase c = GetParam();
    // Just the counter is raised and no bodies are added, so this shows that the limit goes by
    // m_iBallOnField and not by the size of m_BallMap.
    scene->m_iBallOnField = c.onField;
    scene->m_iBall = c.ballsLeft;
    scene->m_bPlaying = c.playing;
    scene->m_iShotState = 3;
    scene->gameballCreatetick(0.5f);
    EXPECT_EQ(scene->m_BallMap.size(), c.spawns ? 1u : 0u);
}

// Each refusing row changes one condition from a setting that spawns: the count on the field at
// 10, no balls left, or play stopped. 9 on the field still allows the tenth.
INSTANTIATE_TEST_SUITE_P(Limits, SupplyTest,
                         ::testing::Values(SupplyCase{9, 20, true, true},
                                           SupplyCase{10, 20, true, false},
                                           SupplyCase{0, 0, true, false},
                                           SupplyCase{0, 20, false, false}));

// ---- spent balls and goals ----

struct RemovalCase {
    const char* name;
    eng::Vec2 at;
    // In metres per second; negative is towards the goal on the left.
    float vx;
    bool removed;
};

class RemovalTest : public GoalKickTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalTest, EachRuleRemovesItsBallsOnly) {
    const RemovalCase c = GetParam();
    AddBall(c.at, {c.vx, 0});
    // The step is called directly, without moving the world, so the ball is judged at the exact
    // place and speed of its row.
    scene->EventPlayStep(0.01f);
    EXPECT_EQ(scene->m_BallMap.empty(), c.removed);
    // The counter must fall together with the map. A ball off two edges at once lowers it by one,
    // not two, or the supply limit would drift.
    EXPECT_EQ(scene->m_iBallOnField, c.removed ? 0 : 1);
}

// In the right half a ball rolling back at 3 goes, while one standing still is kept, as it may be
// waiting for a kick. In the left half a slow ball is spent: -1.9 is removed and -2 is not. A
// speed of 1000 falls outside the rolling-back rule.
INSTANTIATE_TEST_SUITE_P(
    Rules, RemovalTest,
    ::testing::Values(RemovalCase{"left_of_the_screen", {-5, 300}, -20, true},
                      RemovalCase{"below_the_screen", {300, -5}, -20, true},
                      RemovalCase{"off_both_edges_counts_once", {-5, -5}, 1, true},
                      RemovalCase{"rolling_back_right_half", {900, 300}, 3, true},
                      RemovalCase{"too_fast_to_be_rolling_back", {900, 300}, 1000, false},
                      RemovalCase{"standing_right_half", {900, 300}, 0, false},
                      RemovalCase{"slow_left_half", {400, 300}, -1.9f, true},
                      RemovalCase{"still_moving_left_half", {400, 300}, -2, false},
                      RemovalCase{"flying_to_the_goal", {400, 300}, -25, false}),
    [](const auto& param) { return std::string(param.param.name); });

struct GoalCase {
    int mode;
    int kind;
    int points;
    int coins;
};

class GoalTest : public GoalKickTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(GoalTest, BallInTheMovingGoalScores) {
    const GoalCase c = GetParam();
    // The fixture has already started a stage round, so ranking play needs its own values set, and
    // then play switched on.
    if (c.mode == MODE_RANKING) {
        scene->InitGameValue(MODE_RANKING);
        scene->m_bPlaying = true;
    }
    ClearAudio();
    // The goal has moved away from where the banner sits: the goal's own picture decides.
    scene->m_pGoalBody->SetTransform({64 / 32.0f, 200 / 32.0f}, 0);
    // Lets the goal's sprite follow the body, since the ball is tested against the picture.
    harness.frame();
    // 6 points to the right of the goal's position and at the same height, so well within its
    // picture.
    AddBall({70, 200}, {-20, 0}, c.kind);
    scene->EventPlayStep(0.01f);
    EXPECT_EQ(scene->m_iPoint, c.points);
    EXPECT_EQ(scene->m_iEarnCoin, c.coins);
    EXPECT_TRUE(scene->m_BallMap.empty());
    EXPECT_EQ(Audio("play Sounds/Chime2.ogg"), 1);
    EXPECT_TRUE(scene->m_GoalSprite->isVisible());
}

// A bonus ball gives two points in either mode. Coins are paid in stage play, 1 or 3 by kind, and
// not in ranking play.
INSTANTIATE_TEST_SUITE_P(Modes, GoalTest,
                         ::testing::Values(GoalCase{MODE_STAGE, KIND_BALL, 1, 1},
                                           GoalCase{MODE_STAGE, KIND_BONUS_BALL, 2, 3},
                                           GoalCase{MODE_RANKING, KIND_BALL, 1, 0},
                                           GoalCase{MODE_RANKING, KIND_BONUS_BALL, 2, 0}));

TEST_F(GoalKickTest, BallWhereTheBannerSitsButNotTheGoalDoesNotScore) {
    // Moves the goal up and away, leaving the banner behind; a hit test against the banner would
    // then wrongly score.
    scene->m_pGoalBody->SetTransform({64 / 32.0f, 600 / 32.0f}, 0);
    harness.frame();
    AddBall(scene->m_GoalSprite->position(), {-20, 0});
    scene->EventPlayStep(0.01f);
    EXPECT_EQ(scene->m_iPoint, 0);
}

// The second pass is the point of the loop: the first goal's fade and growth must be undone, or
// the next banner would start transparent or at the wrong size.
TEST_F(GoalKickTest, BannerShowsFullyForEveryGoal) {
    for (int goal = 0; goal < 2; ++goal) {
        AddBall(Goal()->position(), {-20, 0});
        scene->EventPlayStep(0.01f);
        EXPECT_EQ(scene->m_GoalSprite->opacity(), 255);
        harness.advance(0.6);
        EXPECT_FALSE(scene->m_GoalSprite->isVisible());
        EXPECT_FLOAT_EQ(scene->m_GoalSprite->scale(), g_fMainScale);
    }
    EXPECT_EQ(scene->m_iPoint, 2);
}

TEST_F(GoalKickTest, AtMostTenMarksPerFrameTheRestNextFrame) {
    // Twelve balls beyond the left edge are due for removal together, but one step marks ten. The
    // other two must remain in both the map and the counter until the next step.
    for (int i = 0; i < 12; ++i) AddBall({-10, 100 + 10.0f * float(i)}, {-5, 0});
    scene->EventPlayStep(0.01f);
    EXPECT_EQ(scene->m_BallMap.size(), 2u);
    EXPECT_EQ(scene->m_iBallOnField, 2);
    scene->EventPlayStep(0.01f);
    EXPECT_TRUE(scene->m_BallMap.empty());
    EXPECT_EQ(scene->m_iBallOnField, 0);
}

// Twelve balls lie in the goal at once. The first step scores ten and the second the remaining
// two; a total above 12 would mean that a ball scored in both steps.
TEST_F(GoalKickTest, GoalsPastTheFramesMarkLimitScoreOnceInALaterFrame) {
    for (int i = 0; i < 12; ++i) AddBall(Goal()->position(), {-20, 0});
    scene->EventPlayStep(0.01f);
    EXPECT_EQ(scene->m_iPoint, 10);
    scene->EventPlayStep(0.01f);
    EXPECT_EQ(scene->m_iPoint, 12);
    EXPECT_EQ(scene->m_iEarnCoin, 12);
    EXPECT_TRUE(scene->m_BallMap.empty());
}

TEST_F(GoalKickTest, KickedBallLeavingTheKickerAsksForTheNext) {
    b2Body* ball = BallAtKicker();
    ASSERT_NE(ball, nullptr);
    scene->m_iShotState = 2;
    scene->EventPlayStep(0.01f);
    EXPECT_EQ(scene->m_iShotState, 2);  // still touching the kicker
    // Far from the kicker and flying fast towards the goal, so the removal rules leave the ball
    // alone and just the state changes.
    ball->SetTransform({700 / 32.0f, 360 / 32.0f}, 0);
    ball->SetLinearVelocity({-20, 0});
    scene->tick(0);
    scene->EventPlayStep(0.01f);
    EXPECT_EQ(scene->m_iShotState, 3);
}

// ---- goal and figures ----

TEST(SlideBetweenTest, TurnsAtTheBoundsByTheFirstRuleThatApplies) {
    // vy is the current velocity; top and bottom are the edges of the sliding thing. The result is
    // the velocity to set next.
    struct Case {
        float vy, top, bottom;
        float expected;
    };
    // Bounds 100 (upper) and 10 (lower), speed 4.
    const Case cases[] = {
        {0, 50, 20, 4}, {3, 100, 60, 0},  {0, 100, 60, -4}, {-3, 40, 10, 0}, {0, 120, 5, -4},
        {3, 90, 50, 3}, {-3, 40, 20, -3}, {3, 120, 5, 0},   {-3, 120, 5, 0}, {0, 99.9f, 5, 4},
    };
    // A turn takes two calls. Moving up with its top at 100 gives 0, and standing there gives -4.
    // Between the bounds a moving body keeps its speed. At a standstill the upper bound is tested
    // first, so a top of 120 with a bottom of 5 goes down, while 99.9 with 5 goes up.
    for (const Case& c : cases)
        EXPECT_EQ(SlideBetween(c.vy, c.top, c.bottom, 100, 10, 4), c.expected)
            << c.vy << " " << c.top << " " << c.bottom;
}

struct StageSpeedCase {
    int round;
    float speed;  // at g_fMainScale 1
};

class StageGoalSpeedTest : public GoalKickTest,
                           public ::testing::WithParamInterface<StageSpeedCase> {};

TEST_P(StageGoalSpeedTest, GoalSpeedGrowsWithTheRoundUpToTen) {
    const StageSpeedCase c = GetParam();
    scene->m_iRound = c.round;
    // A goal in motion keeps its velocity between the bounds, so the new round's speed takes
    // effect only from a standstill.
    scene->StopMovingGoal();
    scene->MoveGoalpost();
    EXPECT_FLOAT_EQ(scene->m_pGoalBody->GetLinearVelocity().y, c.speed);
    EXPECT_EQ(scene->m_pGoalBody->GetLinearVelocity().x, 0);
}

// The speed is 4 per round up to round 9: 5 * 4 = 20 and 9 * 4 = 36. Round 10 and later stay at
// 36.
INSTANTIATE_TEST_SUITE_P(Rounds, StageGoalSpeedTest,
                         ::testing::Values(StageSpeedCase{1, 4}, StageSpeedCase{5, 20},
                                           StageSpeedCase{9, 36}, StageSpeedCase{10, 36},
                                           StageSpeedCase{15, 36}));

TEST_F(GoalKickTest, StageGoalSlidesBetweenTheTopEdgeAndTheBottom) {
    // The extremes start at the opposite ends, so the first frame replaces both.
    float highest = 0;
    float lowest = kH;
    bool wentDown = false;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        harness.frame();
        const float y = Goal()->position().y;
        // 90 is half the goal's height in points, so this follows its top edge and the next line
        // its bottom edge.
        highest = std::max(highest, y + 90);
        lowest = std::min(lowest, y - 90);
        wentDown = wentDown || scene->m_pGoalBody->GetLinearVelocity().y < 0;
        scene->m_iTime = 30;  // keep the round going
    }
    EXPECT_TRUE(wentDown);
    // The upper bound is 648 points. The goal's position is checked once per frame, so it can run
    // slightly past a bound before it stops; 8 points allow for that.
    EXPECT_NEAR(highest, 0.9f * kH, 8);
    EXPECT_NEAR(lowest, 0, 8);
}

TEST_F(GoalKickTest, PauseItemFreezesGoalAndFiguresTillItRunsOut) {
    scene->InitGameValue(MODE_STAGE);
    scene->m_iRound = 9;
    // Round 9 is the first here with a figure, so m_Defenders has a front to look at below.
    scene->CreateDefender(9);
    scene->m_bPlaying = true;
    scene->m_fPauseTime = 0.5f;
    scene->MoveGoalpost();
    EXPECT_EQ(scene->m_pGoalBody->GetLinearVelocity().y, 0);
    EXPECT_EQ(scene->m_Defenders.front()->GetLinearVelocity().y, 0);
    // Longer than the 0.5 s of pause time, so the item has run out and normal sliding resumes.
    harness.advance(0.6);
    EXPECT_GT(scene->m_pGoalBody->GetLinearVelocity().y, 0);
    EXPECT_GT(scene->m_Defenders.front()->GetLinearVelocity().y, 0);
}

TEST_F(GoalKickTest, RankingGoalDrawsNewTurningPointsAtEachStandstill) {
    scene->InitGameValue(MODE_RANKING);
    scene->m_bPlaying = true;
    eng::debuglog::clear();
    SeedEventRandom(5);
    scene->MoveGoalpost();
    // Seeding again replays the numbers the goal has just used. The draws must follow the same
    // order: top, bottom, then speed.
    SeedEventRandom(5);
    // The top lies in the highest fifth of the screen, 576 to 720, the bottom in the lowest fifth,
    // 0 to 144, and the speed between 10 and 20. A draw of 0.5 gives 648, 72 and 15.
    const float top = kH - EventRandom() * kH / 5;
    const float bottom = EventRandom() * kH / 5;
    const float speed = EventRandom() * 10 + 10;
    EXPECT_FLOAT_EQ(scene->m_fGoalTop, top);
    EXPECT_FLOAT_EQ(scene->m_fGoalBottom, bottom);
    // The goal's top (360 + 90) is below any drawn top, so it starts upwards.
    EXPECT_FLOAT_EQ(scene->m_pGoalBody->GetLinearVelocity().y, speed);
    char line[64];
    // Formatted as the log line is, so the text matches to the last digit.
    std::snprintf(line, sizeof line, "%f, %f", double(top), double(bottom));
    EXPECT_TRUE(eng::debuglog::contains(line));
    // While it moves nothing is drawn again.
    scene->MoveGoalpost();
    EXPECT_FLOAT_EQ(scene->m_fGoalTop, top);
}

TEST_F(GoalKickTest, RankingGoalStopsAtItsDrawnTopAndTurns) {
    scene->InitGameValue(MODE_RANKING);
    scene->m_bPlaying = true;
    scene->m_pGoalBody->SetLinearVelocity({0, 10});
    scene->m_fGoalTop = 440;  // the goal's top is at 450
    scene->m_fGoalBottom = 50;
    scene->MoveGoalpost();
    EXPECT_EQ(scene->m_pGoalBody->GetLinearVelocity().y, 0);
    // Being at a standstill draws new turning points. The new top is at least 576, above the
    // goal's 450, so the goal goes up rather than down.
    scene->MoveGoalpost();  // a fresh top, always above this one, sends it up again
    EXPECT_GT(scene->m_pGoalBody->GetLinearVelocity().y, 0);
    EXPECT_GE(scene->m_fGoalTop, 0.8f * kH);
}

// Places are fractions of the screen, in the order in which the figures are created.
struct FigureCase {
    int round;
    std::vector<ScreenPlace> places;
    float speed;  // at g_fMainScale 1
};

class FiguresTest : public GoalKickTest, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(FiguresTest, RoundBuildsItsFiguresWhichSlideAtTheRoundsSpeed) {
    const FigureCase& c = GetParam();
    SeedEventRandom(11);
    scene->m_iRound = c.round;
    scene->CreateDefender(c.round);
    // Rewinds the random numbers to where CreateDefender began, so the loop can repeat its one
    // draw per figure.
    SeedEventRandom(11);
    ASSERT_EQ(scene->m_Defenders.size(), c.places.size());
    std::size_t i = 0;
    for (b2Body* figure : scene->m_Defenders) {
        const ScreenPlace& place = c.places[i++];
        EXPECT_EQ(figure->GetType(), b2_kinematicBody);
        EXPECT_FLOAT_EQ(SpriteOf(figure)->position().x, place.x * kW);
        EXPECT_FLOAT_EQ(SpriteOf(figure)->position().y, place.y * kH);
        // A draw of 0.73 gives int(7.3) = 7, 7 % 4 = 3, and so picture 4. The result stays within
        // 1 to 4.
        const int picture = int(EventRandom() * 10) % 4 + 1;
        EXPECT_EQ(SpriteOf(figure)->pictureName(),
                  "Image/goalpost/obstacle" + std::to_string(picture) + ".png");
    }
    scene->MoveGoalpost();
    for (b2Body* figure : scene->m_Defenders)
        EXPECT_FLOAT_EQ(figure->GetLinearVelocity().y, c.speed) << c.round;
}

// Figures start at round 9 and gain 3 in speed per round: 5 at round 9, 11 at round 11. With the
// second figure at round 12 the speed drops back to 5, and round 15 has three figures at 14.
INSTANTIATE_TEST_SUITE_P(
    Rounds, FiguresTest,
    ::testing::Values(FigureCase{8, {}, 0}, FigureCase{9, {{0.2f, 0.5f}}, 5},
                      FigureCase{11, {{0.2f, 0.5f}}, 11},
                      FigureCase{12, {{0.2f, 0.7f}, {0.2f, 0.3f}}, 5},
                      FigureCase{14, {{0.2f, 0.7f}, {0.2f, 0.3f}}, 11},
                      FigureCase{15, {{0.2f, 0.8f}, {0.25f, 0.5f}, {0.2f, 0.2f}}, 14}));

TEST_F(GoalKickTest, FigureTurnsAtTheTenthOfTheHeight) {
    scene->m_iRound = 9;
    scene->CreateDefender(9);
    b2Body* figure = scene->m_Defenders.front();
    // The figure reaches 45 points below its centre: 116 - 45 = 71, just under the limit of 72.
    figure->SetTransform({256 / 32.0f, (72 + 44) / 32.0f}, 0);  // its bottom 71, below h/10
    figure->SetLinearVelocity({0, -5});
    scene->tick(0);
    scene->MoveGoalpost();
    // The first call at the bound merely stops the figure; it would head back up on the next.
    EXPECT_EQ(figure->GetLinearVelocity().y, 0);
}

TEST_F(GoalKickTest, RoundAnnouncementStartsBothPlayersRunning) {
    scene->InitGameValue(MODE_STAGE);
    SeedEventRandom(3);
    scene->MovePlayer();
    // Replays the draws of MovePlayer. Each player takes five, and the loop must consume the
    // unused ones too or the second player's numbers would be out of step.
    SeedEventRandom(3);
    for (std::size_t i = 0; i < 2; ++i) {
        eng::Sprite* player = scene->m_Players[i];
        EXPECT_TRUE(player->isVisible());
        EXPECT_EQ(player->numberOfRunningActions(), 2u);
        (void)EventRandom();
        const float b = EventRandom();
        (void)EventRandom();
        const float d = EventRandom();
        (void)EventRandom();
        // The first player appears between 0.6 and 0.8 of the height and the second between 0.1
        // and 0.3, so they do not share a band. Both stand between 0.2 and 0.8 of the width.
        const float yBase = i == 0 ? 6 : 1;
        EXPECT_FLOAT_EQ(player->position().x, kW / 10 * (b * 6 + 2));
        EXPECT_FLOAT_EQ(player->position().y, kH / 10 * (d * 2 + yBase));
    }
    harness.advance(0.375);
    EXPECT_EQ(scene->m_Players[1]->pictureName(), "Image/goalpost/player/soccermotion2-3.png");
}

// ---- thrown hazards ----

TEST_F(GoalKickTest, HazardWarningComesAtFivePercentPerSecond) {
    // Looks for a seed whose first draw is above 0.95, so that a one in twenty event happens on
    // demand.
    const long rare = SeedWhere([](const auto& d) { return d[0] > 0.95f; }, 2);
    SeedEventRandom(rare);
    ClearAudio();
    scene->ThrowHazardWhenDue();
    EXPECT_EQ(scene->m_iHazardState, 1);
    SeedEventRandom(rare);
    (void)EventRandom();
    // The second draw places the mark between 0.1w and 0.9w, 128 to 1152 points, which keeps it
    // off the side edges.
    EXPECT_FLOAT_EQ(scene->m_WarningSprite->position().x, EventRandom() * 0.8f * kW + 0.1f * kW);
    EXPECT_FLOAT_EQ(scene->m_WarningSprite->position().y, 0.95f * kH);
    EXPECT_TRUE(scene->m_WarningSprite->isVisible());
    EXPECT_EQ(Audio("play Sounds/shout.ogg"), 1);
    harness.advance(2.1);  // four fades, then the throw
    ASSERT_NE(scene->m_pHazardBody, nullptr);

    const long common = SeedWhere([](const auto& d) { return d[0] <= 0.95f; }, 1);
    // The hazard must be gone before the second attempt, or the state left at 1 would prevent a
    // warning whatever was drawn.
    scene->RemoveHazard();
    SeedEventRandom(common);
    scene->ThrowHazardWhenDue();
    EXPECT_EQ(scene->m_iHazardState, 0);
}

TEST_F(GoalKickTest, OneHazardAtATime) {
    const long rare = SeedWhere([](const auto& d) { return d[0] > 0.95f; }, 1);
    // A hazard is already under way, and the draw is one that would otherwise start a warning. The
    // silence therefore comes from the state.
    scene->m_iHazardState = 1;
    SeedEventRandom(rare);
    ClearAudio();
    scene->ThrowHazardWhenDue();
    EXPECT_EQ(Audio("play Sounds/shout.ogg"), 0);
}

struct HazardKindCase {
    const char* name;
    // Targets rather than exact values; the seed search accepts draws within 0.02 of them.
    float first, second;  // draws of the throw: r (bottle above 0.5), then s
    const char* picture;
    int tag;
};

class HazardKindTest : public GoalKickTest, public ::testing::WithParamInterface<HazardKindCase> {};

TEST_P(HazardKindTest, DrawsPickTheThrownObject) {
    const HazardKindCase c = GetParam();
    const long seed = SeedWhere(
        [&](const auto& d) {
            return std::abs(d[0] - c.first) < 0.02f && std::abs(d[1] - c.second) < 0.02f;
        },
        2);
    scene->m_WarningSprite->setPosition(0.6f * kW, 0.95f * kH);
    // The throw happens just while a warning is active, so calling the callback directly needs
    // this state.
    scene->m_iHazardState = 1;
    SeedEventRandom(seed);
    scene->callBackwaterbottle(nullptr);
    ASSERT_NE(scene->m_pHazardBody, nullptr);
    EXPECT_EQ(SpriteOf(scene->m_pHazardBody)->pictureName(), c.picture);
    EXPECT_EQ(scene->m_pHazardBody->GetType(), b2_dynamicBody);
    b2Fixture* fixture = scene->m_pHazardBody->GetFixtureList();
    EXPECT_EQ(*reinterpret_cast<int*>(fixture->GetUserData().pointer), c.tag);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 10.0f);
    const float height = SpriteOf(scene->m_pHazardBody)->contentSize().height;
    // The object starts its own height below the upper boundary at 0.9h. Starting against that
    // edge would be a contact with the bounds and end the throw at once.
    EXPECT_FLOAT_EQ(SpriteOf(scene->m_pHazardBody)->position().y, 0.9f * kH - height);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, HazardKindTest,
    ::testing::Values(HazardKindCase{"bottle", 0.8f, 0.5f, "Image/goalpost/waterbottle.png", 2},
                      HazardKindCase{"blue", 0.3f, 0.55f, "Image/goalpost/can-blue.png", 4},
                      HazardKindCase{"green", 0.3f, 0.65f, "Image/goalpost/can-green.png", 4},
                      HazardKindCase{"grey", 0.3f, 0.75f, "Image/goalpost/can-grey.png", 4},
                      HazardKindCase{"orange", 0.3f, 0.85f, "Image/goalpost/can-orange.png", 4},
                      HazardKindCase{"red", 0.3f, 0.95f, "Image/goalpost/can-red.png", 4},
                      HazardKindCase{"chicken", 0.3f, 0.2f, "Image/goalpost/chicken.png", 4}),
    [](const auto& param) { return std::string(param.param.name); });

struct ThrowCase {
    float x;  // fraction of w
    // At a main scale of 1; the test runs at 2 and expects twice this, while the spin stays as
    // written.
    b2Vec2 velocity;
    float spin;
};

class ThrowTest : public GoalKickTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrowTest, ThrowDependsOnWhereTheMarkStood) {
    const ThrowCase c = GetParam();
    g_fMainScale = 2.0f;
    scene->m_WarningSprite->setPosition(c.x * kW, 0.95f * kH);
    scene->m_iHazardState = 1;
    scene->callBackwaterbottle(nullptr);
    ASSERT_NE(scene->m_pHazardBody, nullptr);
    EXPECT_EQ(scene->m_pHazardBody->GetLinearVelocity(), 2.0f * c.velocity) << c.x;
    EXPECT_EQ(scene->m_pHazardBody->GetAngularVelocity(), c.spin) << c.x;
    // The state remains 1 during the flight, which keeps a second hazard from being started.
    EXPECT_EQ(scene->m_iHazardState, 1);
}

// The further right the mark, the harder the throw to the left. The strongest begins beyond 0.7w:
// 0.71 gets -10 and 0.7 itself -5. Near the left edge, at 0.1w, the object goes right with the
// opposite spin and so into the field.
INSTANTIATE_TEST_SUITE_P(
    Places, ThrowTest,
    ::testing::Values(ThrowCase{0.8f, {-10, -5}, 5}, ThrowCase{0.71f, {-10, -5}, 5},
                      ThrowCase{0.7f, {-5, -5}, 3}, ThrowCase{0.5f, {-5, -5}, 3},
                      ThrowCase{0.3f, {-2, -5}, 3}, ThrowCase{0.2f, {-2, -5}, 3},
                      ThrowCase{0.1f, {2, -5}, -3}));

// State 0 models a warning cleared before its delayed callback ran; the late call must then do
// nothing.
TEST_F(GoalKickTest, NoThrowAfterTheWarningWasCleared) {
    scene->m_iHazardState = 0;
    scene->callBackwaterbottle(nullptr);
    EXPECT_EQ(scene->m_pHazardBody, nullptr);
}

TEST_F(GoalKickTest, HazardGoesWhenItHitsTheBoundsAndAnotherMayCome) {
    scene->m_WarningSprite->setPosition(0.6f * kW, 0.95f * kH);
    scene->m_iHazardState = 1;
    scene->callBackwaterbottle(nullptr);
    ASSERT_NE(scene->m_pHazardBody, nullptr);
    const int bodies = scene->World()->GetBodyCount();
    // The frame limit makes a hazard that does not end fail the checks below instead of looping
    // for good.
    for (int frame = 0; frame < 240 && scene->m_pHazardBody; ++frame) {
        harness.frame();
        scene->m_iTime = 30;
    }
    EXPECT_EQ(scene->m_pHazardBody, nullptr);
    EXPECT_EQ(scene->m_iHazardState, 0);
    // Not an exact count: the hazard's body is gone, but the supply may have added a ball in the
    // meantime.
    EXPECT_LE(scene->World()->GetBodyCount(), bodies);
}

TEST_F(GoalKickTest, HazardGoesWhenItLeavesOnTheLeft) {
    scene->m_WarningSprite->setPosition(0.6f * kW, 0.95f * kH);
    scene->m_iHazardState = 1;
    scene->callBackwaterbottle(nullptr);
    ASSERT_NE(scene->m_pHazardBody, nullptr);
    // -0.5 m is 16 points beyond the left edge, where there is no boundary to hit, so the position
    // itself must end the hazard.
    scene->m_pHazardBody->SetTransform({-0.5f, 10}, 0);
    scene->gameplaytick(0.01f);  // the framework's play step removes it, not the kick's own
    EXPECT_EQ(scene->m_pHazardBody, nullptr);
    EXPECT_EQ(scene->m_iHazardState, 0);
}

}  // namespace

namespace {

// ---- replay ----

class ReplayTest : public ::testing::Test, public GoalKickFixture {
  protected:
    // Ten seconds of a stage round with a swipe every second; the state and the bodies after.
    std::string Play() {
        // An empty string signals that the scene could not be built. The caller checks the first
        // result for this, since two failed runs would otherwise compare as equal.
        if (!Build()) return {};
        PlayStage();
        for (int second = 0; second < 10; ++second) {
            const eng::Vec2 kicker = scene->m_Shooter->position();
            // The swipe is longer than w/3, so it can kick before the lift. The height changes by
            // 0, 20 and 40 points in turn, which varies the shots without using random numbers.
            // With the wait below, each pass lasts one second.
            harness.swipe(kicker, {kicker.x - 500, kicker.y + 20.0f * float(second % 3)}, 0.3);
            harness.advance(0.7);
        }
        std::string state;
        for (const EventStateEntry& entry : EventState(*scene)) {
            state += entry.name;
            std::visit([&](auto v) { state += "=" + std::to_string(v) + " "; }, entry.value);
        }
        // Box2D lists the newest body first, so the text depends on the order of creation as well
        // as on the positions.
        for (b2Body* body = scene->World()->GetBodyList(); body; body = body->GetNext())
            state += std::to_string(body->GetPosition().x) + "," +
                     std::to_string(body->GetPosition().y) + " ";
        return state;
    }
};

TEST_F(ReplayTest, FixedSeedReplaysTheGameExactly) {
    g_iStartRound = 12;  // figures, players and the fast goal all draw or move
    const std::string first = Play();
    ASSERT_FALSE(first.empty());
    // Builds a new scene under the same seed source, so what the first game left behind must not
    // influence this one.
    const std::string second = Play();
    EXPECT_EQ(first, second);
    // A different seed must change the result; otherwise the equality above could hold simply
    // because the text ignores the random draws.
    SetEventSeedSource([] { return 4243L; });
    EXPECT_NE(Play(), first);
}

}  // namespace
