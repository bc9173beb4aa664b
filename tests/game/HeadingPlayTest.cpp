// Heading's play: the ball service, scoring only after the cat touched the ball, losing a ball on
// the ground or off the sides, and the round clock with its clear and game-over order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GameTestSupport.h"
#include "HeadingTestSupport.h"
#include "eng/AudioEngine.h"
#include "eng/Settings.h"
#include "shared/Globals.h"

using headingtest::HeadingFixture;

namespace {

// Placements and expected positions are worked out in points from this size, so it has to agree
// with the window that HeadingFixture builds when no size is given.
constexpr float kW = 1280;
constexpr float kH = 720;

class HeadingPlayTest : public ::testing::Test, public HeadingFixture {
  protected:
    // Skipping here also skips the test body, so a checkout without the generated images reports
    // skips instead of failures. The fatal assertion on Build() has the same effect: no body runs
    // with a null scene.
    void SetUp() override {
        if (!headingtest::HaveAssets()) GTEST_SKIP() << "no generated assets in " TW_ASSET_DIR;
        ASSERT_NE(Build(), nullptr);
    }

    // Counts the recorded calls that equal "play " plus the sound name exactly. Without a
    // recording it returns 0, so a check for silence means something only beside one that expects
    // a sound, as in TheLastSecondsWarn.
    int Plays(const std::string& sound) const {
        const auto* audio = eng::AudioEngine::shared().recording();
        return audio
                   ? int(std::count(audio->calls().begin(), audio->calls().end(), "play " + sound))
                   : 0;
    }

    // A stage round at play with no ball served yet and the clock just past a tick.
    void PlayWithoutService(int round = 1) {
        PlayStage(round);
        // PlayStage has run more than a second of frames by now. Setting this timer back to 0
        // holds off the service, which needs 0.5, so a test can add its own ball or choose the
        // moment itself.
        scene->m_fTouchTime = 0;
    }

    // A ball well away from the cat, falling onto nothing but the ground below it.
    b2Body* BallOverTheGround(float x = 0.85f * kW) { return AddBall({x, 0.3f * kH}, {0, -5}); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) harness.frame();
    }

    // A closed box never matches, even if it still holds the expected text from earlier.
    bool RoundBoxSays(const std::string& text) const {
        return scene->m_RoundBox->TesaBoxIsOpen() && scene->m_RoundBox->GetText() == text;
    }
};

// ---- the ball service ----

TEST_F(HeadingPlayTest, ServesNoBallBeforeHalfASecondOfPlayNorWhileOneIsInPlay) {
    PlayWithoutService();
    // The threshold is tried from both sides, and 0.5 itself already serves. The tick is called
    // directly with 1, yet 0.49 gives no ball: what decides is m_fTouchTime, not the argument.
    scene->m_fTouchTime = 0.49f;
    scene->gameballCreatetick(1);
    EXPECT_TRUE(scene->m_BallMap.empty());
    scene->m_fTouchTime = 0.5f;
    scene->gameballCreatetick(1);
    ASSERT_EQ(scene->m_BallMap.size(), 1u);
    EXPECT_FALSE(scene->m_bNeedBall);
    // The timer still stands at 0.5 or later, so the ball in play is what holds back a second one.
    scene->gameballCreatetick(1);
    EXPECT_EQ(scene->m_BallMap.size(), 1u) << "a second ball while the first is in play";
}

TEST_F(HeadingPlayTest, ServedBallFallsFromAboveTheCatWhichGoesBackToTheCentre) {
    PlayWithoutService(4);
    scene->PlaceCharacter(0.2f * kW);
    scene->m_iPoint = 7;  // as a continue leaves it
    scene->m_fTouchTime = 1;
    scene->gameballCreatetick(1);
    ASSERT_NE(Ball(), nullptr);
    const b2Vec2 p = Ball()->GetPosition();
    // Box2D positions are in metres, and PTM_RATIO turns them into points. The ball must land 10
    // to 25.6 points (1280 / 50) to either side of the centre at x 640, and at height 0.8 x 720 =
    // 576. The small tolerances absorb the conversion's rounding.
    const float dx = p.x * PTM_RATIO - kW / 2;
    EXPECT_GE(std::fabs(dx), 10 - 1e-3f);
    EXPECT_LE(std::fabs(dx), kW / 50 + 1e-3f);
    EXPECT_NEAR(p.y * PTM_RATIO, 0.8f * kH, 1e-2f);
    EXPECT_EQ(Ball()->GetType(), b2_dynamicBody);
    // The body's user data holds the address of its sprite, which is how the picture and drawing
    // order of a ball are reached from the physics side.
    EXPECT_EQ(reinterpret_cast<eng::Sprite*>(Ball()->GetUserData().pointer)->zOrder(), 5)
        << "the ball passes behind the cat";
    EXPECT_EQ(Ball()->GetGravityScale(), 1);
    const b2Fixture* fixture = Ball()->GetFixtureList();
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 25);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.1f);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 1);
    // The cat was put at 0.2 x 1280 = 256 before the service, so finding it at 640 shows that the
    // service moved it.
    EXPECT_NEAR(Cat().x, kW / 2, 1e-2f);
    EXPECT_EQ(scene->m_iPoint, 0) << "a new ball starts a new run";
    EXPECT_EQ(scene->m_iBallOnField, 1);
}

TEST_F(HeadingPlayTest, ServedBallPictureFollowsTheRound) {
    const std::pair<int, const char*> cases[] = {{1, "Image/Soccer/soccerball.png"},
                                                 {3, "Image/Soccer/soccerball-1.png"},
                                                 {6, "Image/Soccer/soccerball.png"},
                                                 {8, "Image/Soccer/soccerball-1.png"}};
    // No stage is started here. Each pass sets by hand the state that a service depends on, and
    // the tick then picks the picture from m_iRound.
    for (auto [round, picture] : cases) {
        scene->m_iRound = round;
        scene->m_bPlaying = true;
        scene->m_CharSprite->setVisible(true);
        scene->m_iBall = 3;
        scene->m_bNeedBall = true;
        scene->m_fTouchTime = 1;
        scene->gameballCreatetick(1);
        ASSERT_NE(Ball(), nullptr) << round;
        const auto* sprite = reinterpret_cast<eng::Sprite*>(Ball()->GetUserData().pointer);
        EXPECT_EQ(sprite->pictureName(), picture) << round;
        // The ball has to go before the next pass: it would block the next service, and Ball()
        // could return it with the previous round's picture.
        scene->DestroyBall();
    }
}

TEST_F(HeadingPlayTest, NoServiceWithTenBallsInPlay) {
    PlayWithoutService();
    // Just the counter is raised and no bodies are added, so the refusal has to come from
    // m_iBallOnField. The request in m_bNeedBall must survive it, so that a ball can still be
    // served once the count drops.
    scene->m_iBallOnField = 10;
    scene->m_bNeedBall = true;
    scene->m_fTouchTime = 1;
    scene->gameballCreatetick(1);
    EXPECT_TRUE(scene->m_BallMap.empty());
    EXPECT_TRUE(scene->m_bNeedBall);
}

// ---- scoring and losing a ball ----

TEST_F(HeadingPlayTest, OneHeaderScoresOncePaysTwoCoinsAndTheTenthPaysThree) {
    PlayWithoutService();
    b2Body* ball = AddBall({0.3f * kW, 0.7f * kH}, {0, 2});
    // Stands in for the cat's touch. The ball starts at 0.7 h, above the middle, so the first
    // frames can score; the remaining ones show that the flag is used up and the same header is
    // not paid again.
    scene->m_bHeaded = true;
    Frames(20);  // the ball stays in the upper half for all of them
    EXPECT_EQ(scene->m_iPoint, 1);
    EXPECT_EQ(scene->m_iEarnCoin, 2);
    EXPECT_FALSE(scene->m_bHeaded);
    scene->m_iPoint = 9;
    scene->m_bHeaded = true;
    // Gravity has been pulling on the ball for 20 frames. Putting it back at 0.7 h makes sure that
    // the single frame below finds it in the upper half. The run goes from 9 to 10, which pays 3
    // coins on top of the earlier 2, making 5.
    ball->SetTransform({0.3f * kW / PTM_RATIO, 0.7f * kH / PTM_RATIO}, 0);
    harness.frame();
    EXPECT_EQ(scene->m_iPoint, 10);
    EXPECT_EQ(scene->m_iEarnCoin, 5);
}

TEST_F(HeadingPlayTest, ABallHeadedBelowTheMiddleScoresOnlyOnceItRisesAboveIt) {
    PlayWithoutService();
    b2Body* ball = AddBall({0.3f * kW, 0.4f * kH}, {0, 0});
    // Without gravity the ball hovers at 0.4 x 720 = 288, below the middle at 360, so the waiting
    // frames cannot change its half. The header stays pending until the ball is moved to 432.
    ball->SetGravityScale(0);
    scene->m_bHeaded = true;
    Frames(5);
    EXPECT_EQ(scene->m_iPoint, 0);
    ball->SetTransform({0.3f * kW / PTM_RATIO, 0.6f * kH / PTM_RATIO}, 0);
    Frames(2);
    EXPECT_EQ(scene->m_iPoint, 1);
}

struct BounceCase {
    const char* name;
    // Selects the scenery, since the obstacles and ground depend on the round.
    int round;
    eng::Vec2 from;  // fractions of the window; the ball falls from here onto the obstacle
};

class BounceOffSceneryTest : public HeadingPlayTest,
                             public ::testing::WithParamInterface<BounceCase> {};

// Drops a ball on scenery without the cat's help and checks that rising into the upper half is not
// enough to score: the header flag has to be set as well.
TEST_P(BounceOffSceneryTest, ScoresNothing) {
    const BounceCase c = GetParam();
    PlayWithoutService(c.round);
    b2Body* ball = AddBall({c.from.x * kW, c.from.y * kH}, {0, 0});
    bool rose = false;
    for (int frame = 0; frame < 90; ++frame) {
        harness.frame();
        // Latches once the ball is moving up faster than 1 m/s above the middle. Without this
        // check the test would also pass if the ball missed the obstacle and never reached the
        // scoring half. The body is read after every frame, so the starting points must keep it in
        // play for all 90.
        rose =
            rose || (ball->GetLinearVelocity().y > 1 && ball->GetPosition().y * PTM_RATIO > kH / 2);
    }
    EXPECT_TRUE(rose) << "the ball did not bounce up into the upper half";
    EXPECT_FALSE(scene->m_bHeaded);
    EXPECT_EQ(scene->m_iPoint, 0);
}

// The starting points become (1024, 540) in round 10 and (15.36, 576) in round 1. The lambda puts
// the case name into the test name, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Scenery, BounceOffSceneryTest,
                         ::testing::Values(BounceCase{"obstacle", 10, {0.8f, 0.75f}},
                                           BounceCase{"post", 1, {0.012f, 0.8f}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(HeadingPlayTest, ABallOnTheGroundIsLostWithItsRun) {
    PlayWithoutService();
    BallOverTheGround();
    scene->m_iPoint = 3;
    scene->m_bHeaded = true;
    // Stops in the frame that removes the ball, before a new service can reset the run or refill
    // the map. The limit of 60 frames keeps a ball that is never lost from hanging the test.
    for (int frame = 0; frame < 60 && !scene->m_BallMap.empty(); ++frame) harness.frame();
    EXPECT_TRUE(scene->m_BallMap.empty());
    EXPECT_EQ(scene->m_iBall, 2);
    EXPECT_EQ(scene->m_iBallOnField, 0);
    EXPECT_TRUE(scene->m_bNeedBall);
    EXPECT_FALSE(scene->m_bHeaded);
    EXPECT_EQ(scene->m_pDropBall, nullptr);
    EXPECT_EQ(scene->m_iPoint, 3) << "the run stands until the next ball";
}

TEST_F(HeadingPlayTest, ABallLeavingTheScreenSidewaysIsLost) {
    // The pairs bracket the limits on both sides: at x -115.2 the ball stays and at -140.8 it is
    // lost, at 1523.2 it stays and at 1548.8 it is lost. A ball may therefore leave the picture
    // for a while and still come back.
    const std::pair<float, bool> cases[] = {
        {-0.09f, false}, {-0.11f, true}, {1.19f, false}, {1.21f, true}};
    PlayWithoutService();
    for (auto [x, lost] : cases) {
        b2Body* ball = AddBall({x * kW, 0.6f * kH}, {0, 0});
        ball->SetGravityScale(0);
        // Restored in each pass, because a lost ball lowers it and the check below expects to
        // start from 3.
        scene->m_iBall = 3;
        harness.frame();
        EXPECT_EQ(scene->m_BallMap.empty(), lost) << x;
        EXPECT_EQ(scene->m_iBall, lost ? 2 : 3) << x;
        // Removes the balls that were kept; otherwise the next case would find the map filled by
        // the previous one.
        scene->DestroyBall();
    }
}

TEST_F(HeadingPlayTest, TheCatWaitsAtTheCentreWhileNoBallIsInPlay) {
    PlayWithoutService();
    scene->m_bNeedBall = true;
    scene->PlaceCharacter(0.2f * kW);
    // The service timer was just set to 0, so one frame is too early for a ball. The return to the
    // centre thus comes from the waiting itself and not from the service, which centres the cat
    // too.
    harness.frame();
    EXPECT_NEAR(Cat().x, kW / 2, 1e-2f);
}

// ---- the round clock ----

TEST_F(HeadingPlayTest, TheTimeLabelReadsTheSecondBeforeItsTick) {
    PlayWithoutService();
    scene->m_iTime = 60;
    // The label is written before the second is taken off, so it shows 60 while the counter
    // already holds 59.
    scene->gametimetick(1);
    EXPECT_EQ(scene->m_TimeLabel->string(), "Time : 60");
    EXPECT_EQ(scene->m_iTime, 59);
}

TEST_F(HeadingPlayTest, LosingTheBallWithTheRunAtTheTargetClearsTheRoundAtTheNextTick) {
    PlayWithoutService();
    ASSERT_NE(RunUntilServed(), nullptr);
    const int coinsBefore = scene->m_iEarnCoin;
    // The clock and the service fall due in the same frame: the clock must judge the run first.
    scene->m_iPoint = 5;
    scene->DestroyBall();
    scene->m_bNeedBall = true;
    scene->m_iBall = 2;
    for (int frame = 0; frame < 70 && scene->m_iRound == 1; ++frame) harness.frame();
    EXPECT_EQ(scene->m_iRound, 2);
    // The run was set directly and earned no coins for points, so the difference is the clear
    // bonus of round 1 alone.
    EXPECT_EQ(scene->m_iEarnCoin, coinsBefore + 5);
    // Clearing gives back the full three balls and 60 seconds and starts the run from 0. The loop
    // above stops at the round change, so these are the values the new round begins with.
    EXPECT_EQ(scene->m_iBall, 3);
    EXPECT_EQ(scene->m_iTime, 60);
    EXPECT_EQ(scene->m_iPoint, 0);
    EXPECT_TRUE(scene->gameOvers.empty());
    EXPECT_TRUE(RoundBoxSays("Score more than 10 \n without dropping the ball"));
}

TEST_F(HeadingPlayTest, LosingTheThirdBallBelowTheTargetEndsTheGameAtTheNextTick) {
    PlayWithoutService();
    BallOverTheGround();
    // With one ball left and a run of 4 against a target of 5, the next loss is the last one.
    // Losing it merely brings the count to 0; the clock tick is what ends the game, with code 1.
    scene->m_iBall = 1;
    scene->m_iPoint = 4;
    for (int frame = 0; frame < 60 && !scene->m_BallMap.empty(); ++frame) harness.frame();
    ASSERT_EQ(scene->m_iBall, 0);
    EXPECT_TRUE(scene->gameOvers.empty()) << "the game ended before the clock ticked";
    scene->gametimetick(1);
    EXPECT_EQ(scene->gameOvers, std::vector<int>{1});
    EXPECT_FALSE(scene->m_bPlaying);
}

TEST_F(HeadingPlayTest, TimeUpDecidesByTheRun) {
    const std::pair<int, bool> cases[] = {{4, false}, {5, true}};
    for (auto [run, clears] : cases) {
        // Each case gets its own fixture, because the first one ends its game and the second moves
        // on to round 2.
        HeadingFixture f;
        ASSERT_NE(f.Build(), nullptr);
        f.PlayStage();
        ASSERT_NE(f.RunUntilServed(), nullptr);
        f.scene->m_iPoint = run;
        f.scene->m_iTime = 0;
        f.scene->gametimetick(1);
        EXPECT_EQ(f.scene->m_iRound, clears ? 2 : 1) << run;
        EXPECT_EQ(f.scene->gameOvers.empty(), clears) << run;
        if (!clears) continue;
        // The ball still in play went with the round: the next round must serve its own.
        EXPECT_TRUE(f.scene->m_BallMap.empty());
        f.CloseBoxes();
        f.harness.advance(1.05);
        EXPECT_NE(f.RunUntilServed(), nullptr) << "no ball in the round after a time-up clear";
    }
}

// The target is a run of 5 in round 1 and of 10 in every later round, announced in the
// player's language.
TEST(HeadingRoundBoxTest, AnnouncesTheRunOfEachRound) {
    if (!headingtest::HaveAssets()) GTEST_SKIP() << "no generated assets in " TW_ASSET_DIR;
    struct Case {
        int round;
        int nation;
        const char* text;
    };
    const Case cases[] = {
        {1, NATION_ENGLISH, "Score more than 5 \n without dropping the ball"},
        {2, NATION_ENGLISH, "Score more than 10 \n without dropping the ball"},
        {15, NATION_ENGLISH, "Score more than 10 \n without dropping the ball"},
        {1, NATION_KOREAN, "공을 떨어뜨리지 않고 \n 5점 이상 득점하세요"},
        {9, NATION_KOREAN, "공을 떨어뜨리지 않고 \n 10점 이상 득점하세요"},
    };
    for (const Case& c : cases) {
        HeadingFixture f;
        // Must follow the construction of the fixture, whose constructor calls ResetGlobals(). The
        // same holds for the start round below. StartGame is called directly because PlayStage
        // would close the box before its text could be read.
        g_NationCode = c.nation;
        ASSERT_NE(f.Build(), nullptr);
        g_iStartRound = c.round;
        f.scene->StartGame(MODE_STAGE);
        EXPECT_TRUE(f.scene->m_RoundBox->TesaBoxIsOpen()) << c.round;
        EXPECT_EQ(f.scene->m_RoundBox->GetText(), c.text) << c.round;
    }
}

TEST_F(HeadingPlayTest, RoundClearPaysTheBonusOfTheRound) {
    // In these rows the bonus is the round times 5 up to round 3, times 10 in rounds 4 and 5, and
    // times 20 from round 6: 3 pays 15, 4 pays 40, 6 pays 120. Round 15 is left out because
    // clearing it ends the game.
    const std::pair<int, int> cases[] = {{1, 5},   {3, 15},   {4, 40},  {5, 50},
                                         {6, 120}, {10, 200}, {14, 280}};
    PlayWithoutService();
    for (auto [round, bonus] : cases) {
        scene->m_iRound = round;
        scene->m_iPoint = scene->RoundTarget(round);
        scene->m_iEarnCoin = 0;
        scene->m_iUseItem = 2;
        scene->EndStageRound();
        CloseBoxes();
        EXPECT_EQ(scene->m_iEarnCoin, bonus) << round;
        EXPECT_EQ(scene->m_iRound, round + 1);
        EXPECT_EQ(scene->m_iUseItem, 0);
    }
}

TEST_F(HeadingPlayTest, ClearingRoundFifteenEndsTheGameAllClear) {
    // Has to exist before the round ends, so that the unlock call is recorded.
    testsupport::RecordedPlatform platform;
    PlayWithoutService(15);
    scene->m_iPoint = 10;
    scene->EndStageRound();
    EXPECT_EQ(scene->gameOvers, std::vector<int>{2});
    // A full clear stores 16, one past the last round, which tells it apart from a game lost in
    // round 15, stored as 15. The game-over code is 2 instead of the 1 of a loss.
    EXPECT_EQ(g_GameRound[5], 16);
    EXPECT_NE(std::find(platform.calls().begin(), platform.calls().end(),
                        "unlockAchievement ACH_EVENT6_1"),
              platform.calls().end());
}

struct LossRecordCase {
    int round;
    const char* achievement;  // "" for none
};

class HeadingLossRecordTest : public HeadingPlayTest,
                              public ::testing::WithParamInterface<LossRecordCase> {};

// A game lost by the clock in a round stores that round under heading's own key and unlocks
// heading's achievement of that stage of the game, never another event's.
TEST_P(HeadingLossRecordTest, StoresTheRoundAndUnlocksHeadingsAchievement) {
    const LossRecordCase c = GetParam();
    testsupport::RecordedPlatform platform;
    PlayWithoutService(c.round);
    // One point short of the target is the closest run that still loses when the time is up.
    scene->m_iPoint = scene->RoundTarget(c.round) - 1;
    scene->m_iTime = 0;
    scene->gametimetick(1);
    ASSERT_EQ(scene->gameOvers, std::vector<int>{1});
    EXPECT_EQ(g_GameRound[5], c.round);
    // The array counts events from 0 and the settings keys from 1, so index 5 belongs to
    // "GameRound6".
    EXPECT_EQ(eng::Settings::shared().getInt("GameRound6"), c.round);
    std::vector<std::string> unlocked;
    for (const std::string& call : platform.calls())
        if (call.rfind("unlockAchievement ACH_EVENT", 0) == 0) unlocked.push_back(call);
    // The whole list is compared, not searched, so a second event achievement fails the test just
    // as a wrong one does.
    if (c.achievement[0] == '\0') {
        EXPECT_TRUE(unlocked.empty());
    } else {
        EXPECT_EQ(unlocked,
                  std::vector<std::string>{std::string("unlockAchievement ") + c.achievement});
    }
}

// The rounds sit on the edges of each band: nothing at 5, one achievement at 6 and 10, the other
// at 11 and 15.
INSTANTIATE_TEST_SUITE_P(Rounds, HeadingLossRecordTest,
                         ::testing::Values(LossRecordCase{5, ""}, LossRecordCase{6, "ACH_EVENT6_3"},
                                           LossRecordCase{10, "ACH_EVENT6_3"},
                                           LossRecordCase{11, "ACH_EVENT6_2"},
                                           LossRecordCase{15, "ACH_EVENT6_2"}),
                         [](const auto& param) {
                             return "Round" + std::to_string(param.param.round);
                         });

TEST_F(HeadingPlayTest, TheLastSecondsWarn) {
    PlayWithoutService();
    // The first tick starts from 6 and stays silent but leaves 5; the second starts from 5 and
    // plays the warning once.
    scene->m_iTime = 6;
    scene->gametimetick(1);
    EXPECT_EQ(Plays("Sounds/006-System06.ogg"), 0);
    scene->gametimetick(1);
    EXPECT_EQ(Plays("Sounds/006-System06.ogg"), 1);
}

}  // namespace
