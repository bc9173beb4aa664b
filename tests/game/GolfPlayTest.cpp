// Golf played through its touch handlers and timers: the swing control, the golfer drag, the
// ball supply, holes and spent balls, windmills and the items that act on them, the round flow
// with points per round, ranking mode and the framework values.

#include <gtest/gtest.h>

#include <filesystem>

#include "GolfTestSupport.h"
#include "data/GolfWindmills.h"
#include "eng/Assets.h"
#include "shared/Globals.h"

namespace eventtest {
namespace {

// SetUp builds the scene before a test body runs, and a skip or a fatal failure there keeps the
// body from running, so the tests use `scene` without checking it for null.
class GolfPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!GolfFixture::HaveAssets()) GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        scene = fx.Build();
        ASSERT_NE(scene, nullptr);
    }
    // The five frames let the new ball come to rest on the tee. They run even when the supply made
    // no ball, so the result can be null and callers have to check it.
    b2Body* ReadyBall() {
        b2Body* ball = fx.BallAtTee();
        fx.harness.frames(5);
        return ball;
    }
    // Runs one frame after the move, so that checks which follow see the scene after it has
    // handled the new finger position.
    void Move(eng::Vec2 to) {
        fx.harness.touchMove(to);
        fx.harness.frame();
    }

    GolfFixture fx;
    RecordingGolf* scene = nullptr;
};

TEST_F(GolfPlayTest, TheWorldFallsWithoutContactListenerOrGoalAndTheClubWaitsHidden) {
    const b2Vec2 gravity = scene->World()->GetGravity();
    EXPECT_FLOAT_EQ(gravity.y, -30.0f);
    EXPECT_EQ(scene->m_pGoalBody, nullptr);
    ASSERT_NE(scene->m_pClubBody, nullptr);
    // A kinematic body moves by its set velocity alone. Neither the gravity of -30 nor a hit on
    // the ball can push the club off its path.
    EXPECT_EQ(scene->m_pClubBody->GetType(), b2_kinematicBody);
    EXPECT_FALSE(GolfFixture::SpriteOf(scene->m_pClubBody)->isVisible());
    EXPECT_EQ(scene->m_pCourseBody, nullptr) << "the course waits for the first round";
    fx.PlayStage();
    EXPECT_TRUE(GolfFixture::SpriteOf(scene->m_pClubBody)->isVisible());
    EXPECT_EQ(scene->m_iTime, 50);
    EXPECT_EQ(scene->m_iBall, 10);
    b2Body* ball = ReadyBall();
    ASSERT_NE(ball, nullptr);
    EXPECT_FLOAT_EQ(ball->GetGravityScale(), 1);
    for (b2Fixture* f = ball->GetFixtureList(); f; f = f->GetNext()) {
        EXPECT_EQ(f->GetUserData().pointer, 0u) << "golf fixtures carry no tags";
        EXPECT_FLOAT_EQ(f->GetDensity(), 10);
    }
}

struct SwingCase {
    const char* what;
    float left;  // points the finger goes left (negative: right)
    bool moveFirst;
    bool swings;
    // Expected once the lift has been handled. The swing that starts during the move ends at 2,
    // while a lifted swing leaves 1, the same value as a refused flick.
    int shotStateAfter;
};

// On the 1280 point window a lifted flick needs more than 1280/20 = 64 points and a moving one
// more than 1280/3 = 426.67. So 64 is refused, 70 swings on the lift and 440 swings before it.
TEST_F(GolfPlayTest, OnlyALeftwardFlickSwingsAndEachSwingCostsABall) {
    fx.PlayStage();
    const SwingCase cases[] = {
        {"to the right", -200, false, false, 1},
        {"exactly a twentieth", 64, false, false, 1},
        {"just past a twentieth, lifted", 70, false, true, 1},
        {"past a third while moving", 440, true, true, 2},
    };
    for (const SwingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left the club turning. Starting from rest makes a non-zero
        // angle proof of this case's own swing, and the supply makes no ball until the club has
        // stopped.
        fx.UntilClubRests();
        scene->DestroyBall();
        ASSERT_NE(ReadyBall(), nullptr);
        const int balls = scene->m_iBall;
        const eng::Vec2 from = fx.ArmPoint();
        fx.harness.touchDown(from);
        fx.harness.frames(3);
        EXPECT_TRUE(scene->m_bTouchBall);
        if (c.moveFirst) {
            // Subtracting `left` turns a positive value into a smaller x. With -200 the finger
            // ends 200 points to the right of where it started.
            Move({from.x - c.left, from.y});
            EXPECT_EQ(scene->m_iBall, balls - 1) << "swung while the finger still moves";
            EXPECT_FALSE(scene->m_bTouchBall);
        }
        // In the case that has already swung, this lift is also more than 64 points from the
        // start. The count below must still be down by one, not two, because the swing has cleared
        // m_bTouchBall.
        fx.harness.touchUp({from.x - c.left, from.y});
        fx.harness.frame();
        EXPECT_EQ(scene->m_iBall, c.swings ? balls - 1 : balls);
        EXPECT_EQ(scene->m_pClubBody->GetAngle() != 0, c.swings);
        EXPECT_EQ(scene->m_iShotState, c.shotStateAfter);
    }
}

TEST_F(GolfPlayTest, AfterALiftedSwingTheClubSwingsAgainAtOnce) {
    fx.PlayStage();
    ASSERT_NE(ReadyBall(), nullptr);
    // There is no wait for the club between the two flicks. Both have to count, taking the supply
    // from 10 to 8, which a swing that blocked the next touch would not allow.
    fx.Flick(100, 0.05);
    fx.Flick(100, 0.05);
    EXPECT_EQ(scene->m_iBall, 8);
}

TEST_F(GolfPlayTest, ATouchLiftedWithoutASwingLeavesItsTimeForTheNextFlick) {
    fx.PlayStage();
    ASSERT_NE(ReadyBall(), nullptr);
    const eng::Vec2 from = fx.ArmPoint();
    // The finger stays where it landed, so the lift has no leftward travel to swing with. The ball
    // count stays at 10, but the half second is kept in m_fTouchTime.
    fx.harness.hold(from, 0.5);
    EXPECT_EQ(scene->m_iBall, 10);
    EXPECT_GT(scene->m_fTouchTime, 0.45f);
    fx.Flick(100, 0.05);
    // 0.5 s more in the flick's time: about a tenth of the speed of a flick of its own.
    EXPECT_GT(scene->m_vKick.x, -0.5f);
    EXPECT_LT(scene->m_vKick.x, 0);
    // A swing uses the collected time up. Without this reset every later flick would come out
    // slower than the last.
    EXPECT_EQ(scene->m_fTouchTime, 0);
}

TEST_F(GolfPlayTest, DraggingTheGolfersUpperHalfMovesHimNearHomeWithTheClub) {
    fx.PlayStage();
    const eng::Vec2 home = scene->m_ptGolferHome;
    const eng::Rect box = scene->m_Shooter->boundingBox();
    // The y axis points up, so maxY is the top of the golfer's box and this point lies 10 points
    // below his upper edge.
    const eng::Vec2 grab{box.midX(), box.maxY() - 10};
    fx.harness.touchDown(grab);
    fx.harness.frame();
    EXPECT_TRUE(scene->m_bTouchGolfer);
    EXPECT_FALSE(scene->m_bTouchBall);
    // The finger goes 300 points left and up, but the golfer follows only as far as his limits
    // around home, 15 points sideways and 25 upwards.
    Move({grab.x - 300, grab.y + 300});
    EXPECT_FLOAT_EQ(scene->m_Shooter->position().x, home.x - 15);
    EXPECT_FLOAT_EQ(scene->m_Shooter->position().y, home.y + 25);
    EXPECT_EQ(scene->m_iBall, 10) << "a drag is no swing";
    const eng::Vec2 at = scene->m_Shooter->position();
    const eng::Size size = scene->m_Shooter->contentSize();
    // Box2D positions are in metres at 32 points each. The club sits 12% of the golfer's width to
    // the right of his centre and has to keep that offset while he is dragged.
    EXPECT_NEAR(scene->m_pClubBody->GetPosition().x * 32, at.x + size.width * 0.12f, 0.01f);
    // No ball is made while the golfer is held.
    scene->m_iShotState = 3;
    // The tick is called directly, in the state that stands for no ball at the golfer, so the held
    // golfer is what keeps the supply from making one.
    scene->gameballCreatetick(0.5f);
    EXPECT_TRUE(scene->m_BallMap.empty());
    fx.harness.touchUp({grab.x - 300, grab.y + 300});
    fx.harness.frame();
    EXPECT_FALSE(scene->m_bTouchGolfer);

    // A grab lifted while a box owned the screen lets go at the next touch.
    fx.harness.touchDown(grab);
    fx.harness.frame();
    ASSERT_TRUE(scene->m_bTouchGolfer);
    // While this box is open the scene does not get the lift that follows, so m_bTouchGolfer is
    // still set when the box closes.
    scene->m_PauseBox->TesaBoxOpen(nullptr);  // the window lost focus mid-drag
    fx.harness.touchUp(grab);
    fx.harness.frame();
    scene->m_PauseBox->TesaBoxClose();
    // Landing on the arm point lets a single touch show both results: the stale drag is dropped
    // and the same touch arms the club.
    fx.harness.touchDown(fx.ArmPoint());
    fx.harness.frame();
    EXPECT_FALSE(scene->m_bTouchGolfer);
    EXPECT_TRUE(scene->m_bTouchBall);
}

TEST_F(GolfPlayTest, NoBallIsMadeWhileTheClubStillTurns) {
    fx.PlayStage();
    ASSERT_NE(ReadyBall(), nullptr);
    fx.Flick(100, 0.05);
    ASSERT_NE(scene->m_pClubBody->GetAngle(), 0);
    // With the old ball gone and the state set to 3, the turning club is the one thing left to
    // hold the supply back. The same call after the club has stopped makes a ball.
    scene->DestroyBall();
    scene->m_iShotState = 3;
    scene->gameballCreatetick(0.5f);
    EXPECT_TRUE(scene->m_BallMap.empty());
    fx.UntilClubRests();
    // The comparison is exact on purpose: at rest the angle is set back to 0, not merely close to
    // it.
    EXPECT_EQ(scene->m_pClubBody->GetAngle(), 0);
    scene->gameballCreatetick(0.5f);
    EXPECT_EQ(scene->m_BallMap.size(), 1u);
}

TEST_F(GolfPlayTest, EveryFifthBallAndTheNextFiveAfterTheBonusItemAreBonusBalls) {
    fx.PlayStage();
    std::vector<int> kinds;
    // A failed ASSERT inside the lambda leaves the lambda, not the test. The list of kinds then
    // comes out short and the comparison after the call fails as well.
    auto supply = [&](int count) {
        for (int i = 0; i < count; ++i) {
            scene->DestroyBall();
            // Sets the serial to the number of the ball about to be made, so the first six calls
            // run through 1 to 6 and the bonus kind 2 falls on number 5.
            scene->m_iBallSerial = int(kinds.size()) + 1;
            b2Body* ball = fx.BallAtTee();
            ASSERT_NE(ball, nullptr);
            kinds.push_back(scene->m_BallMap[ball].kind);
        }
    };
    supply(6);
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 1, 1, 2, 1}));
    // The next six balls carry serials 7 to 12. Numbers 7 to 11 use up the five bonus balls,
    // including number 10, which would have been one anyway, so number 12 is plain again.
    scene->m_iBonusBall = 5;
    supply(6);
    EXPECT_EQ(std::vector<int>(kinds.begin() + 6, kinds.end()),
              (std::vector<int>{2, 2, 2, 2, 2, 1}));
}

TEST_F(GolfPlayTest, HolesScoreByKindAndSpentBallsGoWithoutScoring) {
    fx.PlayStage();
    const float w = 1280;
    // Bypasses the supply, so the serial and the number of balls on the field have to be raised by
    // hand. Removing a ball lowers the field count, and without this it would end below the real
    // number.
    auto place = [&](int kind, eng::Vec2 at, b2Vec2 v) {
        auto texture = eng::TextureCache::shared().load(
            kind == GOLF_BONUS_BALL ? "Image/Golf/golfball-1.png" : "Image/Golf/golfball.png");
        b2Body* body = scene->addNewSpriteAtPosition(at, texture, kind, 10, 0.7f, 0.3f, false);
        body->SetLinearVelocity(v);
        ++scene->m_iBallSerial;
        ++scene->m_iBallOnField;
        return body;
    };
    // Both x values, 281.6 and 294.4, are left of 0.3 w = 384, and a height of 20 points is under
    // 1 m = 32 points, so these two balls count as holed.
    place(GOLF_BALL, {0.22f * w, 20}, {0, -1});
    place(GOLF_BONUS_BALL, {0.23f * w, 20}, {0, -1});
    place(GOLF_BALL, {-5, 400}, {-3, 0});          // off the left edge, high
    place(GOLF_BALL, {0.6f * w, 400}, {2, 0});     // flying right over the fairway: stays
    // x = 1152 is right of 0.82 w = 1049.6 and the speed points right, which makes the ball spent.
    // The ball before it also moves right, but at x = 768 it is still on the fairway.
    place(GOLF_BALL, {0.9f * w, 400}, {0.5f, 0});  // rolling back past the tee
    scene->m_iPoint = 0;
    scene->m_iEarnCoin = 0;
    // One frame judges all five balls. The plain hole gives 1 point and the bonus hole 2; four
    // balls are removed and one stays on the field.
    fx.harness.frame();
    EXPECT_EQ(scene->m_iPoint, 3);
    EXPECT_EQ(scene->m_iEarnCoin, 4);
    EXPECT_EQ(scene->m_BallMap.size(), 1u);
    EXPECT_EQ(scene->m_iBallOnField, 1);
    EXPECT_TRUE(scene->m_GoalSprite->isVisible());
    EXPECT_EQ(scene->m_iShotState, 3) << "no ball at the golfer";
}

TEST_F(GolfPlayTest, ABallAtRestOnTheFairwayIsRemovedOnceItSleeps) {
    fx.PlayStage();
    auto texture = eng::TextureCache::shared().load("Image/Golf/golfball.png");
    // The ball starts without speed at x = 700, left of 0.82 w = 1049.6. Nothing but falling
    // asleep can make it spent there, and Box2D puts a body to sleep after it has lain still for a
    // while.
    b2Body* ball =
        scene->addNewSpriteAtPosition({700, 155}, texture, GOLF_BALL, 10, 0.7f, 0.3f, false);
    ++scene->m_iBallOnField;
    fx.harness.frames(10);
    EXPECT_EQ(scene->m_BallMap.count(ball), 1u);
    fx.harness.advance(1.0);
    EXPECT_EQ(scene->m_BallMap.count(ball), 0u) << "asleep left of the tee";
}

TEST_F(GolfPlayTest, PointsStartAgainEveryRoundAndTheClearBonusIsPaid) {
    fx.PlayStage();
    scene->m_iPoint = 6;
    // The round ends early when the supply is empty and no ball is left in play, so both are
    // cleared before the tick.
    scene->m_iBall = 0;
    scene->DestroyBall();
    scene->gametimetick(1);  // no ball left: the round ends early and is cleared
    EXPECT_EQ(scene->m_iRound, 2);
    EXPECT_EQ(scene->m_iEarnCoin, 5);
    // The points are dropped at the change of round while the coins are kept: the 6 points do not
    // carry over, but the 5 coins paid for clearing do.
    EXPECT_EQ(scene->m_iPoint, 0);
    EXPECT_EQ(scene->m_iBall, 10);
    EXPECT_EQ(scene->m_iTime, 50);
    EXPECT_EQ(scene->m_iCourse, 2);
    EXPECT_TRUE(scene->m_RoundBox->TesaBoxIsOpen());
    EXPECT_EQ(scene->m_RoundBox->GetText(), "Score more than 5");
}

TEST_F(GolfPlayTest, ABoughtContinueResumesWithItsPointsOnceThenRoundsStartFromNothing) {
    // Both values must be set before play starts, because the start takes the round and the points
    // from them.
    scene->m_iContinueRound = 12;
    scene->m_iContinuePoint = 4;
    fx.PlayStage();
    EXPECT_EQ(scene->m_iRound, 12);
    EXPECT_EQ(scene->m_iPoint, 4);
    // The saved points are cleared as they are handed over. If they stayed, round 13 below would
    // start with 4 points instead of 0.
    EXPECT_EQ(scene->m_iContinuePoint, 0);
    scene->m_iPoint = 7;
    scene->m_iBall = 0;
    scene->DestroyBall();
    scene->gametimetick(1);
    EXPECT_EQ(scene->m_iRound, 13);
    EXPECT_EQ(scene->m_iPoint, 0);
}

struct MillCase {
    int round;
    std::size_t mills;
    // Expected angular velocities in radians per second; opposite signs turn the two mills in
    // opposite directions. A value for a mill the round does not have is left at 0 and not
    // compared.
    float first, second;
};

TEST_F(GolfPlayTest, WindmillsTurnFromRoundTenAndThePauseItemStopsThem) {
    const MillCase cases[] = {
        {9, 0, 0, 0},         {10, 1, 0.7f, 0},     {13, 1, 1.0f, 0},
        {14, 2, 0.5f, -0.8f}, {15, 2, 0.5f, -0.8f},
    };
    for (const MillCase& c : cases) {
        SCOPED_TRACE(c.round);
        fx.PlayStage(c.round);
        ASSERT_EQ(scene->m_Defenders.size(), c.mills);
        EXPECT_EQ(scene->m_WindmillStand[0]->isVisible(), c.mills > 0);
        EXPECT_EQ(scene->m_WindmillStand[1]->isVisible(), c.mills > 1);
        // The mills get their speed in a frame step, so the velocities are read after one has run.
        fx.harness.frame();
        if (c.mills > 0) {
            EXPECT_FLOAT_EQ(scene->m_Defenders.front()->GetAngularVelocity(), c.first);
        }
        if (c.mills > 1) {
            EXPECT_FLOAT_EQ(scene->m_Defenders.back()->GetAngularVelocity(), c.second);
        }
        // Ends the game so that the next case can start its own round. A game over may open the
        // continue card, which would otherwise lie over the next start.
        scene->GameOver(1);
        EXPECT_FALSE(scene->m_WindmillStand[0]->isVisible());
        if (scene->m_ContinueCard && scene->m_ContinueCard->BoxIsOpen())
            scene->m_ContinueCard->BoxClose();
    }
}

TEST_F(GolfPlayTest, PauseAndClearRefuseWithoutWindmillsAndActOnThem) {
    fx.PlayStage(1);
    EXPECT_FALSE(scene->ApplyItem(3));
    EXPECT_EQ(scene->m_MsgLabel->string(), "No target to pause");
    EXPECT_FALSE(scene->ApplyItem(5));
    EXPECT_EQ(scene->m_MsgLabel->string(), "No obstacle");

    scene->GameOver(1);
    if (scene->m_ContinueCard && scene->m_ContinueCard->BoxIsOpen())
        scene->m_ContinueCard->BoxClose();
    fx.PlayStage(10);
    fx.harness.frame();
    b2Body* mill = scene->m_Defenders.front();
    ASSERT_TRUE(scene->ApplyItem(3));
    EXPECT_EQ(mill->GetAngularVelocity(), 0);
    EXPECT_FLOAT_EQ(scene->m_fPauseTime, 5);
    fx.harness.frames(30);
    EXPECT_EQ(mill->GetAngularVelocity(), 0) << "stays still while the pause runs";
    // The first pause has already stopped the one mill, so a second would have nothing to act on.
    // It is refused although the round does have a windmill.
    EXPECT_FALSE(scene->ApplyItem(3)) << "nothing turns any more";
    EXPECT_EQ(scene->m_MsgLabel->string(), "No target to pause");

    const float x = mill->GetPosition().x;
    ASSERT_TRUE(scene->ApplyItem(5));
    // The clear item takes the mill out of play by moving it 100 m to the right, which is 3200
    // points and far beyond the 1280 point window. The body is kept, so it can be put back.
    EXPECT_FLOAT_EQ(mill->GetPosition().x, x + 100);
    // Both effects last five seconds and the pause began 30 frames earlier, so 5.1 seconds outlast
    // the two of them.
    fx.harness.advance(5.1);
    EXPECT_FLOAT_EQ(mill->GetPosition().x, x);
    EXPECT_NE(mill->GetAngularVelocity(), 0) << "turns again once the pause ran out";
}

struct LanguageCase {
    int nation;
    const char* pauseCard;
    const char* noPause;
    const char* noClear;
};

// The pause card on the pre-game menu says what it does in golf, and the refusals of the two
// windmill items read in the player's language.
TEST_F(GolfPlayTest, ThePauseCardAndTheWindmillRefusalsSpeakGolfInBothLanguages) {
    const LanguageCase cases[] = {
        {2, "Stop defender \n for 5 sec\n  Price : ", "No target to pause", "No obstacle"},
        {1, "장애물 5초간\n 일시정지\n  가격 : ", "일시정지 대상 없음",
         "제거할 장애물이 없습니다."},
    };
    // Item kinds count from 1 and the card arrays from 0, hence the subtraction here and in the
    // checks below.
    const eng::Vec2 pixel = scene->m_MenuItemCard[ITEM_PAUSE - 1]->GetItemSprite()->position();
    // The menu's backdrop is drawn at the window's own size here (1280 x 720).
    const float panel = scene->m_MenuBack->contentSize().width;
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.nation);
        g_NationCode = c.nation;
        // Emptied so that text left over from another language cannot pass for the answer to this
        // tap.
        scene->m_ItemDescLabel->setString("");
        // The card's position counts from the backdrop's left edge. The backdrop is centred on x =
        // 640, so its edge lies at 640 - panel / 2, and a panel 1000 wide would add 140.
        fx.harness.tap({pixel.x + (640 - panel / 2), pixel.y});
        ASSERT_EQ(scene->m_iSelectItem, ITEM_PAUSE - 1);
        // rfind with position 0 matches at the very start or not at all, so this tests the
        // beginning of the text and leaves the price after it open.
        EXPECT_EQ(scene->m_ItemDescLabel->string().rfind(c.pauseCard, 0), 0u)
            << "[" << scene->m_ItemDescLabel->string() << "]";
    }
    fx.PlayStage(1);
    // The language changes in the middle of one round, so the message has to be chosen when the
    // item is refused and not when the round starts.
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.nation);
        g_NationCode = c.nation;
        EXPECT_FALSE(scene->ApplyItem(ITEM_PAUSE));
        EXPECT_EQ(scene->m_MsgLabel->string(), c.noPause);
        EXPECT_FALSE(scene->ApplyItem(ITEM_CLEAR));
        EXPECT_EQ(scene->m_MsgLabel->string(), c.noClear);
    }
}

struct ItemCase {
    int round;  // 1 has no windmills, 10 has one
    int kind;
    bool used;
    const char* message;  // "" = the message label stays hidden
};

// A tap on an in-play card, as a finger makes it: the item acts on golf, or it is refused with
// its message and the card keeps its count.
TEST_F(GolfPlayTest, EachItemCardActsOnGolfOrIsRefusedKeepingItsCount) {
    const ItemCase cases[] = {
        {1, ITEM_ADD_TIME, true, ""},
        {1, ITEM_ADD_BALL, true, ""},
        {1, ITEM_PAUSE, false, "No target to pause"},
        {1, ITEM_BONUS_BALL, true, "Bouns Ball : 5"},
        {1, ITEM_CLEAR, false, "No obstacle"},
        // The message step counts the five seconds down from the frame of the tap on.
        {10, ITEM_PAUSE, true, "PAUSE : 4"},
        {10, ITEM_CLEAR, true, "Clear : 4"},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE("round " + std::to_string(c.round) + " item " + std::to_string(c.kind));
        const std::size_t slot = std::size_t(c.kind - 1);
        // Starting at 2 keeps the results apart: a used item leaves 1 and a refused one leaves 2.
        g_Itemcount[slot] = 2;
        fx.PlayStage(c.round);
        fx.harness.frame();  // the windmills turn
        // Read just before the tap, so the differences below come from the item and not from the
        // start of the round.
        const int time = scene->m_iTime, balls = scene->m_iBall;
        ASSERT_NE(scene->m_PlayItemCard[slot], nullptr);
        const eng::Vec2 card = scene->m_PlayItemCard[slot]->GetItemSprite()->position();
        fx.harness.touchDown(card);
        fx.harness.frame();
        fx.harness.touchUp(card);
        fx.harness.frame();
        EXPECT_EQ(g_Itemcount[slot], c.used ? 1 : 2);
        EXPECT_EQ(scene->m_iUseItem, c.used ? 1 : 0);
        EXPECT_EQ(scene->m_iTime, time + (c.kind == ITEM_ADD_TIME ? 5 : 0));
        EXPECT_EQ(scene->m_iBall, balls + (c.kind == ITEM_ADD_BALL ? 3 : 0));
        EXPECT_EQ(scene->m_iBonusBall, c.kind == ITEM_BONUS_BALL ? 5 : 0);
        EXPECT_EQ(scene->m_MsgLabel->isVisible(), *c.message != 0);
        if (*c.message) {
            EXPECT_EQ(scene->m_MsgLabel->string(), c.message);
        }
        EXPECT_FALSE(scene->m_bTouchBall) << "a tap on a card arms no club";
        scene->GameOver(1);
        if (scene->m_ContinueCard && scene->m_ContinueCard->BoxIsOpen())
            scene->m_ContinueCard->BoxClose();
        // The counts are global and outlive the round, so the slot is emptied before the next
        // case.
        g_Itemcount[slot] = 0;
    }
}

// Each game starts its own item box draw: a ranking game after a stage game shows no box from
// the value the stage round drew.
TEST_F(GolfPlayTest, ARankingGameKeepsNoItemBoxTimeFromTheStageGameBefore) {
    fx.PlayStage(1);
    // Leaves a box due at about 48 seconds on the clock. The ranking clock counts down from 60 and
    // would pass that value after some 12 seconds if the old draw were kept.
    scene->m_iItemboxTime = scene->m_iTime - 2;  // the stage round's box was still to come
    scene->GameOver(1);
    if (scene->m_ContinueCard && scene->m_ContinueCard->BoxIsOpen())
        scene->m_ContinueCard->BoxClose();
    fx.PlayRanking();
    if (scene->m_NoticeBox->TesaBoxIsOpen()) scene->m_NoticeBox->TesaBoxClose();
    ASSERT_TRUE(scene->m_bPlaying);
    EXPECT_EQ(scene->m_iItemboxTime, -1);
    // Long enough to pass the stale value, yet short of the 60 seconds after which the ranking
    // game would end.
    fx.harness.advance(58);
    EXPECT_FALSE(scene->m_Itembox->isVisible());
    EXPECT_FALSE(scene->m_bItembox);
}

TEST_F(GolfPlayTest, RankingPlaysOneRandomCourseWithoutWindmillsAndIsLockedUntilRoundSix) {
    // Slot 3 holds golf's values in the shared arrays. Round 5 is still refused and round 6 is the
    // first to be let in.
    g_GameRound[3] = 5;
    fx.harness.press("Button/rankingmode.png");
    EXPECT_FALSE(scene->m_bPlaying);
    EXPECT_TRUE(scene->m_NoticeBox->TesaBoxIsOpen());
    scene->m_NoticeBox->TesaBoxClose();
    g_GameRound[3] = 6;
    ASSERT_TRUE(fx.harness.press("Button/rankingmode.png"));
    fx.harness.frames(2);
    // With no server the item upload fails and says so; the player closes that box.
    if (scene->m_NoticeBox->TesaBoxIsOpen()) scene->m_NoticeBox->TesaBoxClose();
    EXPECT_TRUE(scene->m_bPlaying);
    EXPECT_EQ(scene->m_iRound, 100);
    EXPECT_EQ(scene->m_iTime, 60);
    EXPECT_EQ(scene->m_iBall, 1000);
    EXPECT_GE(scene->m_iCourse, 1);
    EXPECT_LE(scene->m_iCourse, 10);
    EXPECT_TRUE(scene->m_Defenders.empty());
    EXPECT_FALSE(scene->m_RoundBox->TesaBoxIsOpen());

    auto texture = eng::TextureCache::shared().load("Image/Golf/golfball.png");
    // x = 100 is left of 0.3 w and a height of 20 points is below 1 m, so the next frame judges
    // this ball as holed.
    scene->addNewSpriteAtPosition({100, 20}, texture, GOLF_BALL, 10, 0.7f, 0.3f, false);
    ++scene->m_iBallOnField;
    fx.harness.frame();
    EXPECT_EQ(scene->m_iPoint, 1);
    EXPECT_EQ(scene->m_iEarnCoin, 0) << "ranking holes pay no coins";

    // Runs past the 60 second clock. With 1000 balls in the supply it is the time that ends the
    // game, and it must do so exactly once.
    fx.harness.advance(61.5);
    ASSERT_EQ(scene->gameOvers, (std::vector<int>{1}));
    EXPECT_EQ(g_GamePoint[3], 1);
    EXPECT_FALSE(scene->m_Shooter->isVisible());
    EXPECT_FALSE(scene->m_GroundOverlay->isVisible());
    EXPECT_FALSE(scene->m_FlagSprite->isVisible());
    EXPECT_FALSE(GolfFixture::SpriteOf(scene->m_pClubBody)->isVisible());
}

// The asset tree of `from` as symbolic links under `to`, without the file `left`.
void MirrorWithout(const std::filesystem::path& from, const std::filesystem::path& to,
                   const std::filesystem::path& left) {
    namespace fs = std::filesystem;
    // The iterator visits a directory before its contents, so the target folder exists by the time
    // the links inside it are made.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        const fs::path relative = fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(to / relative);
        } else if (relative != left) {
            // A relative link target would be looked up from the link's own folder, so `from` has
            // to be an absolute path.
            fs::create_symlink(entry.path(), to / relative);
        }
    }
}

// Golf cannot play without its club: a tree lacking the club's shape list or its picture fails
// the build, as a missing required picture does, instead of a game whose clock never runs.
TEST(GolfBuild, FailsWithoutItsClubsShapeListOrPicture) {
    // A plain TEST, because the fixture class asserts that Build succeeds and here it has to fail.
    // That also means the asset check must be repeated.
    if (!GolfFixture::HaveAssets()) GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
    namespace fs = std::filesystem;
    for (const char* left : {"Image/Golf/golf.plist", "Image/Golf/720/golfclub.png"}) {
        SCOPED_TRACE(left);
        const fs::path tree = fs::path(::testing::TempDir()) / "golf-without-club";
        // Clears what an interrupted run may have left, since creating a link over an existing one
        // fails. remove_all deletes the links themselves and does not follow them into the real
        // assets.
        fs::remove_all(tree);
        MirrorWithout(TW_ASSET_DIR, tree, left);
        GolfFixture fx;
        // The root has to point at the incomplete tree before Build loads anything from it.
        eng::assets::setRoot(tree.string());
        EXPECT_EQ(fx.Build(), nullptr);
        fs::remove_all(tree);
    }
}

}  // namespace
}  // namespace eventtest
