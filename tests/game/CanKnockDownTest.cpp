// The can knock-down played in a headless director: its build and bodies, the ball supply, grab
// and throw, the target watch, the hopping rounds, the round end, ranking mode, the in-play
// items and the contact sounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CanKnockDownTestSupport.h"
#include "GameBaseballValues.h"
#include "GameItem.h"
#include "data/BaseballLayouts.h"
#include "eng/Assets.h"
#include "eng/Log.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace {

using eventtest::CanKnockDownFixture;

// Plays the event through its own scene and a real physics world, then looks at the scene's
// fields, bodies, labels, log and sounds. A test usually starts a game, swaps in the layout it
// needs, places bodies by hand and then runs one step directly: EventPlayStep for the target watch
// and hopping, gametimetick for the once-a-second clock and round check, gameballCreatetick for
// the ball supply. Calling a step directly keeps the rest of the frame out of the result. Tests
// about touches or elapsed time go through the harness instead. Layouts are swapped by destroying
// the old targets, setting m_iRound and creating the new ones.
class CanKnockDownTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!eventtest::HaveGeneratedAssets()) GTEST_SKIP() << "no generated assets";
        f = std::make_unique<CanKnockDownFixture>();
        ASSERT_NE(f->Build(), nullptr);
        s = f->scene;
    }
    // Moves a body (and its sprite) to `at`, points, and leaves it resting there.
    void Put(b2Body* body, eng::Vec2 at, bool awake = false) {
        // The body is placed in metres and its sprite in points, so both agree before the next
        // step reads either. The awake flag is set last so that it is the final word on whether
        // the body counts as resting.
        body->SetTransform({at.x / PTM_RATIO, at.y / PTM_RATIO}, 0);
        body->SetLinearVelocity({0, 0});
        body->SetAwake(awake);
        CanKnockDownFixture::SpriteOf(body)->setPosition(at);
    }
    std::unique_ptr<CanKnockDownFixture> f;
    // Owned by f; it is valid as long as the fixture is.
    eventtest::RecordingBaseball* s = nullptr;
};

// Kept apart from CanKnockDownTest because each case builds its own fixture for its screen size.
class CanKnockDownBuildTest : public ::testing::TestWithParam<eng::Size> {};

TEST_P(CanKnockDownBuildTest, BuildsAndPlaysEveryLayoutWithNothingMissing) {
    if (!eventtest::HaveGeneratedAssets()) GTEST_SKIP() << "no generated assets";
    CanKnockDownFixture fixture(GetParam());
    ASSERT_NE(fixture.Build(), nullptr);
    fixture.PlayStage();
    // The layouts are piled up without destroying any, since only their pictures matter here:
    // whatever could not be loaded is listed by missing() at the end.
    for (int round = 1; round <= 15; ++round) fixture.scene->CreateTarget(round);
    fixture.scene->CreateTarget(100);
    fixture.harness.advance(1.0);
    EXPECT_EQ(eng::assets::missing(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, CanKnockDownBuildTest,
                         ::testing::Values(eng::Size{800, 480}, eng::Size{1280, 720},
                                           eng::Size{1920, 1080}, eng::Size{2340, 1080}));

TEST_F(CanKnockDownTest, ValuesTableHoldsTheEventsOwnValues) {
    const EventValues& v = BaseballValues();
    EXPECT_EQ(v.eventCode, 2);
    // Compared by address, so the scene is known to read this very table and not a copy of it.
    EXPECT_EQ(v.roundBalls, &BaseballRound);
    EXPECT_EQ(v.roundClearCoins(6, 2), BaseballRoundClearCoins(6, 2));
    EXPECT_EQ(v.coinsNormal, 2);
    // Entry n - 1 holds the balls of round n: 6 for round 1 and 7 for round 2.
    EXPECT_EQ(BaseballRound, (RoundTable{6, 7, 3, 4, 4, 2, 5, 3, 3, 7, 2, 5, 3, 5, 2}));
    EXPECT_EQ(v.howToBoxType, 6);
    EXPECT_TRUE(v.gravityTimesScale);
    EXPECT_EQ(v.gravity, b2Vec2(0, -10));
    EXPECT_EQ(v.stageSeconds, 30);
    EXPECT_EQ(v.rankingSeconds, 60);
    EXPECT_EQ(v.rankingRound, 100);
    EXPECT_EQ(v.rankingBalls, 1000);
    EXPECT_EQ(v.rankingUnlockRound, 5);
    EXPECT_EQ(v.itemboxTimeRange, 40);
    // Kinds 4 and 5 are the two that this event does not offer during play.
    for (int kind = 1; kind <= 6; ++kind)
        EXPECT_EQ(OffersInPlay(v, kind), kind != 4 && kind != 5) << kind;
    EXPECT_STREQ(GameroundObject[0], "Drop cans");
    EXPECT_STREQ(GameroundObject[2], "Don't drop boxes \n and Drop cans");
    EXPECT_STREQ(GameroundObjectkr[14], "캔을 맞추어 \n 떨어뜨리세요");
    EXPECT_EQ(s->m_pWorld->GetGravity(), b2Vec2(0, -10));  // scale 1 here
}

TEST_F(CanKnockDownTest, TargetsAreMadeWithTheirKindsTagsAndMaterials) {
    // Layout 14 is used because its last target has all four bodies: a can on two boxes on a rack.
    s->CreateTarget(14);
    ASSERT_EQ(s->m_Targets.size(), 3u);
    const targetbody& t = s->m_Targets.back();
    ASSERT_TRUE(t.pCan && t.pRack && t.pBox && t.pTopBox);
    EXPECT_EQ(t.iState, TARGET_CAN);
    // The last-made handles follow the newest target, which is why back() is compared with them.
    EXPECT_EQ(s->m_pLastCan, t.pCan);
    EXPECT_EQ(s->m_pLastTopBox, t.pTopBox);
    EXPECT_EQ(t.pRack->GetType(), b2_staticBody);
    EXPECT_EQ(eventtest::RecordingBaseball::FixtureTag(t.pRack->GetFixtureList()), 0);
    EXPECT_EQ(eventtest::RecordingBaseball::FixtureTag(t.pCan->GetFixtureList()), cantag::CAN);
    EXPECT_EQ(eventtest::RecordingBaseball::FixtureTag(t.pBox->GetFixtureList()), cantag::BOX);
    EXPECT_EQ(eventtest::RecordingBaseball::FixtureTag(t.pTopBox->GetFixtureList()), cantag::BOX);
    for (b2Body* body : {t.pCan, t.pRack, t.pBox, t.pTopBox}) {
        const b2Fixture* fx = body->GetFixtureList();
        // One fixture to a body, so the tag and material read from the first one hold for the
        // whole body.
        EXPECT_EQ(fx->GetNext(), nullptr);
        EXPECT_FLOAT_EQ(fx->GetDensity(), 1);
        EXPECT_FLOAT_EQ(fx->GetFriction(), 0.1f);
        EXPECT_FLOAT_EQ(fx->GetRestitution(), 0.3f);
    }
    // The crate is 80 % of its picture's height; cans and racks are their whole picture.
    auto height = [](b2Body* body) {
        const auto* box = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
        float low = box->m_vertices[0].y, high = low;
        for (int i = 1; i < box->m_count; ++i) {
            low = std::min(low, box->m_vertices[i].y);
            high = std::max(high, box->m_vertices[i].y);
        }
        return (high - low) * PTM_RATIO;
    };
    auto picture = [](b2Body* body) {
        return CanKnockDownFixture::SpriteOf(body)->contentSize().height;
    };
    EXPECT_NEAR(height(t.pBox), 0.8f * picture(t.pBox), 0.05f);
    EXPECT_NEAR(height(t.pCan), picture(t.pCan), 0.05f);
    EXPECT_NEAR(height(t.pRack), picture(t.pRack), 0.05f);

    s->DestroyTarget();
    EXPECT_TRUE(s->m_Targets.empty());
    EXPECT_EQ(s->m_pLastCan, nullptr);
    EXPECT_EQ(s->m_pLastBox, nullptr);
    EXPECT_EQ(s->m_pLastRack, nullptr);
    EXPECT_NE(s->m_pLastTopBox, nullptr) << "the top box handle is cleared by a new game only";
    // Counts what is left in the world itself, because an empty target list would not reveal a
    // body that was never destroyed.
    int bodies = 0;
    for (b2Body* b = s->m_pWorld->GetBodyList(); b; b = b->GetNext()) ++bodies;
    EXPECT_EQ(bodies, 1) << "only the ground is left";
}

// Follows m_iShotState through the supply: 0 becomes 1 on the first tick without a ball, the sweep
// turns 1 into 3 when the cat's hand is empty, and the next tick makes the ball and sets 1 again.
TEST_F(CanKnockDownTest, FirstBallComesOnTheSecondSupplyTickAndHangsInTheCatsHand) {
    s->StartGame(MODE_STAGE);
    s->m_RoundBox->TesaBoxClose();
    f->harness.advance(1.05);  // the round picture has run: play
    ASSERT_TRUE(s->m_bPlaying);
    // Set by hand so the sequence starts from a known state, whatever the supply did while time
    // was advanced.
    s->m_iShotState = 0;
    s->gameballCreatetick(0.5f);
    EXPECT_EQ(s->m_iShotState, 1);
    EXPECT_TRUE(s->m_BallMap.empty());
    s->EventPlayStep(1.0f / 60);  // the sweep sees no ball at the cat
    EXPECT_EQ(s->m_iShotState, 3);
    s->gameballCreatetick(0.5f);
    ASSERT_EQ(s->m_BallMap.size(), 1u);
    b2Body* ball = s->m_BallMap.begin()->first;
    EXPECT_EQ(s->m_iShotState, 1);
    EXPECT_EQ(s->m_iBallOnField, 1);
    // With no gravity the ball hangs where it was made; the throw gives it back its weight.
    EXPECT_FLOAT_EQ(ball->GetGravityScale(), 0);
    EXPECT_FLOAT_EQ(ball->GetFixtureList()->GetDensity(), 5);
    EXPECT_EQ(ball->GetFixtureList()->GetType(), b2Shape::e_circle);
    EXPECT_EQ(CanKnockDownFixture::SpriteOf(ball)->position(), f->Cat());
    // A whole second passes, long enough for the half-second supply to come round again.
    f->harness.advance(1.0);
    EXPECT_EQ(CanKnockDownFixture::SpriteOf(ball)->position(), f->Cat()) << "it must not fall";
    EXPECT_EQ(s->m_BallMap.size(), 1u) << "a ball is at the cat: no second one";
}

TEST_F(CanKnockDownTest, SwipeFromTheCatThrowsLeftAtTheSwipesSpeed) {
    f->PlayStage();
    b2Body* ball = f->BallAtCat();
    ASSERT_NE(ball, nullptr);
    // Read once the ball is at the cat: making a ball leaves the count alone, and throwing it
    // takes one off.
    const int balls = s->m_iBall;
    f->ClearAudio();
    const eng::Vec2 cat = f->Cat();
    f->harness.swipe(cat, {cat.x - 300, cat.y + 60}, 0.25);
    EXPECT_EQ(s->m_iBall, balls - 1);
    EXPECT_EQ(s->m_iShotState, 2);
    EXPECT_FALSE(s->m_bTouchBall);
    EXPECT_FLOAT_EQ(ball->GetGravityScale(), 1);
    // At exactly 0.25 s the speed would be -300 / (0.25 x 30) = -40. The measured time depends on
    // whole frames, so only a looser bound is checked.
    EXPECT_LT(s->m_vKick.x, -30);
    EXPECT_GT(s->m_vKick.y, 0);
    // The direction does not depend on the time: 60 / -300 = -0.2.
    EXPECT_NEAR(s->m_vKick.y / s->m_vKick.x, -0.2f, 0.01f) << "along the swipe";
    EXPECT_EQ(f->Audio("play Sounds/throw.ogg"), 1);
    EXPECT_FLOAT_EQ(s->m_fTouchTime, 0);
    const auto lines = eng::debuglog::lines();
    ASSERT_FALSE(lines.empty());
    // The log tells the two ways to throw apart: ENDSPEED for a release, MOVESPEED for a throw
    // made while the finger still moves.
    EXPECT_EQ(lines.back().rfind("ENDSPEED:", 0), 0u) << lines.back();
}

TEST_F(CanKnockDownTest, ThrowThresholdsAndTheGrabRule) {
    struct Case {
        const char* what;
        eng::Vec2 from;  // offset from the cat
        float dx;        // leftwards on release
        bool ballAtCat, throws;
    };
    const float w = 1280;
    // At this width the release threshold is 42.67 points. The grab asks only whether a ball is at
    // the cat when the touch begins, not whether the finger is on it, so a touch that starts 400
    // points away still throws.
    const Case cases[] = {
        {"release just past w/30", {0, 0}, w / 30 + 2, true, true},
        {"release exactly w/30", {0, 0}, w / 30, true, false},
        {"swipe to the right", {0, 0}, -200, true, false},
        {"started away from the cat", {-400, 200}, 100, true, true},
        {"no ball at the cat when the touch began", {0, 0}, 200, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f->PlayStage();
        // Removes the ball an earlier case may have left, so that each case decides for itself
        // whether one is waiting.
        s->DestroyBall();
        if (c.ballAtCat) {
            ASSERT_NE(f->BallAtCat(), nullptr);
        }
        const int balls = s->m_iBall;
        const eng::Vec2 start{f->Cat().x + c.from.x, f->Cat().y + c.from.y};
        f->harness.touchDown(start);
        f->harness.frame();
        // The finger is already down here, so this ball must not be picked up by the touch in
        // progress, even though the swipe is long enough to throw.
        if (!c.ballAtCat) {
            ASSERT_NE(f->BallAtCat(), nullptr);  // comes too late for this touch
        }
        f->harness.touchUp({start.x - c.dx, start.y});
        f->harness.frame();
        EXPECT_EQ(s->m_iBall, c.throws ? balls - 1 : balls);
        // The release ends the grab whether or not it threw.
        EXPECT_FALSE(s->m_bTouchBall);
    }
}

TEST_F(CanKnockDownTest, MovingFingerThrowsPastAThirdOfTheWidthAndReleaseInTheSameFrame) {
    f->PlayStage();
    ASSERT_NE(f->BallAtCat(), nullptr);
    const eng::Vec2 cat = f->Cat();
    f->harness.touchDown(cat);
    f->harness.frame();
    // A third of the width is 426.67 points, so this move stops one point short and the next goes
    // one point past.
    f->harness.touchMove({cat.x - 1280.0f / 3 + 1, cat.y});
    f->harness.frame();
    EXPECT_EQ(s->m_iShotState, 1) << "not past w/3 yet";
    f->harness.touchMove({cat.x - 1280.0f / 3 - 1, cat.y});
    f->harness.frame();
    EXPECT_EQ(s->m_iShotState, 2);
    EXPECT_FALSE(s->m_bTouchBall) << "the throw while moving ends the grab";
    EXPECT_EQ(eng::debuglog::lines().back().rfind("MOVESPEED:", 0), 0u);
    // Lifts the finger so that the second half begins with a new touch.
    f->harness.touchUp({cat.x - 600, cat.y});
    f->harness.frame();

    // Down and up before a play step has measured any time: t = 0.01.
    s->DestroyBall();
    b2Body* ball = f->BallAtCat();
    ASSERT_NE(ball, nullptr);
    f->harness.touchDown(cat);
    f->harness.touchUp({cat.x - 100, cat.y});
    f->harness.frame();
    // The 100 points are past the release threshold of 42.67, and the speed comes to -100 / 0.3,
    // about -333.
    EXPECT_FLOAT_EQ(s->m_vKick.x, -100 / (0.01f * 30));
}

TEST_F(CanKnockDownTest, TouchHeldOverTheRoundEndThrowsNothing) {
    f->PlayStage();
    ASSERT_NE(f->BallAtCat(), nullptr);
    const eng::Vec2 cat = f->Cat();
    f->harness.touchDown(cat);
    f->harness.frame();
    ASSERT_TRUE(s->m_bTouchBall);
    s->DestroyBall();  // as a round end does
    // Removing the balls also forgets the one being held, so no later step can reach a destroyed
    // body.
    EXPECT_EQ(s->m_pTouchBody, nullptr);
    const int balls = s->m_iBall;
    // At 400 points this would be a throw if a ball were still held.
    f->harness.touchUp({cat.x - 400, cat.y});
    f->harness.frame();
    EXPECT_EQ(s->m_iBall, balls);
}

TEST_F(CanKnockDownTest, FallenCanScoresOnceWithItsBannerCoinsAndChime) {
    f->PlayStage();
    ASSERT_EQ(s->m_Targets.size(), 3u);  // round 1: three cans on racks
    targetbody& t = s->m_Targets[0];
    const eng::Vec2 rack = CanKnockDownFixture::SpriteOf(t.pRack)->position();
    f->ClearAudio();
    // The can is left awake on purpose: with no box under it, it scores without waiting to come to
    // rest.
    Put(t.pCan, {rack.x, rack.y}, true);  // centre below the rack's top
    s->EventPlayStep(1.0f / 60);
    EXPECT_EQ(s->m_iPoint, 1);
    // A can earns coins by the event's fixed rate, 2 for the 1 point here.
    EXPECT_EQ(s->m_iEarnCoin, 2);
    EXPECT_EQ(t.iState, TARGET_CLEAR);
    EXPECT_TRUE(s->m_GoalSprite->isVisible()) << "the player sees the can count";
    EXPECT_EQ(f->Audio("play Sounds/Chime2.ogg"), 1);
    // The can still lies below the line; its TARGET_CLEAR state is what keeps it from scoring
    // again.
    s->EventPlayStep(1.0f / 60);
    EXPECT_EQ(s->m_iPoint, 1) << "a scored can stays scored";
    f->harness.advance(0.6);
    EXPECT_FALSE(s->m_GoalSprite->isVisible());

    // Off the left edge counts even above the line.
    targetbody& high = s->m_Targets[1];
    // At a height of 700 only the left edge can make this can count.
    Put(high.pCan, {-5, 700}, true);
    s->EventPlayStep(1.0f / 60);
    EXPECT_EQ(s->m_iPoint, 2);
}

TEST_F(CanKnockDownTest, CanOffARockingBoxWaitsAndAFallingBoxEndsTheGame) {
    s->m_iRound = 3;  // one box with a can on it
    f->PlayStage();
    // Starting a game resets the round to 1, so layout 3 has to be put in by hand afterwards.
    ASSERT_EQ(s->m_iRound, 1);
    s->DestroyTarget();
    s->m_iRound = 3;
    s->CreateTarget(3);
    // The stack has to fall asleep first, since a box that is awake holds its can's score back.
    f->Settle(2);
    targetbody& t = s->m_Targets[0];
    const eng::Vec2 rack = CanKnockDownFixture::SpriteOf(t.pRack)->position();
    Put(t.pCan, {rack.x - 200, rack.y - 100}, true);
    // Wakes the box without moving it, which is all it takes to count as rocking.
    t.pBox->SetAwake(true);
    s->EventPlayStep(1.0f / 60);
    EXPECT_EQ(s->m_iPoint, 0) << "the box still rocks";
    t.pBox->SetAwake(false);
    s->EventPlayStep(1.0f / 60);
    EXPECT_EQ(s->m_iPoint, 2) << "a can from a box scores 2";
    EXPECT_TRUE(s->gameOvers.empty());

    // The can is already scored here, yet its box is still watched and ends the game.
    Put(t.pBox, {rack.x - 200, rack.y - 60});
    s->EventPlayStep(1.0f / 60);
    EXPECT_EQ(s->gameOvers, std::vector<int>{1}) << "a box falling after its can still fails";
    EXPECT_TRUE(s->m_Targets.empty());
}

// The game ends inside the play step; the rest of that frame's step must not bring the item box
// back onto the game-over screen.
TEST_F(CanKnockDownTest, BoxFallingAsTheItemBoxIsDueLeavesItHidden) {
    f->PlayStage();
    s->DestroyTarget();
    s->m_iRound = 3;
    s->CreateTarget(3);
    f->Settle(1);
    // Makes the item box due in this very frame.
    s->m_iItemboxTime = s->m_iTime;
    Put(s->m_Targets[0].pBox, {100, 10});
    // Runs the whole frame step and not just EventPlayStep, because the item box is handled
    // outside the target watch.
    s->gameplaytick(1.0f / 60);
    ASSERT_EQ(s->gameOvers, std::vector<int>{1});
    EXPECT_FALSE(s->m_bItembox);
    EXPECT_FALSE(s->m_Itembox->isVisible());
}

TEST_F(CanKnockDownTest, BoxOnlyTargetNeverScores) {
    f->PlayStage();
    s->DestroyTarget();
    s->m_iRound = 9;
    s->CreateTarget(9);
    ASSERT_EQ(s->m_Targets.size(), 4u);
    // Only the first target of round 9 carries a can; the other three are boxes to be left
    // standing.
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(s->m_Targets[i].pCan, nullptr);
    // Half a second of steps, during which the boxes may be kicked up, must neither score nor
    // fail.
    for (int frame = 0; frame < 30; ++frame) s->EventPlayStep(1.0f / 60);
    EXPECT_EQ(s->m_iPoint, 0);
    EXPECT_TRUE(s->gameOvers.empty());
    targetbody& boxOnly = s->m_Targets[2];
    // Both below the line and off the left edge, so the box counts as fallen either way.
    Put(boxOnly.pBox, {-10, 30});
    s->EventPlayStep(1.0f / 60);
    EXPECT_EQ(s->m_iPoint, 0);
    EXPECT_EQ(s->gameOvers, std::vector<int>{1});
}

TEST_F(CanKnockDownTest, StaircaseCountsOnlyTheLowestStep) {
    f->PlayStage();
    s->DestroyTarget();
    s->m_iRound = 15;
    s->CreateTarget(15);
    ASSERT_EQ(s->m_Targets.size(), 5u);
    // Targets run from the highest step at index 0 to the lowest at index 4.
    targetbody& top = s->m_Targets[0];
    const targetbody& lowest = s->m_Targets[4];
    const eng::Sprite* low = CanKnockDownFixture::SpriteOf(lowest.pRack);
    // A sprite's position is its centre, so half the scaled height is added to reach the top.
    const float lowTop = low->position().y + low->contentSize().height * 0.5f * low->scale();
    // Dropped from the top step onto a lower one: below its own rack, above the lowest step.
    Put(top.pCan, {0.3f * 1280, lowTop + 40}, true);
    s->EventPlayStep(1.0f / 60);
    EXPECT_EQ(s->m_iPoint, 0);
    // One point under the lowest step's top is enough, and a can on a bare rack scores 1.
    Put(top.pCan, {0.3f * 1280, lowTop - 1}, true);
    s->EventPlayStep(1.0f / 60);
    EXPECT_EQ(s->m_iPoint, 1);
}

TEST_F(CanKnockDownTest, RoundSixCansHopWhileBallsAreLeftAndNoPauseRuns) {
    f->PlayStage();
    s->DestroyTarget();
    s->m_iRound = 6;
    s->CreateTarget(6);
    // Only resting bodies are kicked, so the can must be still before the conditions are tried one
    // by one.
    f->Settle(2);
    b2Body* can = s->m_Targets[0].pCan;
    ASSERT_EQ(can->GetLinearVelocity().y, 0);
    s->m_fPauseTime = 1;
    s->EventPlayStep(1.0f / 60);
    EXPECT_EQ(can->GetLinearVelocity().y, 0) << "the pause item holds it";
    s->m_fPauseTime = 0;
    s->m_iBall = 0;
    s->EventPlayStep(1.0f / 60);
    EXPECT_EQ(can->GetLinearVelocity().y, 0) << "no balls left: no hop";
    s->m_iBall = 2;
    s->EventPlayStep(1.0f / 60);
    // Read straight after the step, before gravity has taken anything off the kick.
    EXPECT_FLOAT_EQ(can->GetLinearVelocity().y, 15);
    EXPECT_TRUE(can->IsAwake());
}

// Rounds 9 and 10 kick their boxes (and round 10 its cans) up by fresh draws, made for every
// present can or box in every frame whether it rests or not, so a seeded replay stays in step.
TEST_F(CanKnockDownTest, RoundsNineAndTenHopByDrawsMadeEveryFrame) {
    // Describes how a round's speeds come about, so the test can work them out by itself from the
    // same random sequence.
    struct Case {
        int round;
        float canSpeed;  // 0: the can's speed is a draw times 15
        float boxSpeed;  // a draw times this
    };
    for (const Case& c : {Case{9, 20, 20}, Case{10, 0, 20}}) {
        SCOPED_TRACE("round " + std::to_string(c.round));
        f->PlayStage();
        s->DestroyTarget();
        s->m_iRound = c.round;
        s->CreateTarget(c.round);
        f->Settle(2);
        std::vector<float> expected;  // the vertical speed each can and box should get, in order
        int draws = 0;
        // Counts the draws as it makes them, so the test knows how many one frame uses.
        auto draw = [&draws] {
            ++draws;
            return EventRandom();
        };
        SeedEventRandom(77);
        // The order has to match the scene's: target by target, the can before the box. Another
        // order would hand the same draws to different bodies.
        for (const targetbody& t : s->m_Targets) {
            ASSERT_EQ((t.pCan ? t.pCan : t.pBox)->GetLinearVelocity().y, 0) << "at rest first";
            if (t.pCan) expected.push_back(c.canSpeed > 0 ? c.canSpeed : draw() * 15);
            if (t.pBox) expected.push_back(draw() * c.boxSpeed);
        }
        ASSERT_GT(draws, 0);
        // If one frame makes n draws, this skips draws n + 1 to 2n, and next becomes draw 2n + 1.
        for (int i = 0; i < draws; ++i) (void)EventRandom();  // the second frame's
        const float next = EventRandom();

        // Back to the same seed, so the scene now sees the numbers the expected speeds were made
        // from.
        SeedEventRandom(77);
        s->EventPlayStep(1.0f / 60);
        std::size_t i = 0;
        for (const targetbody& t : s->m_Targets)
            for (b2Body* body : {t.pCan, t.pBox}) {
                if (!body) continue;
                ASSERT_LT(i, expected.size());
                EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, expected[i++]);
            }
        // Every expected speed was used, so no can or box was left out.
        EXPECT_EQ(i, expected.size());
        s->EventPlayStep(1.0f / 60);  // everything moves now: no kick, the draws all the same
        // Matches only if the two steps together made exactly 2n draws, even though nothing was
        // kicked in the second.
        EXPECT_FLOAT_EQ(EventRandom(), next);
        s->DestroyTarget();
    }
}

TEST_F(CanKnockDownTest, RoundEndsClearedWithItsCoinsOrOutOfBallsAtRest) {
    f->PlayStage();
    f->Settle(2);
    // Every can scored: cleared at the next second with 5 x (round + balls left).
    for (targetbody& t : s->m_Targets) t.iState = TARGET_CLEAR;
    s->m_iBall = 2;
    s->gametimetick(1);
    EXPECT_EQ(s->m_iRound, 2);
    EXPECT_EQ(s->m_iEarnCoin, 5 * (1 + 2));
    // The 2 balls left over went into the coins; round 2 starts with its own 7 and they are not
    // carried over.
    EXPECT_EQ(s->m_iBall, 7);
    EXPECT_EQ(s->m_iTime, 30);
    EXPECT_TRUE(s->m_RoundBox->TesaBoxIsOpen());
    EXPECT_EQ(s->m_RoundBox->GetText(), "Drop cans");
    s->m_RoundBox->TesaBoxClose();
    f->harness.advance(1.05);
    ASSERT_TRUE(s->m_bPlaying);
    // The next layout is built once the round box is closed and its picture has run, not at the
    // moment of clearing.
    EXPECT_EQ(s->m_Targets.size(), 4u) << "round 2's layout";

    f->Settle(2);
    b2Body* last = f->BallAtCat();
    ASSERT_NE(last, nullptr);
    // Takes away each reason to wait in turn: first the ball is too fast, then it is slow but a
    // can is awake, and at last everything rests.
    s->m_iBall = 0;
    last->SetLinearVelocity({-6, 0});
    // Set by hand in place of a real grab, so the round check has a last ball whose speed it can
    // read.
    s->m_pTouchBody = last;
    s->gametimetick(1);
    EXPECT_TRUE(s->gameOvers.empty()) << "the last ball still flies at the cans";
    // Slower than 5 m/s to the left, so the ball no longer keeps the round open.
    last->SetLinearVelocity({-4, 0});
    s->m_Targets[0].pCan->SetAwake(true);
    s->gametimetick(1);
    EXPECT_TRUE(s->gameOvers.empty()) << "a can still moves";
    s->m_Targets[0].pCan->SetAwake(false);
    s->gametimetick(1);
    EXPECT_EQ(s->gameOvers, std::vector<int>{1});
}

TEST_F(CanKnockDownTest, ScoreLabelShowsRoundAndPointsWithoutATarget) {
    f->PlayStage();
    f->harness.frame();
    EXPECT_EQ(s->m_ScoreLabel->string(), "Round : 1  Point : 0 ") << "the balls are no target";
    s->gametimetick(1);
    EXPECT_EQ(s->m_TimeLabel->string(), "Time : 30    Ball : 6");
}

TEST_F(CanKnockDownTest, TimeOutEndsTheGameAfterZeroWasShown) {
    f->PlayStage();
    // Reaching 0 is not the end: the tick that finds the clock already at 0 ends the game, so the
    // player gets to see the zero.
    s->m_iTime = 1;
    s->gametimetick(1);
    EXPECT_EQ(s->m_iTime, 0);
    EXPECT_TRUE(s->gameOvers.empty());
    s->gametimetick(1);
    EXPECT_EQ(s->gameOvers, std::vector<int>{1});
    EXPECT_FALSE(s->m_Shooter->isVisible());
    EXPECT_TRUE(s->m_Targets.empty());
}

TEST_F(CanKnockDownTest, RankingFallingBoxCostsAPointAndTheLayoutIsRebuilt) {
    // More than five rounds are needed to open ranking mode, and 6 is the lowest record that does.
    g_GameRound[1] = 6;
    f->PlayRanking();
    EXPECT_TRUE(s->m_bPlaying);
    EXPECT_EQ(s->m_iTime, 60);
    EXPECT_EQ(s->m_iBall, 1000);
    ASSERT_FALSE(s->m_Targets.empty()) << "the first layout stands at once";
    // Find a layout with boxes (type B) by rebuilding until one comes.
    for (int tries = 0; tries < 50 && !s->m_Targets[0].pBox; ++tries) {
        s->DestroyTarget();
        s->CreateTarget(100);
    }
    ASSERT_NE(s->m_Targets[0].pBox, nullptr);
    Put(s->m_Targets[0].pBox, {100, -20});
    s->EventPlayStep(1.0f / 60);
    // The total starts at 0 and may go negative; the whole layout is removed but the game goes on.
    EXPECT_EQ(s->m_iPoint, -1);
    EXPECT_TRUE(s->m_Targets.empty());
    EXPECT_TRUE(s->gameOvers.empty());
    s->gametimetick(1);
    EXPECT_FALSE(s->m_Targets.empty()) << "rebuilt at the next once-a-second check";
    EXPECT_EQ(s->m_iTime, 59);
    EXPECT_EQ(s->m_iEarnCoin, 0);

    // Ranking cans score without coins.
    targetbody& t = s->m_Targets[0];
    Put(t.pCan, {-5, 300}, true);
    s->EventPlayStep(1.0f / 60);
    // How many points the can brings depends on the layout drawn and on whether it is red, so only
    // a rise is checked.
    EXPECT_GT(s->m_iPoint, -1);
    EXPECT_EQ(s->m_iEarnCoin, 0);
}

TEST_F(CanKnockDownTest, PauseItemStopsMovingTargetsOrIsNotUsedUp) {
    // Counts are set before the game starts, since the cards in play are made from what the player
    // owns.
    g_Itemcount[2] = 2;
    f->PlayStage();
    f->Settle(2);
    s->UseItem(2);
    EXPECT_EQ(g_Itemcount[2], 2) << "nothing moves: not used up";
    EXPECT_EQ(s->m_iUseItem, 0);
    EXPECT_EQ(s->m_MsgLabel->string(), "No target to pause");
    EXPECT_FLOAT_EQ(s->m_fMsgTime, 2);

    b2Body* can = s->m_Targets[0].pCan;
    // One moving can is enough to make the item usable.
    can->SetLinearVelocity({-2, 3});
    s->UseItem(2);
    EXPECT_EQ(g_Itemcount[2], 1);
    EXPECT_EQ(s->m_iUseItem, 1);
    EXPECT_FLOAT_EQ(s->m_fPauseTime, 5);
    EXPECT_EQ(s->m_MsgLabel->string(), "PAUSE : 5");
    EXPECT_EQ(can->GetLinearVelocity(), b2Vec2(0, 0));
    // Stopping the can is not enough: without gravity it stays in the air for as long as the pause
    // lasts.
    EXPECT_FLOAT_EQ(can->GetGravityScale(), 0);
    f->harness.advance(5.2);
    // Exactly 0 although the steps run past the five seconds, so the remaining time is held at
    // zero and does not go negative.
    EXPECT_FLOAT_EQ(s->m_fPauseTime, 0);
    EXPECT_FLOAT_EQ(can->GetGravityScale(), 1) << "gravity back when the pause ran out";
}

TEST_F(CanKnockDownTest, TimeAndBallItemsAndTheUseLimit) {
    g_Itemcount[0] = 5;
    g_Itemcount[1] = 5;
    g_Itemcount[5] = 1;
    f->PlayStage();
    const int time = s->m_iTime, balls = s->m_iBall;
    ASSERT_NE(s->m_PlayItemCard[5], nullptr) << "owned: its card is in play";
    s->UseItem(5);
    // A refused item costs nothing and does not count towards the limit, so three uses are still
    // open after it.
    EXPECT_EQ(g_Itemcount[5], 1) << "the sixth card does nothing and is kept";
    EXPECT_EQ(s->m_iUseItem, 0);
    s->UseItem(0);
    s->UseItem(1);
    EXPECT_EQ(s->m_iTime, time + 5);
    EXPECT_EQ(s->m_iBall, balls + 3);
    // With one time item and one ball item used, the first of these is the third use and the
    // second is the refused fourth.
    s->UseItem(1);
    s->UseItem(1);
    EXPECT_EQ(s->m_iBall, balls + 6) << "the fourth item of a round is refused";
    // Two ball items were really used, 5 - 2 = 3; the refused one stays with the player.
    EXPECT_EQ(g_Itemcount[1], 3);
    EXPECT_EQ(s->m_MsgLabel->string(), "exceed limit of use \n Only 3 items each round");
}

TEST_F(CanKnockDownTest, RankingRefusesTheFourthItemOfTheGame) {
    g_Itemcount[0] = 5;
    f->PlayRanking();
    // Three uses add 5 seconds each, 15 in all, and leave 5 - 3 = 2 items; the fourth changes
    // neither.
    for (int use = 0; use < 4; ++use) s->UseItem(0);
    EXPECT_EQ(s->m_iTime, 60 + 15);
    EXPECT_EQ(g_Itemcount[0], 2);
    EXPECT_EQ(s->m_MsgLabel->string(), "exceed limit of use \n Only 3 items each game");
}

TEST_F(CanKnockDownTest, BallHittingACanOrABoxPlaysItsSound) {
    f->PlayStage();
    s->DestroyTarget();
    s->m_iRound = 3;
    s->CreateTarget(3);
    f->Settle(1);
    const targetbody& t = s->m_Targets[0];
    f->ClearAudio();
    b2Body* ball = f->BallAtCat();
    ASSERT_NE(ball, nullptr);
    const b2Vec2 box = t.pBox->GetPosition();
    // Starts 3 metres to the right of the box. At 20 m/s the ball could cover 4 metres in the 0.2
    // s that follow, so it is sure to arrive.
    ball->SetTransform({box.x + 3, box.y}, 0);
    ball->SetGravityScale(1);
    ball->SetLinearVelocity({-20, 0});
    f->Settle(0.2);
    // At least one, because a bounce can bring the same two bodies together again.
    EXPECT_GE(f->Audio("play Sounds/effect2.ogg"), 1);
    // The can standing on the box was not hit by the ball, so its sound must not play.
    EXPECT_EQ(f->Audio("play Sounds/can.ogg"), 0);
    const b2Vec2 can = t.pCan->GetPosition();
    // The first ball has left the cat's hand, so a new one can be had for the can.
    b2Body* second = f->BallAtCat();
    ASSERT_NE(second, nullptr);
    second->SetTransform({can.x + 2, can.y}, 0);
    second->SetLinearVelocity({-20, 0});
    f->Settle(0.2);
    EXPECT_GE(f->Audio("play Sounds/can.ogg"), 1);
}

}  // namespace
