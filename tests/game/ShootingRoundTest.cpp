// The shooting event's round flow: the launch tick, the round end rule (time out, empty
// magazine, cleared or lost, all rounds), ranking mode, the in-play items and the values it hands
// the framework.

#include <gtest/gtest.h>

#include <set>

#include "GameShootingValues.h"
#include "RecordingPlatformServices.h"
#include "ShootingTestSupport.h"
#include "eng/Settings.h"
#include "shared/Globals.h"

namespace {

using namespace eventtest;
using namespace shooting;

// Drives a real scene through its rounds by calling its ticks directly and reading its fields.
// Globals such as g_iStartRound and g_Itemcount are set before PlayStage, because the round and
// the item cards are taken from them when play starts. gameTargetCreatetick then launches, while
// gametimetick counts a second and judges the round. Tests that need real motion or a running
// countdown let the harness run frames, and table tests build a new scene for each row so that one
// outcome cannot leak into the next.
class ShootingRoundTest : public ::testing::Test {
  protected:
    // A fatal failure here makes the framework skip the test body, so the tests can use f.scene
    // without a null check.
    void SetUp() override { ASSERT_NE(f.Build(), nullptr); }
    bool RoundBoxSays(const std::string& text) const {
        // Both parts count: the right text in a closed box does not mean that the player sees it.
        return f.scene->m_RoundBox->TesaBoxIsOpen() && f.scene->m_RoundBox->GetText() == text;
    }
    // Kinds of the target records now in the sky.
    std::multiset<int> SkyKinds() const {
        // A multiset keeps duplicates, so count() on it tells how many bodies of a kind are
        // flying.
        std::multiset<int> kinds;
        for (const targetbody& record : f.scene->Targets()) kinds.insert(FixtureTag(record.pBody));
        return kinds;
    }
    static int FixtureTag(b2Body* body) {
        // The fixture's user data holds the address of an int tag, stored as an integer. The body
        // needs at least one fixture, and its first one must carry such an address, or this reads
        // through a bad pointer.
        return *reinterpret_cast<const int*>(body->GetFixtureList()->GetUserData().pointer);
    }
    ShootingFixture f;
};

TEST_F(ShootingRoundTest, FirstRoundLastsFortySecondsWithTwentyFiveBullets) {
    f.scene->StartGame(MODE_STAGE);
    EXPECT_EQ(f.scene->m_iTime, 40);
    EXPECT_EQ(f.scene->m_iBall, 25);
    EXPECT_TRUE(RoundBoxSays("Score more than 20"));
    EXPECT_FALSE(f.scene->m_bPlaying) << "play waits for the round box";
}

// Reaching the goal is enough: 20 points clear round 1 and 19 lose it. A negative score is simply
// a loss.
TEST_F(ShootingRoundTest, TimeOutClearsOrLosesTheRoundAtTheSecondAfterZero) {
    struct {
        int points;
        bool cleared;
    } const cases[] = {{20, true}, {19, false}, {-3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        ASSERT_NE(f.Build(), nullptr);
        f.PlayStage();
        f.AddTarget(BODY_TARGET, {300, 400});
        // A second since the last shot gets past the half second wait, so the next call fires. The
        // bullet and the target above are there to show that the round end removes both.
        f.scene->m_fShotTime = 1;
        f.scene->gameballCreatetick({640, 600});
        f.scene->m_iPoint = c.points;
        // From 1 the first tick only brings the clock to 0; the second tick finds it at 0 and
        // judges the round.
        f.scene->m_iTime = 1;
        f.scene->gametimetick(1);
        EXPECT_EQ(f.scene->m_iTime, 0);
        EXPECT_TRUE(f.scene->m_bPlaying) << "zero shows for a whole second";
        f.scene->gametimetick(1);
        // The label still shows the finished round's last values, 24 bullets after one shot,
        // although a cleared round has already refilled m_iBall to 25.
        EXPECT_EQ(f.scene->m_TimeLabel->string(), "Time : 0    Bullet : 24");
        if (c.cleared) {
            EXPECT_TRUE(f.scene->gameOvers.empty());
            EXPECT_EQ(f.scene->m_iRound, 2);
            EXPECT_EQ(f.scene->m_iTime, 50);
            EXPECT_EQ(f.scene->m_iBall, 25);
            EXPECT_EQ(f.scene->m_iEarnCoin, 5);
            EXPECT_TRUE(f.scene->Targets().empty());
            EXPECT_TRUE(f.Bullets().empty());
            EXPECT_TRUE(RoundBoxSays("Score more than 40"));
        } else {
            EXPECT_EQ(f.scene->gameOvers, std::vector<int>{EventLayer::kGameLost});
            EXPECT_TRUE(f.scene->Targets().empty()) << "game over clears the sky";
        }
        EXPECT_FALSE(f.scene->m_bPlaying);
    }
}

TEST_F(ShootingRoundTest, EmptyMagazineEndsTheRoundAtTheNextSecondWhileItsBulletStillFlies) {
    f.PlayStage();
    // One bullet is left and the score is above round 1's goal, so the shot empties the magazine
    // and the next tick clears the round.
    f.scene->m_iBall = 1;
    f.scene->m_iPoint = 25;
    f.scene->m_fShotTime = 1;
    f.scene->gameballCreatetick({640, 600});
    ASSERT_EQ(f.Bullets().size(), 1u);
    const int time = f.scene->m_iTime;
    f.scene->gametimetick(1);
    // The flying bullet does not delay the end: the judgement looks at the magazine, not at the
    // sky.
    EXPECT_EQ(f.scene->m_iRound, 2);
    EXPECT_EQ(f.scene->m_iTime, 50) << "one second was taken first: " << time;
    EXPECT_TRUE(f.Bullets().empty()) << "its hit would no longer count";
}

TEST_F(ShootingRoundTest, ClearingRoundFifteenEndsTheGameAllClear) {
    g_iStartRound = 15;
    f.PlayStage();
    f.scene->m_iPoint = 360;
    f.scene->m_iTime = 0;
    f.scene->gametimetick(1);
    EXPECT_EQ(f.scene->gameOvers, std::vector<int>{EventLayer::kGameAllClear});
    // The round number is raised before the game ends, so it stands one past the last playable
    // round.
    EXPECT_EQ(f.scene->m_iRound, 16);
    EXPECT_EQ(f.scene->m_iEarnCoin, 300);
}

TEST_F(ShootingRoundTest, ABoughtContinueReplaysTheLostRoundForFortySecondsWithItsPoints) {
    g_iGameMoney = 5000;
    g_iStartRound = 3;
    f.PlayStage();
    // A value other than 40 proves below that the continue sets the clock itself instead of
    // leaving it alone.
    f.scene->m_iTime = 50;  // as any round after the first
    f.AddTarget(BODY_TARGET, {300, 400});
    f.scene->m_fShotTime = 1;
    f.scene->gameballCreatetick({640, 600});
    // Emptied after the shot, since an empty magazine would have refused it. With 45 points
    // against a goal of 60 the next tick loses the round.
    f.scene->m_iBall = 0;
    f.scene->m_iPoint = 45;
    f.scene->gametimetick(1);
    ASSERT_EQ(f.scene->gameOvers, std::vector<int>{EventLayer::kGameLost});
    ASSERT_TRUE(f.scene->m_ContinueCard && f.scene->m_ContinueCard->BoxIsOpen());

    f.scene->m_ContinueCard->menuConfirmCallback(nullptr);
    // The replayed round is read after one frame, which gives the scene time to act on the
    // confirmed card.
    f.harness.frame();
    EXPECT_EQ(f.scene->m_iRound, 3);
    EXPECT_EQ(f.scene->m_iPoint, 45);
    EXPECT_EQ(f.scene->m_iTime, 40) << "the round after a continue starts the game anew";
    EXPECT_EQ(f.scene->m_iBall, 25);
    EXPECT_TRUE(f.scene->Targets().empty());
    EXPECT_TRUE(f.Bullets().empty());
    EXPECT_TRUE(RoundBoxSays("Score more than 60"));
    // Offline, the new game's item upload fails while the round box is open; its notice is
    // closed as a player would.
    f.harness.advance(0.1);
    f.CloseRoundBox();
    if (f.scene->m_NoticeBox->TesaBoxIsOpen()) f.scene->m_NoticeBox->TesaBoxClose();
    // Closing the boxes does not bring play back at once; it has to be running again by the end of
    // this wait.
    f.harness.advance(1.05);
    EXPECT_TRUE(f.scene->m_bPlaying);
    EXPECT_TRUE(f.scene->Gun()->isVisible());
}

// The listed rounds pay a rate times the round number: 5 up to round 3, 10 for rounds 4 and 5, 20
// for rounds 6 and 15, and 200 for round 16. Round 4 thus gives 4 * 10 = 40 and round 16 gives 16
// * 200 = 3200.
TEST_F(ShootingRoundTest, RoundClearCoinsByRound) {
    const std::pair<int, int> cases[] = {{1, 5},   {3, 15},   {4, 40},   {5, 50},
                                         {6, 120}, {15, 300}, {16, 3200}};
    for (const auto& [round, coins] : cases) {
        SCOPED_TRACE(round);
        EXPECT_EQ(ShootingValues().roundClearCoins(round, 0), coins);
    }
}

TEST_F(ShootingRoundTest, NothingCountsOrLaunchesBeforeTheRoundBoxIsClosed) {
    f.scene->StartGame(MODE_STAGE);
    f.scene->gametimetick(1);
    f.scene->gameTargetCreatetick(0.7f);
    EXPECT_EQ(f.scene->m_iTime, 40);
    EXPECT_TRUE(f.scene->Targets().empty());
}

// No frame runs between the ticks, so launched targets do not fly away and the records can be
// counted at the end.
TEST_F(ShootingRoundTest, RoundsOneToThreeNeverLaunchBombsAndOneTargetCallInFourIsEmpty) {
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NE(f.Build(), nullptr);
        g_iStartRound = round;
        f.PlayStage();
        int targetAttempts = 0;
        for (int tick = 0; tick < 300; ++tick) {
            f.scene->gameTargetCreatetick(0.7f);
            // The flag tells what the tick just tried, even if nothing came of it, so a clear flag
            // marks a target attempt.
            if (!f.scene->m_bLastObstacle) ++targetAttempts;
        }
        for (int kind : SkyKinds()) EXPECT_TRUE(kind == TAG_TARGET || kind == TAG_BONUS_TARGET);
        // Bomb attempts make nothing this early; about a quarter of target attempts neither.
        const float share = float(f.scene->Targets().size()) / float(targetAttempts);
        // The kind draw launches on 0.15 + 0.6 = 0.75 of its range. The bounds leave 0.07 on
        // either side for chance.
        EXPECT_GT(share, 0.68f);
        EXPECT_LT(share, 0.82f);
        // About 250 of the 300 ticks try a target and 0.15 of those give a bonus, some 37 on
        // average, well above the 27 asked for here.
        EXPECT_GT(SkyKinds().count(TAG_BONUS_TARGET), 300 * 0.09);
    }
}

TEST_F(ShootingRoundTest, ABombAttemptIsAlwaysFollowedByATargetAttempt) {
    g_iStartRound = 12;
    f.PlayStage();
    int bombAttempts = 0;
    bool last = false;
    for (int tick = 0; tick < 400; ++tick) {
        f.scene->gameTargetCreatetick(0.7f);
        if (f.scene->m_bLastObstacle) {
            ++bombAttempts;
            // Here last still holds the previous tick's flag; it is updated after the check.
            EXPECT_FALSE(last) << "two bomb attempts in a row at tick " << tick;
        }
        last = f.scene->m_bLastObstacle;
    }
    // Attempts come at a fifth of the ticks that follow a target attempt: 1/6 of all ticks.
    EXPECT_GT(bombAttempts, 400 / 6 - 25);
    // If p is the share of bomb attempts, p = 0.2 * (1 - p) gives 1/6. Of 400 ticks that is about
    // 66, and 25 either way allows for chance.
    EXPECT_LT(bombAttempts, 400 / 6 + 25);
    const auto kinds = SkyKinds();
    EXPECT_GT(kinds.count(TAG_BOMB) + kinds.count(TAG_BOMB2), 0u);
}

TEST_F(ShootingRoundTest, ABulletTakesTheItemBoxsCoinsATargetInItDoesNot) {
    g_iStartRound = 3;
    f.PlayStage();
    // The box appears when the clock matches this value, so setting it to the current time brings
    // it out on the next tick.
    f.scene->m_iItemboxTime = f.scene->m_iTime;
    f.scene->gameplaytick(0.01f);
    ASSERT_TRUE(f.scene->m_Itembox->isVisible());
    const eng::Vec2 box = f.scene->m_Itembox->position();
    EXPECT_GE(box.y, 0.5f * 720) << "the box hangs in the sky, within a bullet's reach";
    EXPECT_LT(box.y, 0.5f * 720 + 720 / 3.0f);

    // Placed right on the box, so a check that ignored the kind of body would pay out here.
    f.AddTarget(BODY_TARGET, box);
    f.scene->gameplaytick(0.01f);
    EXPECT_EQ(f.scene->m_iEarnCoin, 0);
    EXPECT_TRUE(f.scene->m_bItembox);

    f.scene->m_fShotTime = 1;
    f.scene->gameballCreatetick({640, 600});
    ASSERT_EQ(f.Bullets().size(), 1u);
    b2Body* bullet = f.Bullets()[0];
    // Physics positions are screen units divided by 32. Starting 40 units under the box, the
    // upward bullet meets it within a few frames, whatever place the box was given.
    bullet->SetTransform({box.x / 32, (box.y - 40) / 32}, 0);
    for (int frame = 0; frame < 10 && f.scene->m_bItembox; ++frame) f.harness.frame();
    EXPECT_FALSE(f.scene->m_bItembox);
    // The reward is 200 plus a random part below 50 times the round, so round 3 gives 200 to 349
    // coins.
    EXPECT_GE(f.scene->m_iEarnCoin, 200);
    EXPECT_LT(f.scene->m_iEarnCoin, 200 + 50 * 3);
}

TEST_F(ShootingRoundTest, RankingPlaysSixtySecondsAtOnceLaunchingOnlyTheFirstBomb) {
    f.PlayRanking();
    EXPECT_TRUE(f.scene->m_bPlaying);
    EXPECT_FALSE(f.scene->m_RoundBox->TesaBoxIsOpen());
    EXPECT_EQ(f.scene->m_iTime, 60);
    EXPECT_EQ(f.scene->m_iRound, kRankingRound);
    EXPECT_EQ(f.scene->m_iBall, 1000);
    EXPECT_EQ(f.scene->m_iItemboxTime, -1) << "no item box in ranking play";
    // About a sixth of the 600 ticks try a bomb, enough for the first kind to turn up and for the
    // second to show itself if it could.
    for (int tick = 0; tick < 600; ++tick) f.scene->gameTargetCreatetick(0.7f);
    const auto kinds = SkyKinds();
    EXPECT_GT(kinds.count(TAG_BOMB), 0u);
    EXPECT_EQ(kinds.count(TAG_BOMB2), 0u);
}

TEST_F(ShootingRoundTest, RankingTimeOutEndsTheGameAfterClearingTheSkyAndKeepsTheRecord) {
    // The platform services are shared by the whole process, so the previous ones are kept and put
    // back at the end. The checks in between are EXPECTs, which do not leave the test early and so
    // cannot skip that step.
    auto previous = SetPlatformServices(std::make_unique<RecordingPlatformServices>());
    f.PlayRanking();
    f.scene->m_fShotTime = 1;
    f.scene->gameballCreatetick({640, 600});
    f.AddTarget(BODY_TARGET, {300, 400});
    f.scene->m_iBall = 0;
    f.scene->m_iPoint = 17;
    f.scene->gametimetick(1);
    EXPECT_TRUE(f.scene->gameOvers.empty()) << "an empty magazine does not end ranking play";
    // The first tick above ran with time left and ended nothing; from 0 the next one ends the
    // game.
    f.scene->m_iTime = 0;
    f.scene->gametimetick(1);
    EXPECT_EQ(f.scene->gameOvers, std::vector<int>{EventLayer::kGameLost});
    EXPECT_TRUE(f.Bullets().empty());
    EXPECT_TRUE(f.scene->Targets().empty());
    // The array counts from 0 and the settings key from 1, so entry 4 and "GamePoint5" are the
    // same record.
    EXPECT_EQ(g_GamePoint[4], 17);
    EXPECT_EQ(eng::Settings::shared().getInt("GamePoint5"), 17);
    // The cast holds only while the recording services installed at the top are the current ones.
    auto& recording = static_cast<RecordingPlatformServices&>(CurrentPlatformServices());
    EXPECT_NE(
        std::find(recording.calls().begin(), recording.calls().end(), "submitScore LB_EVENT5 17"),
        recording.calls().end());
    SetPlatformServices(std::move(previous));
}

TEST_F(ShootingRoundTest, ItemsAddTimeBulletsOrTenSecondsWithoutBombs) {
    struct {
        int kind;
        int time, bullets;
        float clear;
    } const cases[] = {{ITEM_ADD_TIME, 5, 0, 0}, {ITEM_ADD_BALL, 0, 3, 0}, {ITEM_CLEAR, 0, 0, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_NE(f.Build(), nullptr);
        // Item kinds count from 1 and the arrays from 0, hence the minus one. The count must be
        // set before play starts, or there would be no card to tap.
        g_Itemcount[c.kind - 1] = 2;
        f.PlayStage();
        const int time = f.scene->m_iTime;
        const int bullets = f.scene->m_iBall;
        auto& card = f.scene->m_PlayItemCard[static_cast<std::size_t>(c.kind - 1)];
        ASSERT_NE(card, nullptr);
        // A tap on the card row uses the item; the shot after it stays below the line.
        f.Tap(card->GetItemSprite()->position());
        EXPECT_EQ(f.scene->m_iTime, time + c.time);
        EXPECT_EQ(f.scene->m_iBall, bullets + c.bullets) << "no bullet was fired";
        // The tap lets some time pass, so the ten seconds have already begun to run down.
        EXPECT_NEAR(f.scene->m_fClearTime, c.clear, 0.05f);
        EXPECT_EQ(g_Itemcount[c.kind - 1], 1);
        EXPECT_EQ(f.scene->m_iUseItem, 1);
    }
    // The last row's scene is still in place after the loop. The label drops the fraction, so
    // slightly less than ten seconds reads as 9.
    EXPECT_EQ(f.scene->m_MsgLabel->string(), "No bomb : 9");
    EXPECT_EQ(f.scene->m_MsgLabel->color(), (eng::Color3{255, 0, 0}));
}

TEST_F(ShootingRoundTest, NoBombCountsDownAndKeepsBombsAwayTillItRunsOut) {
    g_Itemcount[ITEM_CLEAR - 1] = 1;
    g_iStartRound = 12;
    f.PlayStage();
    f.scene->UseItem(ITEM_CLEAR - 1);
    EXPECT_EQ(f.scene->m_MsgLabel->string(), "No bomb : 10");
    // Fifty attempts make an empty sky convincing, since a single one could fail by its odds
    // alone.
    for (int attempt = 0; attempt < 50; ++attempt) f.scene->CreateObstacle(12);
    EXPECT_TRUE(f.scene->Targets().empty());
    f.harness.advance(2.5);
    // 10 - 2.5 leaves 7.5 seconds, shown as 7.
    EXPECT_EQ(f.scene->m_MsgLabel->string(), "No bomb : 7");
    // Refills the clock so that the round cannot time out during the wait. In all 10.1 seconds
    // pass, just over the item's ten.
    f.scene->m_iTime = 30;
    f.harness.advance(7.6);
    EXPECT_FLOAT_EQ(f.scene->m_fClearTime, 0);
    for (int attempt = 0; attempt < 50; ++attempt) f.scene->CreateObstacle(12);
    EXPECT_FALSE(f.scene->Targets().empty());
}

TEST_F(ShootingRoundTest, KindsWithoutAnEffectHereAreNotUsedUp) {
    g_Itemcount[ITEM_CONTINUE - 1] = 1;
    f.PlayStage();
    auto& card = f.scene->m_PlayItemCard[ITEM_CONTINUE - 1];
    ASSERT_NE(card, nullptr) << "an owned kind 6 shows its card";
    // Called directly, because the effect is in question here and not the tap: a kind that does
    // nothing must cost neither a piece nor one of the round's uses.
    f.scene->UseItem(ITEM_CONTINUE - 1);
    EXPECT_EQ(g_Itemcount[ITEM_CONTINUE - 1], 1);
    EXPECT_EQ(f.scene->m_iUseItem, 0);
    for (int kind : {ITEM_PAUSE, ITEM_BONUS_BALL}) {
        g_Itemcount[kind - 1] = 3;
        f.PlayStage();
        EXPECT_EQ(f.scene->m_PlayItemCard[static_cast<std::size_t>(kind - 1)], nullptr)
            << "kind " << kind << " is not offered in play";
    }
}

TEST_F(ShootingRoundTest, AFourthItemInARoundIsRefusedWithTheLimitMessage) {
    g_Itemcount[ITEM_ADD_TIME - 1] = 5;
    f.PlayStage();
    for (int use = 0; use < 4; ++use) f.scene->UseItem(ITEM_ADD_TIME - 1);
    // Three of the five were used; the fourth call left the stock alone.
    EXPECT_EQ(g_Itemcount[ITEM_ADD_TIME - 1], 2);
    EXPECT_EQ(f.scene->m_MsgLabel->string(), "exceed limit of use \n Only 3 items each round");
}

}  // namespace
