// One whole goal-kick session through the player's input: buy in the menu, start, use the item,
// lose to the clock, decline the continue, watch the result panel and return to the menu; then
// the coins, item counts and records read back after a restart on the same data folder.

#include <gtest/gtest.h>

#include "EventFlowSupport.h"
#include "eng/SecureStore.h"
#include "eng/Settings.h"
#include "shared/Globals.h"
#include "shared/SavedState.h"

using eventflow::EventFlowTest;

namespace {

TEST_F(EventFlowTest, ASessionSurvivesARestart) {
    eng::Settings::shared().setInt("GameMoney", 1000);
    LoadSavedState();
    GameScene& game = Start();

    harness.tap(MenuCardPoint(0));
    ASSERT_TRUE(Press("Button/buybt.png"));
    ASSERT_TRUE(Press("Button/buybt.png"));
    EXPECT_EQ(g_iGameMoney, 400);
    harness.frame();
    EXPECT_EQ(game.m_CoinLabel->string(), "     400  ");

    StartStageGame();
    const int time = game.m_iTime;
    harness.tap(PlayCardPoint(0));
    EXPECT_EQ(game.m_iTime, time + 5);
    EXPECT_EQ(g_Itemcount[0], 1);

    // Coins won during the round, as a collected item box would have given them.
    game.m_iEarnCoin = 120;
    harness.advance(36);
    ASSERT_FALSE(game.m_bPlaying) << "no goal scored, the clock ends round 1";
    ASSERT_TRUE(game.m_ContinueCard->BoxIsOpen());
    EXPECT_EQ(g_iGameMoney, 520) << "banked before the continue question";
    ASSERT_TRUE(Press("Item/noon.png"));

    harness.advance(1.05);
    ASSERT_TRUE(game.m_ResultPanel->isVisible());
    auto* coins = dynamic_cast<eng::Label*>(game.m_ResultPanel->getChildByTag(3));
    ASSERT_NE(coins, nullptr);
    EXPECT_NE(coins->string(), "COINS : 120") << "still counting";
    harness.advance(2.5);
    EXPECT_EQ(coins->string(), "COINS : 120");
    ASSERT_TRUE(Press("Button/yeson.png"));
    EXPECT_TRUE(game.m_MenuBack->isVisible());
    ASSERT_NE(harness.findMenuItem("Button/startbtn.png"), nullptr);

    // A new process: the scene goes, the stores close, the globals start from nothing.
    layer.reset();
    eng::Director::resetShared({1280, 720});
    eng::SecureStore::shared().close();
    eng::Settings::shared().close();
    ResetGlobals();
    g_fMainScale = 1.0f;
    ASSERT_TRUE(eng::Settings::shared().open((dir / "settings.db").string()));
    LoadSavedState();
    EXPECT_EQ(g_iGameMoney, 520);
    EXPECT_EQ(g_Itemcount[0], 1);
    EXPECT_EQ(g_GameRound[0], 1);

    GameScene& again = Start();
    harness.frame();
    EXPECT_EQ(again.m_MenuItemCountLabel[0]->string(), "1");
    auto* record = dynamic_cast<eng::Label*>(again.m_MenuBack->getChildByTag(20));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->string(), "Stage mode : 0 round \n Ranking mode : 0 point");
}

}  // namespace
