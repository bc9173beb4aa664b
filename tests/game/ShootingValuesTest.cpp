// The values the shooting event hands the framework, and what the framework makes of them: the
// round table and texts, times and bullets, coins, the menu cards, the ranking lock and the
// achievements of event 5.

#include <gtest/gtest.h>

#include "RecordingPlatformServices.h"
#include "ShootingTestSupport.h"
#include "shared/Globals.h"

namespace {

using namespace eventtest;

TEST(ShootingValues, TheTableHoldsTheEventsOwnValues) {
    const EventValues& v = ShootingValues();
    EXPECT_EQ(v.eventCode, 5);
    EXPECT_STREQ(v.leaderboard, "LB_EVENT5");
    ASSERT_EQ(v.roundTable, &ShootingRoundPoint);
    const RoundTable expected = {20,  40,  60,  85,  110, 135, 160, 185,
                                 210, 235, 260, 285, 310, 335, 360};
    EXPECT_EQ(*v.roundTable, expected);
    EXPECT_STREQ(v.roundTextEnglish, "Score more than %d");
    EXPECT_STREQ(v.roundTextKorean, "%d점 이상 득점하세요");
    EXPECT_EQ(v.stageSeconds, 40);
    EXPECT_EQ(v.stageBalls, 25);
    EXPECT_EQ(v.rankingSeconds, 60);
    EXPECT_EQ(v.rankingRound, 100);
    EXPECT_EQ(v.rankingBalls, 1000);
    EXPECT_EQ(v.rankingUnlockRound, 5);
    EXPECT_EQ(v.howToBoxType, 9);
    EXPECT_TRUE(v.gravityTimesScale);
    EXPECT_FLOAT_EQ(v.gravity.y, -10);
    EXPECT_FLOAT_EQ(v.ballGravityScale, 0);
    EXPECT_EQ(v.itemboxTimeRange, 80);
    EXPECT_FLOAT_EQ(v.itemboxArea.xRange, 0.8f);
    EXPECT_FLOAT_EQ(v.itemboxArea.xOffset, 0.1f);
    EXPECT_FLOAT_EQ(v.itemboxArea.yRange, 1.0f / 3);
    EXPECT_FLOAT_EQ(v.itemboxArea.yOffset, 0.5f);
    EXPECT_EQ(v.itemboxCoinsBase, 200);
    EXPECT_EQ(v.itemboxCoinsPerRound, 50);
    EXPECT_EQ(v.pointsNormal, 1);
    EXPECT_EQ(v.pointsBonus, 2);
    EXPECT_EQ(v.coinsNormal, 1);
    EXPECT_EQ(v.coinsBonus, 3);
    EXPECT_EQ(v.roundClearCoins, &ShootingRoundClearCoins);
}

class ShootingMenuTest : public ::testing::Test {
  protected:
    void TearDown() override { SetPlatformServices(nullptr); }
    ShootingFixture f;
};

TEST_F(ShootingMenuTest, BulletAndNoBombCardsSayWhatTheyDoHereInBothLanguages) {
    struct {
        int nation;
        const char* bullets;
        const char* noBomb;
    } const cases[] = {
        {0, "Add 3 bullets", "No bomb \n for 10 sec"},
        {NATION_KOREAN, "총알 3개 추가", "10초간 폭탄 \n 생성 안됨"},
    };
    for (const auto& c : cases) {
        g_NationCode = c.nation;
        ASSERT_NE(f.Build(), nullptr);
        EXPECT_EQ(f.scene->m_MenuItemCard[ITEM_ADD_BALL - 1]->GetDescription(), c.bullets);
        EXPECT_EQ(f.scene->m_MenuItemCard[ITEM_CLEAR - 1]->GetDescription(), c.noBomb);
    }
}

TEST_F(ShootingMenuTest, RankingOpensOnceSixRoundsWereReached) {
    struct {
        int bestRound;
        bool opens;
    } const cases[] = {{5, false}, {6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bestRound);
        g_GameRound[4] = c.bestRound;
        ASSERT_NE(f.Build(), nullptr);
        ASSERT_TRUE(f.harness.press("Button/rankingmode.png"));
        EXPECT_EQ(f.scene->m_iGameMode == MODE_RANKING, c.opens);
        EXPECT_EQ(f.scene->m_bPlaying, c.opens);
        // Opened, the item upload has failed here without a server and says so instead.
        EXPECT_EQ(
            f.scene->m_NoticeBox->GetText() == "Completion More than \n five round in stage mode",
            !c.opens);
    }
}

TEST_F(ShootingMenuTest, AStageGameUnlocksTheAchievementOfTheRoundReached) {
    struct {
        int round;
        const char* achievement;
    } const cases[] = {{16, "ACH_EVENT5_1"}, {15, "ACH_EVENT5_2"}, {11, "ACH_EVENT5_2"},
                       {10, "ACH_EVENT5_3"}, {6, "ACH_EVENT5_3"},  {5, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.round);
        SetPlatformServices(std::make_unique<RecordingPlatformServices>());
        ASSERT_NE(f.Build(), nullptr);
        f.PlayStage();
        f.scene->m_iRound = c.round;
        f.scene->GameOver(c.round > 15 ? 2 : 1);
        std::vector<std::string> unlocked;
        for (const std::string& call :
             static_cast<RecordingPlatformServices&>(CurrentPlatformServices()).calls())
            if (call.rfind("unlockAchievement ACH_EVENT", 0) == 0) unlocked.push_back(call);
        if (c.achievement) {
            EXPECT_EQ(unlocked,
                      std::vector<std::string>{std::string("unlockAchievement ") + c.achievement});
        } else {
            EXPECT_TRUE(unlocked.empty());
        }
    }
}

}  // namespace
