// The values the shooting event hands the framework, and what the framework makes of them: the
// round table and texts, times and bullets, coins, the menu cards, the ranking lock and the
// achievements of event 5.

#include <gtest/gtest.h>

#include "GameShootingValues.h"
#include "RecordingPlatformServices.h"
#include "ShootingTestSupport.h"
#include "shared/Globals.h"

namespace {

using namespace eventtest;

TEST(ShootingValues, TheTableHoldsTheEventsOwnValues) {
    // Each value is written out again here rather than derived, so a deliberate change to the
    // event's table has to be repeated in this test.
    const EventValues& v = ShootingValues();
    EXPECT_EQ(MissingValue(v), nullptr);
    EXPECT_EQ(v.eventCode, 5);
    // This compares addresses, so an equal copy of the table would not pass. It is an ASSERT
    // because the pointer is dereferenced below.
    ASSERT_EQ(v.roundTable, &ShootingRoundPoint);
    // Fifteen rounds: steps of 20 up to 60, then steps of 25, ending at 60 + 12 * 25 = 360.
    const RoundTable expected = {20,  40,  60,  85,  110, 135, 160, 185,
                                 210, 235, 260, 285, 310, 335, 360};
    EXPECT_EQ(*v.roundTable, expected);
    EXPECT_STREQ(v.roundText.english, "Score more than %d");
    EXPECT_STREQ(v.roundText.korean, "%d점 이상 득점하세요");
    EXPECT_EQ(v.firstRoundSeconds, 40);
    EXPECT_EQ(v.stageSeconds, 50);
    EXPECT_EQ(v.stageBalls, 25);
    EXPECT_EQ(v.rankingSeconds, 60);
    EXPECT_EQ(v.rankingRound, 100);
    EXPECT_EQ(v.rankingBalls, 1000);
    EXPECT_EQ(v.rankingUnlockRound, 5);
    EXPECT_EQ(v.howToBoxType, 9);
    EXPECT_TRUE(v.gravityTimesScale);
    EXPECT_FLOAT_EQ(v.gravity.y, -10);
    EXPECT_FLOAT_EQ(v.ballGravityScale, 0);
    EXPECT_FLOAT_EQ(v.ballCreateInterval, 0) << "no ball supply: a tap fires";
    EXPECT_FLOAT_EQ(v.targetCreateInterval, 0.7f);
    EXPECT_EQ(v.itemboxTimeRange, 80);
    // Taken as offset plus range, the area runs from 0.1 to 0.9 across and from 0.5 to about 0.83
    // up.
    EXPECT_FLOAT_EQ(v.itemboxArea.xRange, 0.8f);
    EXPECT_FLOAT_EQ(v.itemboxArea.xOffset, 0.1f);
    EXPECT_FLOAT_EQ(v.itemboxArea.yRange, 1.0f / 3);
    EXPECT_FLOAT_EQ(v.itemboxArea.yOffset, 0.5f);
    EXPECT_EQ(v.itemboxCoinsBase, 200);
    EXPECT_EQ(v.itemboxCoinsPerRound, 50);
    // The whole mask is compared, so an extra item fails as well as a missing one; items 3 and 4
    // are not in it.
    EXPECT_EQ(v.inPlayItems, ItemBit(1) | ItemBit(2) | ItemBit(5) | ItemBit(6));
    EXPECT_STREQ(v.clearCountdownText, "No bomb : %d");
    EXPECT_FALSE(v.swipe.on);
    EXPECT_FLOAT_EQ(v.hazards.chance, 0);
}

TEST(ShootingValues, TheTopBarRunsAlongTheTopEdgeInBlack) {
    const HudPlacement& hud = ShootingValues().hud;
    // The coin label and its icon share x 0.84 and differ only in height, 0.99 against 0.96, so
    // moving one sideways means moving the other.
    const struct {
        const char* what;
        ScreenPlace place, expected;
    } places[] = {
        {"time", hud.timeLabel, {0.5f, 0.99f}},   {"score", hud.scoreLabel, {0.1f, 0.99f}},
        {"coins", hud.coinLabel, {0.84f, 0.99f}}, {"coin icon", hud.coinIcon, {0.84f, 0.96f}},
        {"digits", hud.digits, {0.75f, 0.9f}},    {"banner", hud.goalSprite, {0.5f, 0.5f}},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.what);
        EXPECT_FLOAT_EQ(p.place.x, p.expected.x);
        EXPECT_FLOAT_EQ(p.place.y, p.expected.y);
    }
    EXPECT_EQ(hud.coinIconAnchor, (eng::Vec2{0.5f, 0.5f})) << "centred";
    EXPECT_FLOAT_EQ(hud.coinIconScale, 1);
    EXPECT_FLOAT_EQ(hud.labelFontSize, 40);
    EXPECT_EQ(hud.labelColor, eng::kBlack);
    EXPECT_TRUE(hud.hasDigits);
    EXPECT_FLOAT_EQ(hud.itemCardRow, 0.2f);
}

class ShootingMenuTest : public ::testing::Test {
  protected:
    // The platform services are global, and one test below installs a recorder. TearDown also runs
    // after a failed ASSERT, so the recorder never reaches the next test.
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
        // Set before Build, so the scene is created with the language already chosen.
        g_NationCode = c.nation;
        ASSERT_NE(f.Build(), nullptr);
        // The menu picture spans the 1280 x 720 window: cards 2 and 5 sit at x 280, at 0.65 and
        // 0.45 of its height.
        f.Tap({280, 0.65f * 720});
        // rfind with position 0 can match only at the start, so this is a "begins with" check;
        // whatever follows the prefix in the label is not tested.
        EXPECT_EQ(f.scene->m_ItemDescLabel->string().rfind(c.bullets, 0), 0u)
            << f.scene->m_ItemDescLabel->string();
        f.Tap({280, 0.45f * 720});
        EXPECT_EQ(f.scene->m_ItemDescLabel->string().rfind(c.noBomb, 0), 0u)
            << f.scene->m_ItemDescLabel->string();
    }
}

// The table's rankingUnlockRound is 5, and a best round of exactly 5 is still refused: the round
// has to be passed, not just reached.
TEST_F(ShootingMenuTest, RankingOpensOnceSixRoundsWereReached) {
    struct {
        int bestRound;
        bool opens;
    } const cases[] = {{5, false}, {6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bestRound);
        // Best rounds are indexed from 0, so event 5 is at index 4. It is stored before the scene
        // is built.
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

// The rows sit on both sides of each limit: 16 earns the first achievement, 11 to 15 the second, 6
// to 10 the third, and 5 earns none.
TEST_F(ShootingMenuTest, AStageGameUnlocksTheAchievementOfTheRoundReached) {
    struct {
        int round;
        const char* achievement;
    } const cases[] = {{16, "ACH_EVENT5_1"}, {15, "ACH_EVENT5_2"}, {11, "ACH_EVENT5_2"},
                       {10, "ACH_EVENT5_3"}, {6, "ACH_EVENT5_3"},  {5, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.round);
        // A new recorder for each row, so unlocks from earlier rows are not counted again.
        SetPlatformServices(std::make_unique<RecordingPlatformServices>());
        ASSERT_NE(f.Build(), nullptr);
        f.PlayStage();
        // Written after PlayStage has started the game, so the game over sees the row's round
        // without the earlier ones being played.
        f.scene->m_iRound = c.round;
        // The table has 15 rounds, so 16 can only mean that all were cleared; the other rows end
        // as a lost game.
        f.scene->GameOver(c.round > 15 ? EventLayer::kGameAllClear : EventLayer::kGameLost);
        std::vector<std::string> unlocked;
        // Only the ACH_EVENT unlocks are kept, so other platform calls made during the game do not
        // disturb the comparison.
        for (const std::string& call :
             static_cast<RecordingPlatformServices&>(CurrentPlatformServices()).calls())
            if (call.rfind("unlockAchievement ACH_EVENT", 0) == 0) unlocked.push_back(call);
        if (c.achievement) {
            // The whole list is compared, so the better achievement must come alone, without the
            // lesser ones.
            EXPECT_EQ(unlocked,
                      std::vector<std::string>{std::string("unlockAchievement ") + c.achievement});
        } else {
            EXPECT_TRUE(unlocked.empty());
        }
    }
}

}  // namespace
