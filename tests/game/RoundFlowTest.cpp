// The shared round flow, run through the goal kick: new-game values, the announcement, the clock
// and its warning, round ends, the item box, the ball digit and the message step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameItem.h"
#include "GoalKickTestSupport.h"
#include "eng/Label.h"
#include "eng/Log.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

using eventtest::GoalKickFixture;

namespace {

// Drives one goal kick scene through its rounds and checks the fields, labels, sprites, sounds and
// game-over codes it leaves behind. SetUp builds the scene, the start globals are set next, and
// PlayStage or PlayRanking then brings the game into running play. From there a test either calls
// a step function itself (gametimetick, gameplaytick, gameMsgtick), which runs that step alone
// with a chosen time, or advances the harness, which runs schedules and animations together. Round
// ends are read from scene->gameOvers, the list of codes recorded so far. Parameterized suites
// reuse the same fixture and add only their case values.
constexpr const char* kWarning = "play Sounds/006-System06.ogg";

class RoundFlowTest : public ::testing::Test, public GoalKickFixture {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use scene without
    // checking it for null.
    void SetUp() override { ASSERT_NE(Build(), nullptr); }

    // Everything InitGameValue resets, set to values no new game has.
    void Dirty() {
        // Each value differs from the one ExpectResetLeftovers wants for the same field, so a
        // field the reset skips shows up as a failure. The continue fields are left alone because
        // InitGameValueTest sets them before calling this.
        scene->m_bTouchBall = true;
        scene->m_iItemboxTime = 7;
        scene->m_bItembox = true;
        scene->m_fPauseTime = 3;
        scene->m_fClearTime = 4;
        scene->m_iBonusBall = 2;
        scene->m_iShownBall = 5;
        scene->m_iBallSerial = 9;
        scene->m_iBallOnField = 3;
        scene->m_iShotState = 2;
        scene->m_fTouchTime = 1;
        scene->m_iEarnCoin = 55;
        scene->m_fShownCoin = 12;
        scene->m_iUseItem = 2;
        scene->m_fMsgTime = 1;
        scene->m_fGoalTop = 300;
        scene->m_fGoalBottom = 20;
    }

    // Two fields do not go back to zero. The item box time becomes -1, since 0 is a second the
    // clock really shows, and the ball serial restarts at 1.
    void ExpectResetLeftovers() {
        EXPECT_FALSE(scene->m_bTouchBall);
        EXPECT_EQ(scene->m_iItemboxTime, -1);
        EXPECT_FALSE(scene->m_bItembox);
        EXPECT_EQ(scene->m_fPauseTime, 0);
        EXPECT_EQ(scene->m_fClearTime, 0);
        EXPECT_EQ(scene->m_iBonusBall, 0);
        EXPECT_EQ(scene->m_iShownBall, 0);
        EXPECT_EQ(scene->m_iBallSerial, 1);
        EXPECT_EQ(scene->m_iBallOnField, 0);
        EXPECT_EQ(scene->m_iShotState, 0);
        EXPECT_EQ(scene->m_fTouchTime, 0);
        EXPECT_EQ(scene->m_iEarnCoin, 0);
        EXPECT_EQ(scene->m_fShownCoin, 0);
        EXPECT_EQ(scene->m_iUseItem, 0);
        EXPECT_EQ(scene->m_fMsgTime, 0);
        EXPECT_EQ(scene->m_fGoalTop, 0);
        EXPECT_EQ(scene->m_fGoalBottom, 0);
        EXPECT_EQ(scene->m_pTouchBody, nullptr);
    }

    // A clock tick of play: the round is running and the pieces are in place.
    void Tick() { scene->gametimetick(1.0f); }
};

// ---- new-game values ----

struct InitCase {
    // The continue and start values are inputs, written to the scene and the globals before the
    // call; the last four fields are what InitGameValue must produce from them.
    int mode;
    int continueRound, continuePoint;
    int startRound, startPoint;
    int time, round, balls, point;
};

// RoundFlowTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class InitGameValueTest : public RoundFlowTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(InitGameValueTest, ResetsTheGameAndTakesContinueValuesOnce) {
    const InitCase c = GetParam();
    g_iStartRound = c.startRound;
    g_iStartPoint = c.startPoint;
    scene->m_iContinueRound = c.continueRound;
    scene->m_iContinuePoint = c.continuePoint;
    // Runs before InitGameValue, so the checks below see values the call had to overwrite and not
    // those of a freshly built scene.
    Dirty();
    scene->InitGameValue(c.mode);
    EXPECT_EQ(scene->m_iGameMode, c.mode);
    EXPECT_EQ(scene->m_iTime, c.time);
    EXPECT_EQ(scene->m_iRound, c.round);
    EXPECT_EQ(scene->m_iBall, c.balls);
    EXPECT_EQ(scene->m_iPoint, c.point);
    ExpectResetLeftovers();
    // Continue values serve one game only: the call that uses them also zeroes them, otherwise the
    // second call below would start from them again.
    EXPECT_EQ(scene->m_iContinueRound, 0);
    EXPECT_EQ(scene->m_iContinuePoint, 0);

    // The next game starts from the start fields again.
    scene->InitGameValue(c.mode);
    // For the case that continues at round 4 with 52 points, this second call gives round 1 and 0
    // points, the start fields. A ranking game reports round 100 whatever the start round is.
    EXPECT_EQ(scene->m_iPoint, c.startPoint);
    EXPECT_EQ(scene->m_iRound, c.mode == MODE_RANKING ? 100 : c.startRound);
}

// Round and points are chosen separately. In the fourth case the continue round is 0 but the
// continue points are 52, so the round comes from the start field (3) and the points from the
// continue (52). The last case shows that ranking takes continued points but ignores a continued
// round.
INSTANTIATE_TEST_SUITE_P(Modes, InitGameValueTest,
                         ::testing::Values(InitCase{MODE_STAGE, 0, 0, 1, 0, 30, 1, 20, 0},
                                           InitCase{MODE_STAGE, 0, 0, 7, 90, 30, 7, 20, 90},
                                           InitCase{MODE_STAGE, 4, 52, 1, 0, 30, 4, 20, 52},
                                           InitCase{MODE_STAGE, 0, 52, 3, 5, 30, 3, 20, 52},
                                           InitCase{MODE_RANKING, 0, 0, 1, 0, 60, 100, 1000, 0},
                                           InitCase{MODE_RANKING, 6, 70, 1, 0, 60, 100, 1000, 70}));

TEST_F(RoundFlowTest, NewGameClearsTheFiguresStopsTheGoalAndShowsIt) {
    // Round 12 has two defenders, so the empty list after the reset proves they were removed; in a
    // round without figures it would prove nothing.
    g_iStartRound = 12;
    PlayStage();
    ASSERT_EQ(scene->m_Defenders.size(), 2u);
    // The goal is set moving and hidden by hand, the two states the reset has to undo on a body
    // that is kept from game to game.
    scene->m_pGoalBody->SetLinearVelocity({0, 3});
    SpriteOf(scene->m_pGoalBody)->setVisible(false);
    scene->InitGameValue(MODE_STAGE);
    EXPECT_TRUE(scene->m_Defenders.empty());
    EXPECT_EQ(scene->m_pGoalBody->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_TRUE(SpriteOf(scene->m_pGoalBody)->isVisible());
}

// ---- announcement ----

TEST_F(RoundFlowTest, StartOpensTheRoundBoxAndPlayBeginsAfterThePicture) {
    scene->StartGame(MODE_STAGE);
    EXPECT_TRUE(scene->m_Shooter->isVisible());
    EXPECT_TRUE(scene->m_RoundBox->TesaBoxIsOpen());
    EXPECT_EQ(scene->m_RoundBox->GetText(), "Score more than 10");
    // The pause is what holds the picture back: two seconds pass below without play starting, and
    // the picture's time counts only from the closing of the box.
    EXPECT_TRUE(harness.director().isPaused());
    harness.advance(2);  // the picture waits while the box is open
    EXPECT_FALSE(scene->m_bPlaying);
    CloseRoundBox();
    eng::Sprite* picture = scene->m_RoundSprite[0];
    EXPECT_TRUE(picture->isVisible());
    // The two advances bracket the length of the picture: at 0.9 seconds play has not begun, at
    // 1.1 it has.
    harness.advance(0.9);
    EXPECT_FALSE(scene->m_bPlaying);
    harness.advance(0.2);
    EXPECT_TRUE(scene->m_bPlaying);
    EXPECT_FALSE(picture->isVisible());
    // The sprite is used again for later rounds, so its animation has to leave it at the normal
    // scale.
    EXPECT_FLOAT_EQ(picture->scale(), g_fMainScale);
}

TEST_F(RoundFlowTest, RoundBoxSpeaksKoreanForKoreanPlayers) {
    g_NationCode = NATION_KOREAN;
    // Round 3 has a target of 35 points, the number the Korean sentence must contain.
    g_iStartRound = 3;
    scene->StartGame(MODE_STAGE);
    EXPECT_EQ(scene->m_RoundBox->GetText(), "35점 이상 득점하세요");
}

TEST_F(RoundFlowTest, AnnouncementDrawsTheItemBoxTimeAndLogsIt) {
    eng::debuglog::clear();
    SetEventSeedSource({});
    // Seeding with the same number before the start and again after it lets the test replay the
    // draws StartGame made.
    SeedEventRandom(99);
    scene->StartGame(MODE_STAGE);
    SeedEventRandom(99);
    // Ten draws go to the players, so the eleventh is the item box's. A draw added to or removed
    // from the start flow before that point shifts the sequence, and this count has to follow.
    for (int draw = 0; draw < 10; ++draw) (void)EventRandom();  // the two players' runs first
    const int expected = int(EventRandom() * 60);
    EXPECT_EQ(scene->m_iItemboxTime, expected);
    EXPECT_FALSE(scene->m_bItembox);
    EXPECT_TRUE(eng::debuglog::contains("Itembox : " + std::to_string(expected)));
}

TEST_F(RoundFlowTest, SecondGameShowsTheRoundPictureAgain) {
    PlayStage();
    scene->InitGameValue(MODE_STAGE);
    scene->StartRound();
    // The first announcement has already run on this sprite, so StartRound has to restore full
    // opacity or the second picture could stay faint or unseen.
    EXPECT_EQ(scene->m_RoundSprite[0]->opacity(), 255);
}

// Ranking has no target to announce: play is on without a box to close, and neither players nor
// defenders stand on the pitch.
TEST_F(RoundFlowTest, RankingStartPlaysAtOnceWithoutAnnouncement) {
    PlayRanking();
    EXPECT_TRUE(scene->m_bPlaying);
    EXPECT_FALSE(scene->m_RoundBox->TesaBoxIsOpen());
    EXPECT_FALSE(scene->m_Players[0]->isVisible());
    EXPECT_TRUE(scene->m_Defenders.empty());
}

TEST_F(RoundFlowTest, StartRoundAboveFifteenReadsTheLastTarget) {
    // Round 20 lies past the 15 table entries, so both the announced text and the check at the
    // round's end fall back to the last target, 250.
    g_iStartRound = 20;
    scene->StartGame(MODE_STAGE);
    EXPECT_EQ(scene->m_RoundBox->GetText(), "Score more than 250");
    CloseRoundBox();
    harness.advance(1.1);
    EXPECT_TRUE(scene->m_bPlaying);
    scene->m_iPoint = 250;
    scene->EndStageRound();
    // Code 2 is recorded when a cleared round has no next one; code 1 stands for a missed target
    // and for a ranking game whose clock has run out.
    EXPECT_EQ(scene->gameOvers, std::vector<int>{2});
}

// ---- the clock ----

TEST_F(RoundFlowTest, ClockShowsZeroForAFullSecondAndWarnsFiveTimes) {
    PlayStage();
    // Drops the sounds made while the round started, so the count below covers the ticks alone.
    ClearAudio();
    scene->m_iTime = 6;
    std::vector<int> shown;
    for (int tick = 0; tick < 6; ++tick) {
        Tick();
        shown.push_back(scene->m_iTime);
    }
    // Reaching 0 does not end the round. Six ticks take the clock from 6 to 0 with play still on,
    // and only the seventh, which finds it at 0, ends it, so the last second is played in full.
    EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(Audio(kWarning), 5);
    EXPECT_TRUE(scene->m_bPlaying);
    EXPECT_EQ(scene->m_TimeLabel->string(), "Time : 0    Ball : 20");
    EXPECT_TRUE(scene->gameOvers.empty());
    Tick();
    EXPECT_FALSE(scene->m_bPlaying);
    // No points were scored against a target of 10, hence the code for a lost round. The ending
    // tick adds no sixth warning.
    EXPECT_EQ(scene->gameOvers, std::vector<int>{1});
    EXPECT_EQ(Audio(kWarning), 5);
}

TEST_F(RoundFlowTest, WarningTintsTheBackgroundRed) {
    PlayStage();
    scene->m_iTime = 3;
    Tick();
    // The colour is sampled while the tint is under way, so the limits leave some room above 0;
    // half a second after the tick the background must be white again.
    harness.advance(0.2);
    const eng::Color3 tint = scene->m_Background->color();
    EXPECT_LT(tint.g, 60);
    EXPECT_LT(tint.b, 60);
    harness.advance(0.3);
    EXPECT_EQ(scene->m_Background->color(), eng::kWhite);
}

TEST_F(RoundFlowTest, ClockRunsOneSecondPerTickInFrames) {
    PlayStage();
    const int before = scene->m_iTime;
    harness.advance(10.0);
    // Nine is accepted as well as ten because the ten seconds may end just short of the last tick.
    EXPECT_GE(before - scene->m_iTime, 9);
    EXPECT_LE(before - scene->m_iTime, 10);
}

TEST_F(RoundFlowTest, ClockStandsStillOutsidePlay) {
    PlayStage();
    // The two conditions are tried one at a time: first play off with the shooter visible, then
    // play on with the shooter hidden. Either one alone stops the clock.
    scene->m_bPlaying = false;
    Tick();
    EXPECT_EQ(scene->m_iTime, 30);
    scene->m_bPlaying = true;
    scene->m_Shooter->setVisible(false);
    Tick();
    EXPECT_EQ(scene->m_iTime, 30);
}

struct EarlyEndCase {
    // A stage round ends early only when no balls are left to supply and none is still in play,
    // since a ball on its way can still score.
    int ballsLeft;
    bool ballInPlay;
    bool ends;
};

class EarlyEndTest : public RoundFlowTest, public ::testing::WithParamInterface<EarlyEndCase> {};

TEST_P(EarlyEndTest, StageRoundEndsAtTheTickAfterTheLastBallIsGone) {
    const EarlyEndCase c = GetParam();
    PlayStage();
    // Clears the pitch first, so the only ball that can be in play is the one the case adds.
    scene->DestroyBall();
    scene->m_iBall = c.ballsLeft;
    if (c.ballInPlay) AddBall({300, 300}, {-5, 0});
    Tick();
    EXPECT_EQ(scene->m_bPlaying, !c.ends);
    // The score is still 0, so an early end counts as a lost round and records one game over.
    EXPECT_EQ(scene->gameOvers.size(), c.ends ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Balls, EarlyEndTest,
                         ::testing::Values(EarlyEndCase{0, false, true},
                                           EarlyEndCase{0, true, false},
                                           EarlyEndCase{1, false, false}));

TEST_F(RoundFlowTest, RankingHasNoEarlyEndAndEndsWithTheClock) {
    PlayRanking();
    // An empty supply and no ball in play would end a stage round at the next tick; here the clock
    // just goes from 60 to 59, and the label leaves out the ball count.
    scene->m_iBall = 0;
    Tick();
    EXPECT_TRUE(scene->m_bPlaying);
    EXPECT_EQ(scene->m_TimeLabel->string(), "Time : 59");
    AddBall({300, 300}, {-5, 0});
    // Setting the clock to 0 makes the next tick the ending one. The ball added above must go with
    // the round.
    scene->m_iTime = 0;
    Tick();
    EXPECT_FALSE(scene->m_bPlaying);
    EXPECT_TRUE(scene->m_BallMap.empty());
    EXPECT_EQ(scene->gameOvers, std::vector<int>{1});
}

// ---- round ends ----

struct TargetCase {
    // Points are the total of the whole game, not those of the round alone, and cleared tells
    // whether that total reaches the round's target.
    int round;
    int points;
    bool cleared;
};

class CumulativeTargetTest : public RoundFlowTest,
                             public ::testing::WithParamInterface<TargetCase> {};

TEST_P(CumulativeTargetTest, PointsOfTheGameMeetTheRoundsTotal) {
    const TargetCase c = GetParam();
    g_iStartRound = c.round;
    PlayStage();
    scene->m_iPoint = c.points;
    // Called directly, so the clock plays no part. With 25 points in round 2, whose target is 20,
    // the round becomes 3 and the points stay 25; with 34 in round 3, one short of 35, the game is
    // over and the round stays 3.
    scene->EndStageRound();
    if (c.cleared) {
        EXPECT_TRUE(scene->gameOvers.empty());
        EXPECT_EQ(scene->m_iRound, c.round + 1);
        EXPECT_EQ(scene->m_iPoint, c.points);  // the surplus carries into the next target
        EXPECT_TRUE(scene->m_RoundBox->TesaBoxIsOpen());
    } else {
        EXPECT_EQ(scene->gameOvers, std::vector<int>{1});
        EXPECT_EQ(scene->m_iRound, c.round);
    }
}

// Meeting a target exactly is enough: 10 points clear round 1 and 9 do not.
INSTANTIATE_TEST_SUITE_P(Targets, CumulativeTargetTest,
                         ::testing::Values(TargetCase{1, 9, false}, TargetCase{1, 10, true},
                                           TargetCase{2, 25, true}, TargetCase{3, 34, false},
                                           TargetCase{9, 130, true}, TargetCase{14, 229, false}));

TEST_F(RoundFlowTest, SurplusOfOneRoundClearsTheNextAtItsEnd) {
    PlayStage();
    // 25 points pass round 1 (10) and round 2 (20) but not round 3 (35). Round 2 is therefore
    // cleared without another goal, yet only when its own clock runs out.
    scene->m_iPoint = 25;
    scene->EndStageRound();
    CloseRoundBox();
    // The box has to be closed and the picture finished first; outside play the tick below would
    // not move the clock or end the round.
    harness.advance(1.1);
    ASSERT_TRUE(scene->m_bPlaying);
    scene->m_iTime = 0;
    Tick();
    EXPECT_EQ(scene->m_iRound, 3);
    EXPECT_TRUE(scene->gameOvers.empty());
}

struct BonusCase {
    // The coins are the bonus alone; the test adds them to the 7 already earned.
    int round;
    int coins;
};

class ClearBonusTest : public RoundFlowTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(ClearBonusTest, ClearedRoundPaysItsBonusAndResetsTheRound) {
    const BonusCase c = GetParam();
    g_iStartRound = c.round;
    PlayStage();
    // More than the last target of 250, so each of these rounds is cleared. The fields set below
    // all differ from their values at the start of a round.
    scene->m_iPoint = 1000;
    scene->m_iEarnCoin = 7;
    scene->m_iBall = 4;
    scene->m_iTime = 12;
    scene->m_iShownBall = 4;
    scene->m_iUseItem = 3;
    AddBall({300, 300}, {-5, 0});
    scene->EndStageRound();
    // The bonus is added to the winnings and does not replace them: round 4 gives 7 + 40 = 47.
    EXPECT_EQ(scene->m_iEarnCoin, 7 + c.coins);
    EXPECT_EQ(scene->m_iTime, 30);
    EXPECT_EQ(scene->m_iBall, 20);
    EXPECT_EQ(scene->m_iShownBall, 0);
    EXPECT_EQ(scene->m_iUseItem, 0);
    EXPECT_TRUE(scene->m_BallMap.empty());
    EXPECT_EQ(scene->m_iBallSerial, 1);
    EXPECT_EQ(scene->gameOvers, c.round == 15 ? std::vector<int>{2} : std::vector<int>{});
}

// The bonus per round number rises in bands. Rounds 1 and 3 pay 5 times the round, 4 and 5 pay 10
// times, 6 and 15 pay 20 times, so round 5 gives 50 and round 6 jumps to 120.
INSTANTIATE_TEST_SUITE_P(Rounds, ClearBonusTest,
                         ::testing::Values(BonusCase{1, 5}, BonusCase{3, 15}, BonusCase{4, 40},
                                           BonusCase{5, 50}, BonusCase{6, 120},
                                           BonusCase{15, 300}));

TEST_F(RoundFlowTest, RoundEndRemovesTheHazardAndTheFigures) {
    g_iStartRound = 9;
    PlayStage();
    ASSERT_EQ(scene->m_Defenders.size(), 1u);
    // The state is set by hand and the callback called directly, so the hazard body exists at once
    // without waiting for its schedule.
    scene->m_iHazardState = 1;
    scene->callBackwaterbottle(nullptr);
    ASSERT_NE(scene->m_pHazardBody, nullptr);
    // Counted after the hazard has appeared, so the later difference of 2 is the hazard and the
    // one defender of round 9. A body dropped from the scene's fields but left in the world would
    // make the difference smaller.
    const int bodies = scene->World()->GetBodyCount();
    scene->m_iPoint = 0;
    scene->EndStageRound();  // lost: the game-over flow clears the pitch
    EXPECT_EQ(scene->m_pHazardBody, nullptr);
    EXPECT_EQ(scene->m_iHazardState, 0);
    EXPECT_EQ(scene->World()->GetBodyCount(), bodies - 2);
}

TEST_F(RoundFlowTest, LostGameLeavesAnEmptyPitch) {
    g_iStartRound = 9;
    PlayStage();
    AddBall({300, 300}, {-5, 0});
    scene->m_iTime = 0;
    Tick();
    ASSERT_EQ(scene->gameOvers, std::vector<int>{1});
    EXPECT_FALSE(scene->m_Shooter->isVisible());
    EXPECT_FALSE(scene->m_Players[0]->isVisible());
    EXPECT_FALSE(scene->m_Players[1]->isVisible());
    EXPECT_FALSE(SpriteOf(scene->m_pGoalBody)->isVisible());
    EXPECT_TRUE(scene->m_BallMap.empty());
    EXPECT_TRUE(scene->m_Defenders.empty());
    // Nothing of the finished game runs on: no clock, no supply.
    harness.advance(2);
    // Two seconds are enough for a clock or a ball supply that was still running to change these
    // values.
    EXPECT_EQ(scene->m_iTime, 0);
    EXPECT_TRUE(scene->m_BallMap.empty());
}

TEST_F(RoundFlowTest, ClearedRoundRebuildsTheNextRoundsFigures) {
    g_iStartRound = 11;
    PlayStage();
    scene->m_iHazardState = 1;
    scene->callBackwaterbottle(nullptr);
    scene->m_iPoint = 1000;
    scene->EndStageRound();
    EXPECT_EQ(scene->m_pHazardBody, nullptr);
    EXPECT_EQ(scene->m_iHazardState, 0);
    // Unlike a lost game, a cleared round leaves figures on the pitch, but those of the new round:
    // the hazard is gone and its state is back to 0.
    EXPECT_EQ(scene->m_Defenders.size(), 2u);  // round 12's pair
}

// ---- play step: item timers ----

TEST_F(RoundFlowTest, ClearTimeRunningOutBringsTheFiguresBack) {
    g_iStartRound = 9;
    PlayStage();
    b2Body* figure = scene->m_Defenders.front();
    const b2Vec2 home = figure->GetPosition();
    // Moves and turns the figure away from home, so its return can be seen in both position and
    // angle.
    figure->SetTransform({home.x + 100, home.y}, 0.3f);
    scene->m_fClearTime = 0.5f;
    // The figure stays displaced while time remains. 0.5 and 0.25 have exact binary values, so the
    // second step reaches exactly 0, the edge at which the return must already happen.
    scene->gameplaytick(0.25f);
    EXPECT_FLOAT_EQ(figure->GetPosition().x, home.x + 100);
    scene->gameplaytick(0.25f);  // lands on exactly 0
    EXPECT_EQ(scene->m_fClearTime, 0);
    EXPECT_NEAR(figure->GetPosition().x, home.x, 1e-4);
    EXPECT_EQ(figure->GetAngle(), 0);
}

TEST_F(RoundFlowTest, PauseTimeCountsDownToZeroNotBelow) {
    PlayStage();
    scene->m_fPauseTime = 0.05f;
    scene->gameplaytick(0.04f);
    EXPECT_NEAR(scene->m_fPauseTime, 0.01f, 1e-6);
    // 0.01 is left and 0.04 would be taken, which gives -0.03 without the stop at zero.
    scene->gameplaytick(0.04f);
    EXPECT_EQ(scene->m_fPauseTime, 0);
}

TEST_F(RoundFlowTest, TouchTimeGrowsOnlyWhileTheTouchBeganOnABall) {
    PlayStage();
    // Without the flag a step adds nothing; with it, two steps of 0.1 make 0.2.
    scene->gameplaytick(0.1f);
    EXPECT_EQ(scene->m_fTouchTime, 0);
    scene->m_bTouchBall = true;
    scene->gameplaytick(0.1f);
    scene->gameplaytick(0.1f);
    EXPECT_NEAR(scene->m_fTouchTime, 0.2f, 1e-6);
}

TEST_F(RoundFlowTest, ScoreLabelShowsRoundPointsAndTarget) {
    PlayStage();
    scene->m_iPoint = 7;
    scene->gameplaytick(0.01f);
    EXPECT_EQ(scene->m_ScoreLabel->string(), "Round : 1  Point : 7 / 10");
    scene->InitGameValue(MODE_RANKING);
    scene->m_bPlaying = true;
    scene->m_iPoint = 12;
    scene->gameplaytick(0.01f);
    EXPECT_EQ(scene->m_ScoreLabel->string(), "Point : 12");
}

// ---- play step: the item box ----

TEST_F(RoundFlowTest, ItemBoxShowsAtItsTimeInsideItsArea) {
    PlayStage();
    eng::debuglog::clear();
    // The box appears in the second whose number equals its time, so copying the clock makes it
    // due at once.
    scene->m_iItemboxTime = scene->m_iTime;
    scene->gameplaytick(0.01f);
    EXPECT_TRUE(scene->m_bItembox);
    // Back to -1 once shown, so further steps within the same second do not bring out a second
    // box.
    EXPECT_EQ(scene->m_iItemboxTime, -1);
    ASSERT_TRUE(scene->m_Itembox->isVisible());
    const eng::Vec2 at = scene->m_Itembox->position();
    // On the 1280 by 720 field this means x from 384 up to about 810 and y from 72 up to 432,
    // upper ends excluded.
    EXPECT_GE(at.x, 0.3f * 1280);
    EXPECT_LT(at.x, 0.3f * 1280 + 1280 / 3.0f);
    EXPECT_GE(at.y, 0.1f * 720);
    EXPECT_LT(at.y, 0.6f * 720);
    EXPECT_TRUE(eng::debuglog::contains("ItemboxShow"));
    harness.advance(5.1);  // untouched, it goes after five seconds
    EXPECT_FALSE(scene->m_Itembox->isVisible());
}

TEST_F(RoundFlowTest, ItemBoxWaitsForItsTime) {
    PlayStage();
    // One second below the clock, which counts down, so the box is not due yet.
    scene->m_iItemboxTime = scene->m_iTime - 1;
    scene->gameplaytick(0.01f);
    EXPECT_FALSE(scene->m_bItembox);
    EXPECT_FALSE(scene->m_Itembox->isVisible());
}

TEST_F(RoundFlowTest, FirstBallOnTheBoxTakesItsCoinsAndASecondTakesNothing) {
    g_iStartRound = 4;
    PlayStage();
    scene->m_iItemboxTime = scene->m_iTime;
    scene->gameplaytick(0.01f);
    const eng::Vec2 box = scene->m_Itembox->position();
    // Both balls lie on the box in the same step, so the first has to close it for the second
    // before the loop over the balls goes on.
    AddBall(box, {-5, 0});
    AddBall(box, {-5, 0});
    ClearAudio();
    const int before = scene->m_iEarnCoin;
    SeedEventRandom(31);
    scene->gameplaytick(0.01f);
    SeedEventRandom(31);
    // Replays the step's first draw. In round 4 the random part is below 50 * 4 = 200 and the
    // fixed part is 200, so a draw of 0.5 gives 300 and the result stays between 200 and 399.
    const int coins = int(EventRandom() * 50 * 4) + 200;
    EXPECT_EQ(scene->m_iEarnCoin - before, coins);
    EXPECT_GE(coins, 200);
    EXPECT_LT(coins, 400);
    // The flag falls as soon as the coins are paid, while the sprite stays visible for its opening
    // animation. The flag, not the visibility, decides whether a ball can still take coins.
    EXPECT_FALSE(scene->m_bItembox);
    EXPECT_EQ(Audio("play Sounds/coin+01.ogg"), 1);
    EXPECT_EQ(scene->m_MsgLabel->string(), "+ " + std::to_string(coins) + " coins");
    EXPECT_TRUE(scene->m_MsgLabel->isVisible());
    EXPECT_FLOAT_EQ(scene->m_fMsgTime, 2.0f);
    scene->gameplaytick(0.01f);  // still on the box, still nothing more
    EXPECT_EQ(scene->m_iEarnCoin - before, coins);
    harness.advance(1.2);  // the opening animation ends by hiding the box
    EXPECT_FALSE(scene->m_Itembox->isVisible());
}

TEST_F(RoundFlowTest, BallBesideTheBoxTakesNothing) {
    PlayStage();
    scene->m_iItemboxTime = scene->m_iTime;
    scene->gameplaytick(0.01f);
    const eng::Vec2 box = scene->m_Itembox->position();
    // 40 units to the side is already outside the reach of the box, which stays open for a later
    // ball.
    AddBall({box.x + 40, box.y}, {-5, 0});
    scene->gameplaytick(0.01f);
    EXPECT_TRUE(scene->m_bItembox);
    EXPECT_EQ(scene->m_iEarnCoin, 0);
}

TEST_F(RoundFlowTest, RankingGameNeverShowsTheItemBox) {
    PlayRanking();
    // The steps see each second from 60 down to 1, so a box time left set in a ranking game would
    // come up in one of them.
    for (int second = 0; second < 60; ++second) {
        scene->gameplaytick(0.01f);
        Tick();
    }
    EXPECT_FALSE(scene->m_Itembox->isVisible());
    EXPECT_EQ(scene->m_iEarnCoin, 0);
}

// ---- play step: the ball-count digit ----

TEST_F(RoundFlowTest, DigitShowsOnlyForNineBallsOrFewerOncePerChange) {
    PlayStage();
    struct Step {
        int balls;
        // The digit expected to start its animation in this step, which is the ball count itself
        // when it is 9 or less, above 0 and not yet shown.
        int shownDigit;  // -1: no new animation
    };
    // Covers both edges: 10 shows nothing and 9 does, 1 does and 0 does not. The repeated 9 checks
    // that an unchanged count does not start the animation again.
    const Step steps[] = {{20, -1}, {10, -1}, {9, 9}, {9, -1}, {8, 8}, {1, 1}, {0, -1}};
    for (const Step& step : steps) {
        // Hides the digits and stops their animations from the step before, so whatever is visible
        // or running below was started by this step.
        scene->callBackNumber(nullptr);
        for (eng::Sprite* digit : scene->m_NumberSprite) digit->stopAllActions();
        scene->m_iBall = step.balls;
        scene->gameplaytick(0.01f);
        for (int digit = 0; digit < 10; ++digit) {
            eng::Sprite* sprite = scene->m_NumberSprite[static_cast<std::size_t>(digit)];
            EXPECT_EQ(sprite->isVisible(), digit == step.shownDigit)
                << "balls " << step.balls << " digit " << digit;
            EXPECT_EQ(sprite->numberOfRunningActions(), digit == step.shownDigit ? 1u : 0u);
        }
    }
    // A count of 0 shows no digit and so does not replace the last one shown.
    EXPECT_EQ(scene->m_iShownBall, 1);
}

TEST_F(RoundFlowTest, DigitAnimationEndsHiddenAtItsScale) {
    PlayStage();
    scene->m_iBall = 5;
    scene->gameplaytick(0.01f);
    harness.advance(0.4);
    // The digit grows well past its normal size midway; by 0.9 seconds it is hidden and back at
    // the main scale, ready to be shown again.
    EXPECT_GT(scene->m_NumberSprite[5]->scale(), 1.5f);
    harness.advance(0.5);
    EXPECT_FALSE(scene->m_NumberSprite[5]->isVisible());
    EXPECT_FLOAT_EQ(scene->m_NumberSprite[5]->scale(), g_fMainScale);
}

// ---- the message step ----

struct BuyStateCase {
    // States 2 and 4 return to the lobby and stop the message step, 2 keeping its value and 4
    // going back to 0. State 3 goes back to 0 and drops the continue without leaving; 0 and 1
    // change nothing.
    int state;
    int lobbyReturns;
    int stateAfter;
    bool stillScheduled;
};

class BuyStateTest : public RoundFlowTest, public ::testing::WithParamInterface<BuyStateCase> {};

TEST_P(BuyStateTest, MessageStepHandsOverToTheLobbyOrResets) {
    const BuyStateCase c = GetParam();
    scene->m_bContinue = true;
    g_iBuyState = c.state;
    harness.frame();
    // The second frame shows that the lobby return happens once and does not repeat while the
    // state is still 2.
    harness.frame();
    EXPECT_EQ(scene->lobbyReturns, c.lobbyReturns);
    EXPECT_EQ(g_iBuyState, c.stateAfter);
    EXPECT_EQ(scene->isScheduled("gameMsgtick"), c.stillScheduled);
    if (c.state == 3) {
        EXPECT_FALSE(scene->m_bContinue);
    }
}

INSTANTIATE_TEST_SUITE_P(States, BuyStateTest,
                         ::testing::Values(BuyStateCase{0, 0, 0, true}, BuyStateCase{1, 0, 1, true},
                                           BuyStateCase{2, 1, 2, false},
                                           BuyStateCase{3, 0, 0, true},
                                           BuyStateCase{4, 1, 0, false}));

TEST_F(RoundFlowTest, MessageShowsItemCountdownsAndHidesWhenItsTimeIsUp) {
    PlayStage();
    scene->m_MsgLabel->setString("something");
    scene->m_MsgLabel->setVisible(true);
    scene->m_fMsgTime = 0.5f;
    scene->m_fPauseTime = 3.5f;
    scene->gameMsgtick(0.1f);
    // Seconds are cut to whole numbers, so 3.5 reads 3. The countdown replaces whatever text the
    // label held.
    EXPECT_EQ(scene->m_MsgLabel->string(), "PAUSE : 3");
    scene->m_fClearTime = 4.2f;
    scene->gameMsgtick(0.1f);
    EXPECT_EQ(scene->m_MsgLabel->string(), "Clear : 4");  // the clear count wins
    // The first two steps leave 0.3 of the message time and this one uses it up, yet the label is
    // still visible: hiding falls to the next step, the first to find no time left.
    scene->gameMsgtick(0.4f);
    EXPECT_TRUE(scene->m_MsgLabel->isVisible());
    scene->gameMsgtick(0.01f);
    EXPECT_FALSE(scene->m_MsgLabel->isVisible());
    EXPECT_EQ(scene->m_MsgLabel->string(), "");
}

TEST_F(RoundFlowTest, CoinLabelShowsTheWalletInTheMenuAndTheWinningsInPlay) {
    g_iGameMoney = 1234;
    auto menuBack = eng::Node::create();
    // The scene field is a plain pointer, so the node is also added as a child and lives as long
    // as the scene uses it. Whether it is visible decides which amount the label shows.
    scene->m_MenuBack = menuBack.get();
    scene->addChild(menuBack);
    scene->m_iEarnCoin = 17;
    scene->gameMsgtick(0.01f);
    EXPECT_EQ(scene->m_CoinLabel->string(), "     1234  ");
    menuBack->setVisible(false);
    scene->gameMsgtick(0.01f);
    EXPECT_EQ(scene->m_CoinLabel->string(), "     17  ");
}

TEST_F(RoundFlowTest, MenuCountersFollowTheCards) {
    auto card = GameItem::create(2, {100, 100});
    ASSERT_NE(card, nullptr);
    card->SetCount(4);
    auto label = eng::Label::create("", "Arial", 25);
    // Card and label share a slot, and the message step copies the count of the card into the
    // label of the same index.
    scene->m_MenuItemCard[1] = card;
    scene->m_MenuItemCountLabel[1] = label.get();
    scene->addChild(label);
    // The fixture pictures have no menu panel: the counters' menu is a node of the test's own.
    auto back = eng::Node::create();
    scene->m_MenuBack = back.get();
    scene->addChild(back);
    scene->gameMsgtick(0.01f);
    EXPECT_EQ(label->string(), "4");
    // In play the menu is hidden and its counts wait; they follow again once it is back.
    scene->m_MenuBack->setVisible(false);
    // The count changes while the menu is hidden, so the label must keep its old 4 until the menu
    // returns.
    card->SetCount(3);
    scene->gameMsgtick(0.01f);
    EXPECT_EQ(label->string(), "4");
    scene->m_MenuBack->setVisible(true);
    scene->gameMsgtick(0.01f);
    EXPECT_EQ(label->string(), "3");
}

struct CountUpCase {
    int earned;
    // How much one message step adds to the shown coins, whatever time that step is given.
    float step;
};

class CountUpTest : public RoundFlowTest, public ::testing::WithParamInterface<CountUpCase> {};

TEST_P(CountUpTest, ResultCoinsCountUpFasterForBiggerWins) {
    const CountUpCase c = GetParam();
    auto panel = eng::Node::create();
    auto coins = eng::Label::create("COINS : ", "Arial", 50);
    eng::Label* label = coins.get();
    panel->addChild(coins, 5, 3);
    // The scene is handed only the panel, so the step has to find the coin label among the panel's
    // children.
    scene->m_ResultPanel = panel.get();
    scene->addChild(panel);
    scene->m_iEarnCoin = c.earned;
    scene->m_fShownCoin = 0;
    scene->gameMsgtick(0.01f);
    EXPECT_FLOAT_EQ(scene->m_fShownCoin, c.step);
    // The label cuts the fraction: after a step of 0.5 it still reads 0.
    EXPECT_EQ(label->string(), "COINS : " + std::to_string(int(c.step)));
    // Starts at the full amount, where a further step must not count past it: 501 stays 501
    // although the step is 5.
    scene->m_fShownCoin = float(c.earned);
    scene->gameMsgtick(0.01f);
    EXPECT_EQ(label->string(), "COINS : " + std::to_string(c.earned));
}

// The cases sit on both sides of each band edge: up to 100 coins the step is 0.5, up to 300 it is
// 1, up to 500 it is 2, and above that 5.
INSTANTIATE_TEST_SUITE_P(Bands, CountUpTest,
                         ::testing::Values(CountUpCase{100, 0.5f}, CountUpCase{101, 1},
                                           CountUpCase{300, 1}, CountUpCase{301, 2},
                                           CountUpCase{500, 2}, CountUpCase{501, 5}));

}  // namespace
