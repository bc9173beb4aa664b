// Items in play on the goal kick: the card row, the tap, the use limits, each kind's effect and
// message, consumption, and how the pause and clear effects stack and end.

#include <gtest/gtest.h>

#include <map>

#include "EventFlowSupport.h"
#include "eng/Settings.h"
#include "eng/Texture.h"
#include "shared/Globals.h"
#include "shared/SettingsKeys.h"

using eventflow::EventFlowTest;

namespace {

class ItemsInPlayTest : public EventFlowTest {
  protected:
    // Puts an obstacle figure into the running scene. The position is in points, while the body
    // reports metres, that is points divided by PTM_RATIO.
    b2Body* AddFigure(eng::Vec2 at) {
        auto texture = eng::TextureCache::shared().load("Image/goalpost/obstacle1.png");
        return scene->addNewSpriteAtPosition(at, texture, KIND_FIGURE, 1, 0.5f, 0.1f, false);
    }
    // A hidden label reads as an empty message, so text left in it after it was hidden does not
    // count.
    std::string Message() const {
        return scene->m_MsgLabel->isVisible() ? scene->m_MsgLabel->string() : std::string();
    }
};

// The row has cells 0 to 5 and fills towards cell 5. With 0.63 * 1280 = 806.4 and 80 points per
// cell, the three cards stand at x 1046.4, 1126.4 and 1206.4, in slot order, at y 576. Kinds not
// owned get no card at all, not a hidden one.
TEST_F(ItemsInPlayTest, OwnedKindsFillTheRowFromItsRightEnd) {
    g_Itemcount[0] = 2;
    g_Itemcount[2] = 1;
    g_Itemcount[5] = 1;
    GameScene& game = Start();
    StartStageGame();
    const float y = 0.8f * 720;
    struct Expected {
        int slot;
        float x;
        int count;
    };
    // Three cards: the row's cells 3, 4 and 5.
    for (const Expected& e :
         {Expected{0, 0.63f * 1280 + 3 * 80, 2}, Expected{2, 0.63f * 1280 + 4 * 80, 1},
          Expected{5, 0.63f * 1280 + 5 * 80, 1}}) {
        SCOPED_TRACE(e.slot);
        ASSERT_NE(game.m_PlayItemCard[std::size_t(e.slot)], nullptr);
        const eng::Sprite& picture = *game.m_PlayItemCard[std::size_t(e.slot)]->GetItemSprite();
        EXPECT_TRUE(picture.isVisible());
        EXPECT_FLOAT_EQ(picture.position().x, e.x);
        EXPECT_FLOAT_EQ(picture.position().y, y);
        EXPECT_FLOAT_EQ(picture.scale(), 0.6f);
        EXPECT_EQ(game.m_PlayItemCountLabel[std::size_t(e.slot)]->string(),
                  std::to_string(e.count));
    }
    for (int slot : {1, 3, 4}) EXPECT_EQ(game.m_PlayItemCard[std::size_t(slot)], nullptr);
}

// The first game owns slots 0 and 1 and uses up slot 0. In the second game only slot 1 is owned,
// so its card moves to the last cell, at 806.4 + 5 * 80 = 1206.4, while slot 0 keeps the same card
// object, now hidden.
TEST_F(ItemsInPlayTest, ANewGameReusesTheCardsAndHidesKindsNoLongerOwned) {
    g_Itemcount[0] = 1;
    g_Itemcount[1] = 1;
    GameScene& game = Start();
    StartStageGame();
    GameItem* first = game.m_PlayItemCard[0].get();
    harness.tap(PlayCardPoint(0));
    ASSERT_EQ(g_Itemcount[0], 0);
    EXPECT_TRUE(first->GetItemSprite()->isVisible()) << "a card used up stays until the game ends";
    game.GameOver(1);
    EXPECT_FALSE(game.m_PlayItemCard[1]->GetItemSprite()->isVisible());
    // Declining to continue brings up the next box after a delay, so the clock runs 1.2 seconds
    // before its button is pressed.
    game.m_ContinueCard->menuCancleCallback(nullptr);
    harness.advance(1.2);
    ASSERT_TRUE(Press("Button/yeson.png"));
    game.m_Menu->setVisible(true);
    StartStageGame();
    EXPECT_EQ(game.m_PlayItemCard[0].get(), first);
    EXPECT_FALSE(first->GetItemSprite()->isVisible());
    EXPECT_TRUE(game.m_PlayItemCard[1]->GetItemSprite()->isVisible());
    EXPECT_FLOAT_EQ(game.m_PlayItemCard[1]->GetItemSprite()->position().x, 0.63f * 1280 + 5 * 80);
}

TEST_F(ItemsInPlayTest, ATapUsesOneItemAndStoresNothingYet) {
    g_Itemcount[0] = 2;
    GameScene& game = Start();
    StartStageGame();
    const int time = game.m_iTime;
    harness.tap(PlayCardPoint(0));
    EXPECT_EQ(game.m_iTime, time + 5);
    EXPECT_EQ(g_Itemcount[0], 1);
    EXPECT_EQ(game.m_PlayItemCard[0]->GetCount(), 1);
    EXPECT_EQ(game.m_iUseItem, 1);
    // The saved value still has the count from before the tap, while g_Itemcount already has the
    // new one.
    EXPECT_EQ(eng::Settings::shared().getInt("Item01"), 2) << "stored at the start, not at use";
    EXPECT_EQ(env.AudioCalls("play Sounds/button.ogg"), 2);
    // The counts are right as soon as the tap returns; the label is read after a frame has had the
    // chance to refresh it.
    harness.frame();
    EXPECT_EQ(game.m_PlayItemCountLabel[0]->string(), "1");
}

TEST_F(ItemsInPlayTest, ACardAtZeroTakesNoTap) {
    g_Itemcount[1] = 1;
    GameScene& game = Start();
    StartStageGame();
    harness.tap(PlayCardPoint(1));
    // The ball count is taken after the first tap, so the three balls which that item added do not
    // hide an effect of the second tap.
    const int balls = game.m_iBall;
    harness.tap(PlayCardPoint(1));
    EXPECT_EQ(game.m_iBall, balls);
    EXPECT_EQ(g_Itemcount[1], 0);
    EXPECT_EQ(game.m_iUseItem, 1);
}

// ---- each kind ----

struct KindCase {
    const char* name;
    int kind;
    bool withFigure;
    bool consumed;
    const char* message;
    float messageSeconds;
};

// Runs on the in-play fixture, so the figure and message helpers serve each kind as well.
class ItemKindTest : public ItemsInPlayTest, public ::testing::WithParamInterface<KindCase> {};

// The item is used through UseItem directly, without the card's tap. Every effect is checked for
// every kind, so an item that also triggered another kind's effect would fail.
TEST_P(ItemKindTest, EffectMessageAndConsumption) {
    const KindCase c = GetParam();
    g_Itemcount[c.kind - 1] = 1;
    GameScene& game = Start();
    StartStageGame();
    b2Body* figure = c.withFigure ? AddFigure({600, 300}) : nullptr;
    // The figure and the goal are set moving first; otherwise the zero speeds expected after a
    // pause would prove nothing.
    if (figure) figure->SetLinearVelocity({0, 2});
    if (game.m_pGoalBody) game.m_pGoalBody->SetLinearVelocity({0, 3});
    const int time = game.m_iTime;
    const int balls = game.m_iBall;
    game.UseItem(c.kind - 1);
    // A refused item must leave both the stock and the use counter as they were, so a wasted tap
    // costs the player nothing.
    EXPECT_EQ(g_Itemcount[c.kind - 1], c.consumed ? 0 : 1);
    EXPECT_EQ(game.m_iUseItem, c.consumed ? 1 : 0);
    EXPECT_EQ(Message(), c.message);
    if (c.message[0]) {
        EXPECT_FLOAT_EQ(game.m_fMsgTime, c.messageSeconds);
    }
    EXPECT_EQ(game.m_iTime, time + (c.kind == ITEM_ADD_TIME ? 5 : 0));
    EXPECT_EQ(game.m_iBall, balls + (c.kind == ITEM_ADD_BALL ? 3 : 0));
    EXPECT_FLOAT_EQ(game.m_fPauseTime, c.kind == ITEM_PAUSE ? 5 : 0);
    EXPECT_EQ(game.m_iBonusBall, c.kind == ITEM_BONUS_BALL ? 5 : 0);
    // Clear starts its five seconds only when there is a figure to move.
    EXPECT_FLOAT_EQ(game.m_fClearTime, c.kind == ITEM_CLEAR && c.withFigure ? 5 : 0);
    if (c.kind == ITEM_PAUSE) {
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->GetLinearVelocity(), b2Vec2(0, 0));
        if (game.m_pGoalBody) {
            EXPECT_EQ(game.m_pGoalBody->GetLinearVelocity(), b2Vec2(0, 0));
        }
    }
    // Clear does not destroy a figure but shifts it 100 metres along x, keeping the body so it can
    // be brought back.
    if (c.kind == ITEM_CLEAR && figure) {
        EXPECT_NEAR(figure->GetPosition().x, 600 / PTM_RATIO + 100, 1e-3);
    }
}

// Kind 5 appears twice because its outcome depends on a figure being there. Kind 6 does nothing
// when used in play and is not consumed.
INSTANTIATE_TEST_SUITE_P(Kinds, ItemKindTest,
                         ::testing::Values(KindCase{"time", 1, false, true, "", 0},
                                           KindCase{"balls", 2, false, true, "", 0},
                                           KindCase{"pause", 3, true, true, "PAUSE : 5", 5},
                                           KindCase{"bonus", 4, false, true, "Bouns Ball : 5", 1},
                                           KindCase{"clear", 5, true, true, "Clear : 5", 5},
                                           KindCase{"clearWithoutFigures", 5, false, false,
                                                    "No obstacle", 2},
                                           KindCase{"continueKind", 6, false, false, "", 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- limits ----

TEST_F(ItemsInPlayTest, ThreePerStageRoundThenThreeMoreAfterARoundClear) {
    // Ten items are more than both rounds may use, so the limit and not the stock is what stops
    // the fourth use. The stock goes 10, 7, 4.
    g_Itemcount[0] = 10;
    GameScene& game = Start();
    StartStageGame();
    for (int i = 0; i < 3; ++i) game.UseItem(0);
    game.UseItem(0);
    EXPECT_EQ(g_Itemcount[0], 7);
    EXPECT_EQ(Message(), "exceed limit of use \n Only 3 items each round");
    EXPECT_FLOAT_EQ(game.m_fMsgTime, 2);
    // Reaching the target exactly is enough to clear the round. With no time left, the next
    // one-second tick ends it, hence the 1.05 seconds below.
    game.m_iPoint = game.RoundTarget(1);
    game.m_iTime = 0;
    harness.advance(1.05);
    ASSERT_EQ(game.m_iRound, 2);
    CloseRoundBox();
    // The use counter starts again with the new round, so three more items go through and the
    // fourth is refused.
    for (int i = 0; i < 3; ++i) game.UseItem(0);
    EXPECT_EQ(g_Itemcount[0], 4);
    game.UseItem(0);
    EXPECT_EQ(g_Itemcount[0], 4);
}

struct RankingLimitCase {
    int nation;
    const char* message;
};

// Only the language differs between the instances; the limit itself is the same.
class RankingLimitTest : public ItemsInPlayTest,
                         public ::testing::WithParamInterface<RankingLimitCase> {};

// Four uses are tried with five items in stock. Three are taken, leaving 2, and the refused fourth
// does not raise the counter above 3.
TEST_P(RankingLimitTest, TheFourthItemOfARankingGameIsRefused) {
    g_NationCode = GetParam().nation;
    g_GameRound[0] = 6;
    g_Itemcount[1] = 5;
    GameScene& game = Start();
    ASSERT_TRUE(Press("Button/rankingmode.png"));
    for (int i = 0; i < 4; ++i) game.UseItem(1);
    EXPECT_EQ(g_Itemcount[1], 2);
    EXPECT_EQ(game.m_iUseItem, 3);
    EXPECT_EQ(Message(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, RankingLimitTest,
    ::testing::Values(
        RankingLimitCase{NATION_ENGLISH, "exceed limit of use \n Only 3 items each round"},
        RankingLimitCase{NATION_KOREAN, "사용 개수 초과 \n 3개의 아이템만 사용할 수 있습니다."}));

// ---- stacking and ending ----

TEST_F(ItemsInPlayTest, ClearTwiceSendsFiguresTwoHundredMetresAndBringsThemBackByOne) {
    // The two uses add up: 100 + 100 metres of shift and 5 + 5 seconds. When the time runs out
    // there is one move back of 100 metres, so the figure ends at home + 100.
    g_Itemcount[4] = 2;
    GameScene& game = Start();
    StartStageGame();
    b2Body* figure = AddFigure({600, 300});
    const float home = figure->GetPosition().x;
    game.UseItem(4);
    game.UseItem(4);
    EXPECT_NEAR(figure->GetPosition().x, home + 200, 1e-3);
    EXPECT_FLOAT_EQ(game.m_fClearTime, 10);
    harness.advance(10.1);
    EXPECT_FLOAT_EQ(game.m_fClearTime, 0);
    EXPECT_NEAR(figure->GetPosition().x, home + 100, 1e-2) << "still off the pitch";
}

// The figure is already 100 metres away when the pause comes. Its position is taken between the
// two items, so the check shows that the pause neither brings it back nor lets it drift during the
// next frames.
TEST_F(ItemsInPlayTest, PauseWhileClearedStopsTheFiguresWhereTheyAre) {
    g_Itemcount[2] = 1;
    g_Itemcount[4] = 1;
    GameScene& game = Start();
    StartStageGame();
    b2Body* figure = AddFigure({600, 300});
    figure->SetLinearVelocity({0, 1});
    game.UseItem(4);
    const b2Vec2 away = figure->GetPosition();
    game.UseItem(2);
    EXPECT_EQ(figure->GetLinearVelocity(), b2Vec2(0, 0));
    harness.frames(3);
    EXPECT_NEAR(figure->GetPosition().x, away.x, 1e-3);
    EXPECT_NEAR(figure->GetPosition().y, away.y, 1e-3);
}

// The seconds shown are cut down to whole numbers: 5 - 1.2 = 3.8 reads as 3, and one frame into
// the clear, a little under 5 reads as 4. The pause is still running then, yet the clear's text is
// the one shown.
TEST_F(ItemsInPlayTest, TheClearCountdownWinsOverThePauseCountdown) {
    g_Itemcount[2] = 1;
    g_Itemcount[4] = 1;
    GameScene& game = Start();
    StartStageGame();
    // Without a figure on the pitch the clear would be refused and its countdown would never
    // start.
    AddFigure({600, 300});
    game.UseItem(2);
    harness.advance(1.2);
    EXPECT_EQ(Message(), "PAUSE : 3");
    game.UseItem(4);
    harness.frame();
    EXPECT_EQ(Message(), "Clear : 4");
    harness.advance(5.5);
    EXPECT_EQ(Message(), "") << "the label hides once the message time is over";
}

TEST_F(ItemsInPlayTest, GameOverHidesTheCards) {
    g_Itemcount[0] = 1;
    g_Itemcount[3] = 2;
    GameScene& game = Start();
    StartStageGame();
    game.GameOver(1);
    for (int slot : {0, 3})
        EXPECT_FALSE(game.m_PlayItemCard[std::size_t(slot)]->GetItemSprite()->isVisible());
    // The tap lands where the card was, showing that a hidden card cannot be used either.
    harness.tap(PlayCardPoint(3));
    EXPECT_EQ(g_Itemcount[3], 2);
}

}  // namespace

namespace {

// The expected kinds are written as one digit per ball, in the order the balls were made.
struct BonusSpawnCase {
    const char* name;
    bool useItem;
    const char* kinds;  // kinds of the first seven balls, by serial
};

// Builds on the event fixture directly, since it needs neither figures nor the message text.
class BonusSpawnTest : public EventFlowTest,
                       public ::testing::WithParamInterface<BonusSpawnCase> {};

// Without the item the fifth ball is already of kind 2. With it, balls one to five are of kind 2
// and the sixth is back to 1, so the fifth ball uses up a bonus as well and the five bonuses do
// not reach any further.
TEST_P(BonusSpawnTest, BonusBallsAreUsedOnePerSpawnedBall) {
    g_Itemcount[3] = 1;
    GameScene& game = Start();
    StartStageGame();
    if (GetParam().useItem) game.UseItem(3);
    // Keyed by serial, so the kinds come out in spawning order whatever the order of m_BallMap,
    // and a ball seen in several passes is entered once.
    std::map<int, int> kindBySerial;
    // Forty steps of half a second give the spawns at most 20 seconds; if too few balls come, the
    // string comparison fails instead of the loop running on.
    for (int tries = 0; tries < 40 && kindBySerial.size() < 7; ++tries) {
        harness.advance(0.5);
        int parked = 0;
        // Park every ball in the right half, clear of the kicker, so the next one comes.
        for (const auto& [body, ball] : game.m_BallMap) {
            kindBySerial[ball.serial] = ball.kind;
            // The balls stand in rows of eight, 40 points apart. The ball with index 9 goes to x
            // 700 + 40 = 740 and y 100 + 40 = 140, so none overlap and push each other away.
            body->SetTransform({(700 + 40 * float(parked % 8)) / PTM_RATIO,
                                (100 + 40 * float(parked / 8)) / PTM_RATIO},
                               0);
            body->SetLinearVelocity({0, 0});
            ++parked;
        }
    }
    std::string kinds;
    // One pass can add more than one ball, so serials above 7 are dropped before comparing.
    for (const auto& [serial, kind] : kindBySerial)
        if (serial <= 7) kinds += char('0' + kind);
    EXPECT_EQ(kinds, GetParam().kinds);
    EXPECT_EQ(game.m_iBonusBall, 0);
}

INSTANTIATE_TEST_SUITE_P(Spawns, BonusSpawnTest,
                         ::testing::Values(BonusSpawnCase{"withoutItem", false, "1111211"},
                                           BonusSpawnCase{"afterItem", true, "2222211"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
