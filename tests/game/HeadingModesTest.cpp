// Heading's ranking mode (one ball, flat ground, the ranking wind, the lock) and its in-play
// items with their refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GameTestSupport.h"
#include "HeadingTestSupport.h"
#include "eng/Settings.h"
#include "shared/Globals.h"

using headingtest::HeadingFixture;

namespace {

// The window that the positions below are worked out for, in points.
constexpr float kW = 1280;
constexpr float kH = 720;

class HeadingModesTest : public ::testing::Test, public HeadingFixture {
  protected:
    void SetUp() override {
        if (!headingtest::HaveAssets()) GTEST_SKIP() << "no generated assets in " TW_ASSET_DIR;
        ASSERT_NE(Build(), nullptr);
    }

    eng::MenuItem* RankingButton() const { return harness.findMenuItem("Button/rankingmode.png"); }

    // Returns an empty string while the label is hidden, so text left over from an earlier message
    // does not count as shown.
    std::string Message() const {
        return scene->m_MsgLabel->isVisible() ? scene->m_MsgLabel->string() : "";
    }
};

// ---- ranking mode ----

TEST_F(HeadingModesTest, RankingOpensOnceSixRoundsWereReached) {
    // Index 5 is this game's slot in the global tables. A value of 5 is still refused and 6 is the
    // first that opens the mode, so the test covers both sides of the limit.
    g_GameRound[5] = 5;
    ASSERT_TRUE(harness.press("Button/rankingmode.png"));
    harness.frame();
    EXPECT_EQ(scene->m_iGameMode, 0);
    EXPECT_TRUE(scene->m_NoticeBox->TesaBoxIsOpen());
    EXPECT_EQ(scene->m_NoticeBox->GetText(), "Completion More than \n five round in stage mode");
    scene->m_NoticeBox->TesaBoxClose();
    harness.frame();
    g_GameRound[5] = 6;
    ASSERT_TRUE(harness.press("Button/rankingmode.png"));
    harness.frame();
    EXPECT_EQ(scene->m_iGameMode, MODE_RANKING);
    EXPECT_TRUE(scene->m_bPlaying);
}

TEST_F(HeadingModesTest, RankingPlaysOneBallOnFlatGroundInTheRankingWind) {
    PlayRanking();
    // Ranking mode runs under round number 100, outside the stage rounds.
    EXPECT_EQ(scene->m_iRound, 100);
    EXPECT_EQ(scene->m_iBall, 1);
    EXPECT_EQ(scene->m_iTime, 60);
    EXPECT_TRUE(scene->m_bPlaying);
    EXPECT_TRUE(scene->m_CharSprite->isVisible());
    int edges = 0;
    for (b2Fixture* fx = scene->m_pGroundBody->GetFixtureList(); fx; fx = fx->GetNext()) ++edges;
    EXPECT_EQ(edges, 1);
    // MovePoint takes and returns world units. On flat ground the x passed in makes no difference,
    // and the result is a tenth of the window height: 72 points.
    EXPECT_NEAR(scene->MovePoint(10), 0.1f * kH / PTM_RATIO, 1e-4f);
    int posts = 0;
    for (b2Body* body = scene->World()->GetBodyList(); body; body = body->GetNext()) {
        const auto* sprite = reinterpret_cast<eng::Sprite*>(body->GetUserData().pointer);
        if (!sprite || sprite->pictureName() != "Image/Soccer/post.png") continue;
        ++posts;
        EXPECT_NEAR(body->GetPosition().y * PTM_RATIO, 0.5f * kH, 0.5f);
    }
    EXPECT_EQ(posts, 2);
    EXPECT_TRUE(scene->m_Defenders.empty());
    const b2Vec2 g = scene->World()->GetGravity();
    EXPECT_FLOAT_EQ(g.y, -50);
    EXPECT_LE(std::fabs(g.x), 10);
    ASSERT_NE(RunUntilServed(), nullptr);
}

TEST_F(HeadingModesTest, RankingEndsAtTheTickAfterItsBallIsLostAndRecordsThePoints) {
    // Has to exist before the game ends, since the score submission is looked up among the calls
    // it recorded.
    testsupport::RecordedPlatform platform;
    PlayRanking();
    ASSERT_NE(RunUntilServed(), nullptr);
    scene->m_iPoint = 7;
    const b2Vec2 p = Ball()->GetPosition();
    // Puts the ball at 108 points, just above the ground line at 72, already falling, so that it
    // is lost within a few frames. The x is kept, and the position is in world units.
    Ball()->SetTransform({p.x, 0.15f * kH / PTM_RATIO}, 0);
    Ball()->SetLinearVelocity({0, -10});
    for (int frame = 0; frame < 30 && scene->m_iBall > 0; ++frame) harness.frame();
    ASSERT_EQ(scene->m_iBall, 0);
    // Losing the ball does not end the game by itself; the next clock tick does, so the loop gives
    // that tick time to come.
    for (int frame = 0; frame < 70 && scene->gameOvers.empty(); ++frame) harness.frame();
    EXPECT_EQ(scene->gameOvers, std::vector<int>{1});
    EXPECT_EQ(g_GamePoint[5], 7);
    // The global table counts from zero, while the saved key and the leaderboard count from one:
    // slot 5 is stored as number 6.
    EXPECT_EQ(eng::Settings::shared().getInt("GamePoint6"), 7);
    EXPECT_NE(
        std::find(platform.calls().begin(), platform.calls().end(), "submitScore LB_EVENT6 7"),
        platform.calls().end());
    EXPECT_EQ(scene->m_iEarnCoin, 0) << "ranking points pay no coins";
}

TEST_F(HeadingModesTest, RankingPointsPayNoCoins) {
    PlayRanking();
    // A ball in the upper half, moving upwards and marked as headed, is what earns a point.
    // Setting the mark by hand spares the test a real header.
    AddBall({0.3f * kW, 0.7f * kH}, {0, 2});
    scene->m_bHeaded = true;
    harness.frame();
    EXPECT_EQ(scene->m_iPoint, 1);
    EXPECT_EQ(scene->m_iEarnCoin, 0);
}

TEST_F(HeadingModesTest, RankingTimeUpEndsTheGame) {
    PlayRanking();
    // The tick is called directly with no time left, so the test need not wait for a minute to run
    // out.
    scene->m_iTime = 0;
    scene->m_iPoint = 3;
    scene->gametimetick(1);
    EXPECT_EQ(scene->gameOvers, std::vector<int>{1});
    EXPECT_EQ(g_GamePoint[5], 3);
}

// ---- items in play ----

struct ItemCase {
    const char* name;
    // Item kinds count from one, so the tables of counts and cards are indexed with kind - 1.
    int kind;
    int round;   // 100: ranking mode
    bool windy;  // the world has wind when the item is used
    bool used;   // one item consumed
    // The text expected on the message label, or empty when nothing is to be shown.
    const char* message;
};

class HeadingItemTest : public HeadingModesTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(HeadingItemTest, UsesOrRefuses) {
    const ItemCase c = GetParam();
    // Two in stock keeps the outcomes apart: one left after a use, two after a refusal.
    g_Itemcount[c.kind - 1] = 2;
    if (c.round == 100) {
        PlayRanking();
    } else {
        PlayStage(c.round);
    }
    ASSERT_NE(scene->m_PlayItemCard[c.kind - 1], nullptr);
    // The sideways pull is overwritten so that wind or calm does not hang on the random draw; the
    // round's downward pull is kept.
    const b2Vec2 gravity = c.windy ? b2Vec2{4, scene->World()->GetGravity().y}
                                   : b2Vec2{0, scene->World()->GetGravity().y};
    scene->World()->SetGravity(gravity);
    const int time = scene->m_iTime;
    const int balls = scene->m_iBall;
    std::vector<b2Vec2> obstacles;
    // Positions are copied before the item is used, because the bodies themselves are moved. The
    // later loop walks the list in the same order, so the indexes match.
    for (b2Body* body : scene->m_Defenders) obstacles.push_back(body->GetPosition());

    scene->UseItem(c.kind - 1);
    EXPECT_EQ(g_Itemcount[c.kind - 1], c.used ? 1 : 2);
    EXPECT_EQ(scene->m_iUseItem, c.used ? 1 : 0);
    EXPECT_EQ(Message(), c.message);
    EXPECT_EQ(scene->m_iTime, time + (c.used && c.kind == ITEM_ADD_TIME ? 5 : 0));
    EXPECT_EQ(scene->m_iBall, balls + (c.used && c.kind == ITEM_ADD_BALL ? 1 : 0));
    if (c.kind == ITEM_PAUSE && c.used) {
        EXPECT_FLOAT_EQ(scene->m_fPauseTime, 10);
        EXPECT_FLOAT_EQ(scene->m_fMsgTime, 10);
        EXPECT_EQ(scene->World()->GetGravity().x, 0);
        // The stop replaces the downward pull as well: in ranking mode it goes from -50 to -60.
        EXPECT_FLOAT_EQ(scene->World()->GetGravity().y, -60) << "the calm gravity";
        EXPECT_FALSE(scene->m_WindSprite->isVisible());
    }
    if (c.kind == ITEM_CLEAR && c.used) {
        EXPECT_FLOAT_EQ(scene->m_fClearTime, 5);
        std::size_t i = 0;
        // The obstacles are not destroyed but shifted sideways by 100 world units, so they stay in
        // the list and in the world.
        for (b2Body* body : scene->m_Defenders)
            EXPECT_FLOAT_EQ(body->GetPosition().x, obstacles[i++].x + 100);
    }
    if (!c.used) {
        // A refusal shows its text for two seconds, unlike a pause, whose message lasts as long as
        // its effect.
        EXPECT_FLOAT_EQ(scene->m_fMsgTime, c.message[0] ? 2 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Items, HeadingItemTest,
    ::testing::Values(ItemCase{"MoreTime", ITEM_ADD_TIME, 1, false, true, ""},
                      ItemCase{"OneMoreBall", ITEM_ADD_BALL, 1, false, true, ""},
                      ItemCase{"WindStop", ITEM_PAUSE, 9, true, true, "PAUSE : 10"},
                      ItemCase{"WindStopInRanking", ITEM_PAUSE, 100, true, true, "PAUSE : 10"},
                      ItemCase{"NoWindToStop", ITEM_PAUSE, 3, false, false, "No wind"},
                      ItemCase{"ClearObstacles", ITEM_CLEAR, 11, false, true, "Clear : 5"},
                      ItemCase{"NoObstacle", ITEM_CLEAR, 4, false, false, "No obstacle"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(HeadingModesTest, TheWindComesBackAtARedrawOnceTheStopHasRunOut) {
    g_Itemcount[ITEM_PAUSE - 1] = 1;
    PlayStage(12);
    scene->World()->SetGravity({5, -60});
    scene->UseItem(ITEM_PAUSE - 1);
    ASSERT_EQ(scene->World()->GetGravity().x, 0);
    // Redraws may come up in these ticks, and the stop has to suppress them. The time is refilled
    // so that the clock cannot end the game.
    for (int tick = 0; tick < 9; ++tick) {
        scene->m_iTime = 30;
        scene->gametimetick(1);
    }
    EXPECT_EQ(scene->World()->GetGravity().x, 0) << "a redraw during the stop brought wind";
    // Long enough for the ten seconds of the stop to run out. Nobody heads the balls meanwhile, so
    // the count is topped up each frame to keep the game going.
    for (int frame = 0; frame < 630; ++frame) {
        scene->m_iBall = 3;
        harness.frame();
    }
    ASSERT_EQ(scene->m_fPauseTime, 0);
    ASSERT_TRUE(scene->m_bPlaying);
    bool back = false;
    // A redraw comes about once in five ticks, so the odds of sixty passing without one are below
    // two in a million.
    for (int tick = 0; tick < 60 && !back; ++tick) {
        scene->m_iTime = 30;
        scene->m_iBall = 3;
        scene->gametimetick(1);
        back = scene->World()->GetGravity().x != 0;
    }
    EXPECT_TRUE(back);
}

TEST_F(HeadingModesTest, TheBonusBallCardIsNeitherOfferedInPlayNorSelectable) {
    // Both items are in stock, so the missing bonus card cannot be put down to an empty count; the
    // time card shows that a stocked item normally does get one.
    g_Itemcount[ITEM_BONUS_BALL - 1] = 3;
    g_Itemcount[ITEM_ADD_TIME - 1] = 1;
    const auto& card = scene->m_MenuItemCard[ITEM_BONUS_BALL - 1];
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetItemSprite()->pictureName(), "Item/item04_1.png");
    PlayStage();
    EXPECT_EQ(scene->m_PlayItemCard[ITEM_BONUS_BALL - 1], nullptr);
    EXPECT_NE(scene->m_PlayItemCard[ITEM_ADD_TIME - 1], nullptr);
}

TEST_F(HeadingModesTest, ACardTappedInPlayIsUsed) {
    g_Itemcount[ITEM_ADD_BALL - 1] = 1;
    PlayStage();
    const auto& card = scene->m_PlayItemCard[ITEM_ADD_BALL - 1];
    ASSERT_NE(card, nullptr);
    EXPECT_NEAR(card->GetItemSprite()->position().y, 0.85f * kH, 0.5f);
    // Taps the card where it is drawn, so the whole path from touch to item use is exercised
    // rather than UseItem alone. A stage game starts with three balls, hence the four below.
    harness.tap(card->GetItemSprite()->position());
    harness.frame();
    EXPECT_EQ(scene->m_iBall, 4);
    EXPECT_EQ(g_Itemcount[ITEM_ADD_BALL - 1], 0);
}

TEST_F(HeadingModesTest, TheMenuCardsSayWhatTheItemsDoHere) {
    // The menu picture spans the window; its cards sit at x 140, 280, 420 and 0.65 / 0.45 H.
    const std::pair<eng::Vec2, const char*> cases[] = {
        {{280, 468}, "Add 1 ball\n  Price : 300"},
        {{420, 468}, "Stop wind \n for 10 sec\n  Price : 300"},
        {{140, 468}, "Add 5 sec\n  Price : 300"},
    };
    // Each tap replaces the description, and the last card is the leftmost one, so the order of
    // the cases also shows that the text follows the card and not the sequence.
    for (auto [at, text] : cases) {
        harness.tap(at);
        harness.frame();
        EXPECT_EQ(scene->m_ItemDescLabel->string(), text);
    }
}

TEST_F(HeadingModesTest, TheScoreLabelCountsTheBallsLeftInStageMode) {
    PlayStage(2);
    scene->m_iPoint = 4;
    scene->m_iBall = 2;
    // The label is rewritten while a frame runs, so values set by hand appear only after one.
    harness.frame();
    EXPECT_EQ(scene->m_ScoreLabel->string(), "Round : 2  Point : 4 / 10   Ball : 2");
}

}  // namespace
