// The basketball's play on a 1280 x 720 court: the throw from a swipe at the shooter, the ball
// supply into his hands, baskets and the removal of spent balls.

#include <gtest/gtest.h>

#include <string>

#include "BasketballTestSupport.h"
#include "shared/Globals.h"

using namespace basketball;

using eventtest::BasketballFixture;
using GB = GameBasketball;

namespace {

// The swipe limits below are fractions of the width: a thirtieth is about 42.7 points and a third
// about 426.7.
constexpr float kW = 1280;
constexpr float kH = 720;

// Starts a stage game and then takes away the ball it began with, so each test opens with an empty
// court and all 15 balls still to throw. A test gets a ball either from the supply through
// BallInHands or with AddBall, which puts one anywhere.
class BasketballPlayTest : public ::testing::Test, public BasketballFixture {
  protected:
    void SetUp() override {
        if (!Ready()) GTEST_SKIP() << "no generated assets";
        ASSERT_NE(Build(), nullptr);
        PlayStage();
        scene->DestroyBall();
        // With no shot under way, the supply can bring a ball to the hands again.
        scene->m_iShotState = EventLayer::kShotNone;
    }

    eng::Vec2 Shooter() const { return scene->m_Shooter->position(); }
    eng::Rect Basket() const { return BasketRect(scene->m_NetSprite->boundingBox()); }
    // A ball dropped with its centre at `x`, `above` points over the basket's top.
    b2Body* DropOverBasket(float x, float above, int kind = GB::KIND_BALL) {
        return AddBall({x, Basket().maxY() + above}, {0, -8}, kind);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) harness.frame();
    }
};

// ---- the throw ----

struct SwipeCase {
    const char* name;
    float dx;  // leftwards is negative
    // Whether the ball has left while the finger is still down.
    bool whileMoving;
    // Whether the ball has left by the time the finger is lifted.
    bool onceLifted;
};

class BasketballSwipeTest : public BasketballPlayTest,
                            public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(BasketballSwipeTest, ThrowsOnlyLeftwardsFarEnough) {
    const SwipeCase c = GetParam();
    b2Body* ball = BallInHands();
    ASSERT_NE(ball, nullptr);
    const eng::Vec2 from = Shooter();
    harness.touchDown(from);
    harness.frame();
    // The drag comes in two steps with a frame after each, so the game sees it grow. In the
    // longest case the first step is 215 points, short of a third, and the throw has to come from
    // the second.
    harness.touchMove({from.x + c.dx / 2, from.y + 20});
    harness.frame();
    harness.touchMove({from.x + c.dx, from.y + 40});
    harness.frame();
    EXPECT_EQ(scene->m_iBall, c.whileMoving ? 14 : 15) << "while moving";
    harness.touchUp({from.x + c.dx, from.y + 40});
    harness.frame();
    // Lifting the finger after a throw made during the drag must not throw again: the count stays
    // at 14.
    EXPECT_EQ(scene->m_iBall, c.onceLifted ? 14 : 15);
    EXPECT_FALSE(scene->m_bTouchBall);
    // Thrown, the ball falls from now on; left in the hands it keeps floating there.
    EXPECT_EQ(ball->GetGravityScale(), c.onceLifted ? 1.0f : 0.0f);
}

// Passing a third of the width throws during the drag, while passing a thirtieth throws only on
// lifting. Exactly a thirtieth is not enough, so that limit is strict. The distances of 420 and
// 430 points lie on either side of a third. The names become part of the test names, so they keep
// to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Swipes, BasketballSwipeTest,
                         ::testing::Values(SwipeCase{"rightwards", 300, false, false},
                                           SwipeCase{"a_thirtieth", -kW / 30, false, false},
                                           SwipeCase{"past_a_thirtieth", -kW / 30 - 2, false, true},
                                           SwipeCase{"short_of_a_third", -420, false, true},
                                           SwipeCase{"past_a_third", -430, true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(BasketballPlayTest, TheThrowSpinsBackwardsAndTakesItsSpeedFromTheSwipe) {
    g_fMainScale = 1.5f;  // 1280 wide: the swipe is multiplied by the scale
    b2Body* ball = BallInHands();
    ASSERT_NE(ball, nullptr);
    const eng::Vec2 from = Shooter();
    harness.touchDown(from);
    harness.frames(12);
    harness.touchUp({from.x - 200, from.y + 150});
    harness.frame();
    // With frames of a sixtieth of a second the swipe lasts 0.2 seconds. The kick is then -200 /
    // 10 x 1.5 = -30 across and 150 / 10 x 1.5 = 22.5 upwards, so a slower swipe of the same
    // length throws more weakly.
    const float seconds = 12 * harness.dt();
    EXPECT_NEAR(scene->m_vKick.x, -200 / (seconds * 50) * 1.5f, 1e-3f);
    EXPECT_NEAR(scene->m_vKick.y, 150 / (seconds * 50) * 1.5f, 1e-3f);
    // Negative is clockwise, which is backspin for a ball flying left.
    EXPECT_NEAR(ball->GetAngularVelocity(), -3, 1e-4f);
    EXPECT_EQ(scene->m_iShotState, EventLayer::kShotThrown);
    EXPECT_EQ(scene->m_fTouchTime, 0);
    harness.advance(0.1);
    EXPECT_EQ(scene->m_Shooter->pictureName(), "Image/kitty/basketballmotion3.png");
    harness.advance(0.25);
    EXPECT_EQ(scene->m_Shooter->pictureName(), "Image/kitty/basketballmotion1.png");
}

TEST_F(BasketballPlayTest, AShortSwipeWakesTheBallInTheHandsWithoutThrowing) {
    b2Body* ball = BallInHands();
    ASSERT_NE(ball, nullptr);
    // Put to sleep by hand so that waking can be observed. The 20 points of the swipe are below
    // the thirtieth that a throw needs.
    ball->SetAwake(false);
    harness.swipe(Shooter(), {Shooter().x - 20, Shooter().y}, 0.1);
    EXPECT_TRUE(ball->IsAwake());
    EXPECT_EQ(scene->m_iBall, 15);
}

// ---- the supply ----

TEST_F(BasketballPlayTest, TheBallAppearsInTheShootersHandsAndFloatsThere) {
    b2Body* ball = BallInHands();
    ASSERT_NE(ball, nullptr);
    const eng::Sprite& shooter = *scene->m_Shooter;
    const float s = shooter.scale();
    // The shooter stands on the bottom edge: his centre is half his scaled height above it.
    EXPECT_FLOAT_EQ(shooter.position().y, shooter.contentSize().height * 0.5f * s);
    const eng::Vec2 at = SpriteOf(ball)->position();
    // The hands are 0.4 of his scaled width to the left of his centre and 0.2 of his scaled height
    // above it.
    EXPECT_NEAR(at.x, shooter.position().x - shooter.contentSize().width * 0.4f * s, 0.01f);
    EXPECT_NEAR(at.y, shooter.position().y + shooter.contentSize().height * 0.2f * s, 0.01f);
    EXPECT_EQ(scene->m_iShotState, EventLayer::kShotReady);
    // With gravity acting on it, the ball would have fallen far in two seconds.
    harness.advance(2);
    EXPECT_NEAR(SpriteOf(ball)->position().y, at.y, 0.01f) << "a ball in the hands falls";
    EXPECT_EQ(scene->m_BallMap.count(ball), 1u) << "the waiting ball was removed";
}

TEST_F(BasketballPlayTest, EveryFifthBallAndEachItemBonusBallIsABonusBall) {
    scene->m_iBonusBall = 1;
    std::string kinds;
    for (int i = 0; i < 6; ++i) {
        b2Body* ball = BallInHands();
        ASSERT_NE(ball, nullptr);
        // Kind 1 is a plain ball and kind 2 a bonus ball, so the string lists the supply in order.
        kinds += std::to_string(scene->m_BallMap.at(ball).kind);
        ball->SetTransform({ball->GetPosition().x, -10}, 0);  // away, so the next one comes
    }
    // Serial 1 is the item's bonus ball, serial 5 the fifth.
    EXPECT_EQ(kinds, "211121");
    // The fifth ball is a bonus ball on its own account and takes nothing from the item's stock.
    EXPECT_EQ(scene->m_iBonusBall, 0);
}

TEST_F(BasketballPlayTest, NoEleventhBallIsSupplied) {
    for (int i = 0; i < 10; ++i) AddBall({400, 400 + 20.0f * float(i)}, {0, 0});
    // The shooter is clear and half a second is handed to the supply, so the ten balls in play are
    // what holds the next one back.
    scene->m_iShotState = EventLayer::kShotClear;
    scene->gameballCreatetick(0.5f);
    EXPECT_EQ(scene->m_BallMap.size(), 10u);
}

// ---- baskets ----

TEST_F(BasketballPlayTest, ABallDroppingThroughTheMiddleOfTheNetScoresOnce) {
    struct Case {
        int kind;
        int mode;
        int points, coins;
    };
    for (const Case& c :
         {Case{GB::KIND_BALL, MODE_STAGE, 2, 2}, Case{GB::KIND_BONUS_BALL, MODE_STAGE, 3, 5},
          Case{GB::KIND_BALL, MODE_RANKING, 2, 0}}) {
        SCOPED_TRACE(c.kind * 10 + c.mode);
        // The mode is switched on the running game. Ranking gives the same points for a basket but
        // no coins.
        scene->m_iGameMode = c.mode;
        scene->m_iPoint = 0;
        scene->m_iEarnCoin = 0;
        // The serial is taken while the ball exists. The basket removes the body, so its pointer
        // must not be used after the frames.
        const int serial = SerialOf(DropOverBasket(Basket().midX(), 40, c.kind));
        Frames(30);
        // The ball overlaps the basket area for more than a moment, yet its points may be added
        // only once.
        EXPECT_EQ(scene->m_iPoint, c.points);
        EXPECT_EQ(scene->m_iEarnCoin, c.coins);
        EXPECT_FALSE(InPlay(serial));
    }
    EXPECT_TRUE(scene->m_GoalSprite->isVisible() || scene->m_GoalSprite->opacity() < 255);
}

TEST_F(BasketballPlayTest, TheNetsOuterFifthsAndItsSidesScoreNothing) {
    const eng::Rect net = scene->m_NetSprite->boundingBox();
    const eng::Rect basket = Basket();
    // A ball flying flat into the net from the court side, under the rim.
    AddBall({net.maxX() + 40, basket.midY()}, {-12, 0});
    Frames(20);
    EXPECT_EQ(scene->m_iPoint, 0) << "flew in through the side of the net";
    scene->DestroyBall();
    // A ball held still just left of the basket's middle part, inside the net's box.
    b2Body* still = AddBall({basket.minX() - 4, basket.midY()}, {0, 0});
    still->SetGravityScale(0);
    Frames(5);
    EXPECT_EQ(scene->m_iPoint, 0);
}

// ---- spent balls ----

TEST_F(BasketballPlayTest, AMissFallsThroughTheOpenLeftFloorAndIsRemovedBelowTheScreen) {
    b2Body* ball = AddBall({0.3f * kW, 100}, {0, -5});
    const int serial = SerialOf(ball);
    // Long enough to see the ball drop below its starting height of 100, but too short for it to
    // leave the screen.
    harness.advance(0.15);
    ASSERT_TRUE(InPlay(serial)) << "removed before leaving the screen";
    EXPECT_LT(SpriteOf(ball)->position().y, 100) << "something held it up on the left";
    harness.advance(1);
    EXPECT_FALSE(InPlay(serial));
}

TEST_F(BasketballPlayTest, ABallOnTheRightFloorStaysUntilItRollsBackRight) {
    // The hoop is on the left, so a ball rolling left may still get there. Turned to the right on
    // the same floor, it is spent.
    b2Body* ball = AddBall({0.8f * kW, 40}, {-2, 0});
    const int serial = SerialOf(ball);
    Frames(10);
    EXPECT_TRUE(InPlay(serial)) << "rolling towards the hoop is not spent";
    ball->SetLinearVelocity({3, 0});
    Frames(2);
    EXPECT_FALSE(InPlay(serial));
}

TEST_F(BasketballPlayTest, ABallAtRestOnTheHoopsSideIsRemovedOnceAsleep) {
    b2Body* ball = AddBall({0.6f * kW, 40}, {0, 0});
    const int serial = SerialOf(ball);
    // Without gravity the ball keeps still but is awake, which shows that lying still alone does
    // not remove it.
    ball->SetGravityScale(0);
    Frames(2);
    EXPECT_TRUE(InPlay(serial));
    // Forces the sleep instead of waiting for the physics to decide on it.
    ball->SetAwake(false);
    Frames(1);
    EXPECT_FALSE(InPlay(serial));
}

TEST_F(BasketballPlayTest, ANewBallComesOnlyOnceTheThrownOneHasLeftTheShooter) {
    ASSERT_NE(BallInHands(), nullptr);
    harness.swipe(Shooter(), {Shooter().x - 300, Shooter().y + 300}, 0.25);
    // The count drops with the throw, not when the next ball is supplied.
    EXPECT_EQ(scene->m_iBall, 14);
    harness.advance(1.0);
    EXPECT_EQ(scene->m_iShotState, EventLayer::kShotReady) << "no new ball in the hands";
    // The thrown ball is still in play beside the new one, so the supply waits only for the
    // shooter to be clear and not for the court to be empty.
    EXPECT_EQ(scene->m_iBallOnField, 2);
}

}  // namespace
