// The pre-game menu on the goal kick: records, the ranking lock, card selection by touch,
// buying, the coin-shop hand-over, the how-to box, the start upload and leaving for the lobby.

#include <gtest/gtest.h>

#include "EventFlowSupport.h"
#include "EventRegistry.h"
#include "GameView.h"
#include "eng/Assets.h"
#include "eng/Director.h"
#include "eng/Settings.h"
#include "framework/LobbyReturn.h"
#include "shared/Globals.h"
#include "shared/SettingsKeys.h"

using eventflow::EventFlowTest;

namespace {

// Finds the record line by its tag on the menu panel. It gives null if there is no such child or
// it is not a label, so the tests check it before reading the text.
eng::Label* RecordText(GameScene& scene) {
    return dynamic_cast<eng::Label*>(scene.m_MenuBack->getChildByTag(20));
}

// Returns the first item with the tag, or null when the menu has none.
eng::MenuItem* MenuItemByTag(eng::Menu* menu, int tag) {
    for (eng::MenuItem* item : menu->items())
        if (item->tag() == tag) return item;
    return nullptr;
}

// ---- records ----

struct RecordLineCase {
    // The stored value is one ahead of the rounds cleared: 6 is shown as 5 rounds, while 0 and 1
    // both show 0.
    int roundRecord;
    int pointRecord;
    const char* line;
};

class RecordLineTest : public EventFlowTest,
                       public ::testing::WithParamInterface<RecordLineCase> {};

TEST_P(RecordLineTest, ShowsTheRoundsClearedAndTheBestPoints) {
    // The records are set before Start, so the menu is built with them. Index 0 is the entry of
    // the event these tests run.
    g_GameRound[0] = GetParam().roundRecord;
    g_GamePoint[0] = GetParam().pointRecord;
    GameScene& game = Start();
    ASSERT_NE(RecordText(game), nullptr);
    EXPECT_EQ(RecordText(game)->string(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Records, RecordLineTest,
    ::testing::Values(RecordLineCase{0, 0, "Stage mode : 0 round \n Ranking mode : 0 point"},
                      RecordLineCase{1, 7, "Stage mode : 0 round \n Ranking mode : 7 point"},
                      RecordLineCase{6, 120, "Stage mode : 5 round \n Ranking mode : 120 point"},
                      RecordLineCase{16, 3, "Stage mode : 15 round \n Ranking mode : 3 point"}));

// Only the mode names are translated; the units stay in English.
TEST_F(EventFlowTest, RecordLineInKorean) {
    g_NationCode = NATION_KOREAN;
    g_GameRound[0] = 3;
    GameScene& game = Start();
    ASSERT_NE(RecordText(game), nullptr);
    EXPECT_EQ(RecordText(game)->string(), "스테이지모드 : 2 round \n 랭킹모드 : 0 point");
}

// ---- the ranking lock ----

struct RankingLockCase {
    // The stored round value, again one ahead of the rounds cleared.
    int roundRecord;
    bool starts;
};

class RankingLockTest : public EventFlowTest,
                        public ::testing::WithParamInterface<RankingLockCase> {};

// The boundary lies between 5 and 6: a stored 5 means four cleared rounds and keeps the mode
// locked, while 6 means five and opens it. Exactly one of two things happens, either the game
// starts or the notice opens.
TEST_P(RankingLockTest, OpensOnlyAfterFiveClearedRounds) {
    g_GameRound[0] = GetParam().roundRecord;
    GameScene& game = Start();
    ASSERT_TRUE(Press("Button/rankingmode.png"));
    EXPECT_EQ(game.m_bPlaying, GetParam().starts);
    EXPECT_EQ(game.m_NoticeBox->TesaBoxIsOpen(), !GetParam().starts);
    if (GetParam().starts) {
        EXPECT_EQ(game.m_iGameMode, MODE_RANKING);
        EXPECT_EQ(game.m_iTime, 60);
        EXPECT_FALSE(game.m_MenuBack->isVisible());
        EXPECT_FALSE(game.m_RoundBox->TesaBoxIsOpen()) << "ranking mode has no round box";
    } else {
        EXPECT_EQ(game.m_NoticeBox->GetText(), "Completion More than \n five round in stage mode");
        // The notice has to remember the menu it disables, because closing the box is what enables
        // the menu again.
        EXPECT_EQ(game.m_NoticeBox->GetRememberedMenu(), game.m_Menu);
        EXPECT_FALSE(game.m_Menu->isEnabled());
        EXPECT_TRUE(game.m_MenuBack->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Records, RankingLockTest,
                         ::testing::Values(RankingLockCase{0, false}, RankingLockCase{5, false},
                                           RankingLockCase{6, true}, RankingLockCase{16, true}));

// ---- card selection ----

TEST_F(EventFlowTest, TappingACardSelectsItAndDescribesIt) {
    GameScene& game = Start();
    harness.tap(MenuCardPoint(1));
    EXPECT_EQ(game.m_iSelectItem, 1);
    EXPECT_TRUE(game.m_SelectFrame->isVisible());
    // The one frame is moved onto the chosen card, so its position must equal that of the card's
    // sprite.
    EXPECT_EQ(game.m_SelectFrame->position(), game.m_MenuItemCard[1]->GetItemSprite()->position());
    EXPECT_TRUE(game.m_ItemDescBox->isVisible());
    ASSERT_TRUE(game.m_ItemDescLabel->isVisible());
    EXPECT_EQ(game.m_ItemDescLabel->string(), "Add 3 balls\n  Price : 300");
}

TEST_F(EventFlowTest, TheDescriptionInKorean) {
    g_NationCode = NATION_KOREAN;
    GameScene& game = Start();
    harness.tap(MenuCardPoint(4));
    EXPECT_EQ(game.m_ItemDescLabel->string(), "5초간\n 장애물 제거\n  가격 : 800");
}

// The touch has to be mapped through the same stretch as the picture, or a tap on a card would hit
// its neighbour.
TEST_F(EventFlowTest, CardSelectionFollowsTheStretchedPanelOnAWideScreen) {
    // 1600 x 720: the backdrop is stretched 1.25 wide, and so are the panel and its cards.
    eng::testing::Harness wide{{1600, 720}};
    GameScene& game = Start();
    const eng::Vec2 card = game.m_MenuItemCard[4]->GetItemSprite()->position();
    // The card's position is relative to the panel, which is centred at 640 in a 1280 wide design.
    // Adding the panel's left edge, 640 minus half its width, gives the design position, and 1600
    // / 1280 = 1.25 turns that into window units. The height is 720 in both, so y stays.
    const eng::Vec2 window{(card.x + 640 - eventflow::kPanelWidth / 2) * 1.25f, card.y};
    wide.tap(window);
    EXPECT_EQ(game.m_iSelectItem, 4);
}

// A card slot to tap, with its sprite hidden first if hideCard is set.
struct NoSelectionCase {
    const char* name;
    int slot;
    bool hideCard;
};

class NoSelectionTest : public EventFlowTest,
                        public ::testing::WithParamInterface<NoSelectionCase> {};

// Two reasons for refusing a tap: the card in slot 2 is hidden, while the one in slot 5 is visible
// but cannot be selected. The selection then stays at -1, which means none.
TEST_P(NoSelectionTest, TapSelectsNothing) {
    GameScene& game = Start();
    if (GetParam().hideCard)
        game.m_MenuItemCard[std::size_t(GetParam().slot)]->GetItemSprite()->setVisible(false);
    harness.tap(MenuCardPoint(GetParam().slot));
    EXPECT_EQ(game.m_iSelectItem, -1);
    EXPECT_FALSE(game.m_SelectFrame->isVisible());
    EXPECT_FALSE(game.m_ItemDescLabel->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cards, NoSelectionTest,
                         ::testing::Values(NoSelectionCase{"hidden", 2, true},
                                           NoSelectionCase{"continue", 5, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(EventFlowTest, NoSelectionWhileTheMenuIsHidden) {
    GameScene& game = Start();
    // Hiding the panel leaves the cards' own visible flags alone, so the selection has to look at
    // the panel as well.
    game.m_MenuBack->setVisible(false);
    harness.tap(MenuCardPoint(0));
    EXPECT_EQ(game.m_iSelectItem, -1);
}

// The selection belongs to the menu and not to a round, so it is still marked when the panel
// returns after a game.
TEST_F(EventFlowTest, SelectionSurvivesAGame) {
    GameScene& game = Start();
    harness.tap(MenuCardPoint(3));
    StartStageGame();
    game.GameOver(1);
    EXPECT_EQ(game.m_iSelectItem, 3);
    EXPECT_TRUE(game.m_SelectFrame->isVisible());
}

// ---- buying ----

struct BuyCase {
    // Slot and coins before the purchase, then the coins, the item count and the buy state
    // expected after it. State 1 means that the shop was offered instead.
    int slot;
    int coins;
    int coinsAfter;
    int countAfter;
    int buyState;
};

class BuyTest : public EventFlowTest, public ::testing::WithParamInterface<BuyCase> {};

// The coins show the prices: slot 0 costs 300, slot 3 costs 1000 - 600 = 400 and slot 4 costs 800.
// Having exactly the price is enough, while 799 for slot 4 is one short, so neither coins nor
// count change.
TEST_P(BuyTest, BuysWithEnoughCoinsOtherwiseOffersTheShop) {
    const BuyCase c = GetParam();
    g_iGameMoney = c.coins;
    GameScene& game = Start();
    harness.tap(MenuCardPoint(c.slot));
    ASSERT_TRUE(Press("Button/buybt.png"));
    EXPECT_EQ(g_iGameMoney, c.coinsAfter);
    EXPECT_EQ(g_Itemcount[c.slot], c.countAfter);
    EXPECT_EQ(game.m_MenuItemCard[std::size_t(c.slot)]->GetCount(), c.countAfter);
    EXPECT_EQ(g_iBuyState, c.buyState);
    EXPECT_EQ(game.m_CoinShopBox->TesaBoxIsOpen(), c.buyState == 1);
    // Nothing is stored until a start, a leave or a game over.
    EXPECT_FALSE(eng::Settings::shared().has(kItemKeys[c.slot]));
    // The count changes with the press, but its label is brought up to date by the next frame.
    harness.frame();
    EXPECT_EQ(game.m_MenuItemCountLabel[std::size_t(c.slot)]->string(),
              std::to_string(c.countAfter));
}

INSTANTIATE_TEST_SUITE_P(Prices, BuyTest,
                         ::testing::Values(BuyCase{0, 300, 0, 1, 0}, BuyCase{3, 1000, 600, 1, 0},
                                           BuyCase{4, 800, 0, 1, 0}, BuyCase{4, 799, 799, 0, 1},
                                           BuyCase{0, 0, 0, 0, 1}));

TEST_F(EventFlowTest, BuyingWithoutASelectionAsksForOne) {
    // More than any card costs, so the missing selection is the only thing that can stop the
    // purchase.
    g_iGameMoney = 5000;
    GameScene& game = Start();
    ASSERT_TRUE(Press("Button/buybt.png"));
    EXPECT_TRUE(game.m_NoticeBox->TesaBoxIsOpen());
    EXPECT_EQ(game.m_NoticeBox->GetText(), "Select item");
    EXPECT_EQ(g_iGameMoney, 5000);
    EXPECT_FALSE(game.m_Menu->isEnabled());
    game.m_NoticeBox->TesaBoxClose();
    EXPECT_TRUE(game.m_Menu->isEnabled());
}

// Follows the hand-over from the offer to the lobby: the state goes from 1 to 2 on confirming, and
// the scene change happens in the frame after that. Leaving this way also uploads the items and
// stores the coins, as any other exit would.
TEST_F(EventFlowTest, ShortOfCoinsConfirmingLeavesForTheShop) {
    int lobbyCalls = 0;
    // The factory refers to the local counter, so it has to be removed before the test returns.
    SetLobbySceneFactory([&lobbyCalls](int code) {
        ++lobbyCalls;
        EXPECT_EQ(code, 1);
        return eng::Scene::create();
    });
    g_iGameMoney = 100;
    eng::Settings::shared().setString(KEY_NICKNAME, "kim");
    GameScene& game = Start();
    harness.tap(MenuCardPoint(0));
    ASSERT_TRUE(Press("Button/buybt.png"));
    ASSERT_EQ(g_iBuyState, 1);
    EXPECT_EQ(game.m_CoinShopBox->GetText(),
              "Not enough coins \n Would you like to move into a shop?");
    game.m_CoinShopBox->menuConfirmCallback(nullptr);
    EXPECT_EQ(g_iBuyState, 2);
    harness.frame();
    EXPECT_EQ(lobbyCalls, 1);
    EXPECT_EQ(harness.director().transition().kind, eng::TransitionKind::RadialWipe);
    EXPECT_EQ(Sent("ITEM").size(), 1u);
    EXPECT_EQ(eng::Settings::shared().getInt(KEY_GAMEMONEY), 100);
    // The state is looked at in every frame, so a hand-over that was not marked as done would call
    // the factory again here.
    harness.frames(5);
    EXPECT_EQ(lobbyCalls, 1) << "the message step hands over once";
    SetLobbySceneFactory({});
}

// Declining sets state 3, which the next frame turns back into 0 without a scene change. Until
// that frame has run, the state still shows the refusal.
TEST_F(EventFlowTest, ShortOfCoinsDecliningStaysInTheMenu) {
    g_iGameMoney = 100;
    GameScene& game = Start();
    harness.tap(MenuCardPoint(0));
    ASSERT_TRUE(Press("Button/buybt.png"));
    game.m_CoinShopBox->menuCancleCallback(nullptr);
    EXPECT_EQ(g_iBuyState, 3);
    harness.frame();
    EXPECT_EQ(g_iBuyState, 0);
    EXPECT_FALSE(harness.director().hasPendingScene());
    EXPECT_TRUE(game.m_Menu->isEnabled());
}

// ---- how to play ----

TEST_F(EventFlowTest, HowToFromTheMenuDisablesAndRemembersIt) {
    GameScene& game = Start();
    ASSERT_TRUE(Press("Button/howtoplay.png"));
    EXPECT_TRUE(game.m_HowToBox->TesaBoxIsOpen());
    EXPECT_EQ(game.m_HowToBox->GetRememberedMenu(), game.m_Menu);
    EXPECT_FALSE(game.m_Menu->isEnabled());
}

// In play there is no menu to give back, so the box is opened without one and the menu is not
// disabled either. Otherwise closing the box would act on a menu that is out of use.
TEST_F(EventFlowTest, HowToDuringPlayRemembersNoMenu) {
    GameScene& game = Start();
    StartStageGame();
    // Called directly with the how-to item, because the panel holding the button is hidden during
    // play.
    game.menuStartCallback(MenuItemByTag(game.m_Menu, 3));
    EXPECT_TRUE(game.m_HowToBox->TesaBoxIsOpen());
    EXPECT_EQ(game.m_HowToBox->GetRememberedMenu(), nullptr);
    EXPECT_TRUE(game.m_Menu->isEnabled());
}

// ---- starting and leaving ----

TEST_F(EventFlowTest, StartUploadsAndStoresTheItemsAndCoins) {
    eng::Settings::shared().setString(KEY_NICKNAME, "kim lee");
    g_iGameMoney = 750;
    const int counts[6] = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i) g_Itemcount[i] = counts[i];
    GameScene& game = Start();
    ASSERT_TRUE(Press("Button/startbtn.png"));
    EXPECT_EQ(game.m_iGameMode, MODE_STAGE);
    EXPECT_FALSE(game.m_MenuBack->isVisible());
    EXPECT_TRUE(game.m_Shooter->isVisible());
    EXPECT_TRUE(game.m_RoundBox->TesaBoxIsOpen());
    const auto sent = Sent("ITEM");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body,
              "nickname=kim%20lee&gamemoney=750&item01=1&item02=2&item03=3&item04=4&item05=5");
    EXPECT_NE(sent[0].url.find("/Tesa2/gameitem.php"), std::string::npos);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(eng::Settings::shared().getInt(kItemKeys[i]), counts[i]);
    EXPECT_EQ(eng::Settings::shared().getInt(KEY_GAMEMONEY), 750);
}

// Leaving does the same upload and store as starting, then changes the scene with a wipe of half a
// second.
TEST_F(EventFlowTest, BackUploadsStoresAndWipesToTheLobby) {
    auto lobby = eng::Scene::create();
    // The factory holds the scene by value, so it keeps the scene alive until it is removed at the
    // end.
    SetLobbySceneFactory([lobby](int) { return lobby; });
    g_Itemcount[2] = 4;
    Start();
    ASSERT_TRUE(Press("Button/backbt.png"));
    EXPECT_EQ(Sent("ITEM").size(), 1u);
    // Item keys count from 1, so index 2 is stored under Item03.
    EXPECT_EQ(eng::Settings::shared().getInt("Item03"), 4);
    const eng::TransitionState& wipe = harness.director().transition();
    EXPECT_TRUE(wipe.active);
    EXPECT_EQ(wipe.kind, eng::TransitionKind::RadialWipe);
    EXPECT_DOUBLE_EQ(wipe.duration, 0.5);
    // A little longer than the 0.5 seconds of the wipe, after which the new scene is the running
    // one.
    harness.advance(0.6);
    EXPECT_EQ(harness.director().runningScene(), lobby.get());
    SetLobbySceneFactory({});
}

// The lobby itself is drawn from the generated asset tree, as the game loads it.
GameView* RunningLobby() {
    eng::Scene* running = eng::Director::shared().runningScene();
    if (!running) return nullptr;
    // Looks at direct children only and returns the first that is a lobby.
    for (const auto& child : running->children())
        if (auto* lobby = dynamic_cast<GameView*>(child.get())) return lobby;
    return nullptr;
}

TEST_F(EventFlowTest, BackOpensANewLobby) {
    Start();
    // Changed after Start, so the event is built from the test's pictures and only the lobby from
    // the full tree. No lobby factory is set here, so the game's own lobby is opened.
    eng::assets::setRoot(TW_ASSET_DIR);
    ASSERT_TRUE(Press("Button/backbt.png"));
    harness.advance(0.6);
    GameView* lobby = RunningLobby();
    ASSERT_NE(lobby, nullptr) << "the back button leads to the lobby, not a fresh event";
    EXPECT_EQ(lobby->LobbyMode(), LOBBY_MODE_LOBBY);
    EXPECT_EQ(g_iGameViewAccess, 1);
}

TEST_F(EventFlowTest, TheShopHandOverOpensTheLobbyOnItsShopOnce) {
    g_iGameMoney = 100;
    GameScene& game = Start();
    eng::assets::setRoot(TW_ASSET_DIR);
    harness.tap(MenuCardPoint(0));
    ASSERT_TRUE(Press("Button/buybt.png"));
    game.m_CoinShopBox->menuConfirmCallback(nullptr);
    // Covers both the frame that notices the confirmed offer and the wipe that follows.
    harness.advance(0.6);
    GameView* lobby = RunningLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->LobbyMode(), LOBBY_MODE_SHOP);
    EXPECT_TRUE(lobby->ShopMenu()->isVisible());
    // The lobby uses up the request by opening its shop. A state left at 2 would ask for the shop
    // again.
    EXPECT_EQ(g_iBuyState, 0);
    harness.advance(1.0);
    // The same pointer means that no second lobby replaced the first during the extra second.
    EXPECT_EQ(RunningLobby(), lobby) << "the hand-over happens once";
    EXPECT_EQ(g_iGameViewAccess, 1);
}

// The end of a game is set up by hand, with the menu panel hidden and the result shown, and the
// button must swap the two.
TEST_F(EventFlowTest, ResultOkBringsTheMenuPanelBack) {
    GameScene& game = Start();
    game.m_MenuBack->setVisible(false);
    game.m_ResultPanel->setVisible(true);
    ASSERT_TRUE(Press("Button/yeson.png"));
    EXPECT_FALSE(game.m_ResultPanel->isVisible());
    EXPECT_TRUE(game.m_MenuBack->isVisible());
}

TEST_F(EventFlowTest, FailedItemUploadOpensNetworkError) {
    GameScene& game = Start();
    ASSERT_TRUE(Press("Button/startbtn.png"));
    // Starting opens the round box. It is closed first, so that the notice is the only box open
    // when the failure arrives.
    game.m_RoundBox->TesaBoxClose();
    auto pending = http->pending();
    ASSERT_EQ(pending.size(), 1u);
    http->fail(pending[0], "Could not connect");
    // The failed reply is handled during a frame, so nothing is visible before this one has run.
    harness.frame();
    EXPECT_TRUE(game.m_NoticeBox->TesaBoxIsOpen());
    EXPECT_EQ(game.m_NoticeBox->GetText(), "NetWork error");
    const std::string log = LogText();
    EXPECT_NE(log.find("ITEM completed"), std::string::npos);
    EXPECT_NE(log.find("response failed"), std::string::npos);
    EXPECT_NE(log.find("error buffer: Could not connect"), std::string::npos);
}

// Two boxes overlap here, and the director stays paused until both are closed. Closing the round
// box alone must not let the round begin behind the notice.
TEST_F(EventFlowTest, NetworkErrorOverTheRoundBoxKeepsTheRoundWaiting) {
    GameScene& game = Start();
    ASSERT_TRUE(Press("Button/startbtn.png"));
    auto pending = http->pending();
    ASSERT_EQ(pending.size(), 1u);
    http->fail(pending[0], "Could not connect");
    harness.frame();
    ASSERT_TRUE(game.m_NoticeBox->TesaBoxIsOpen());
    ASSERT_TRUE(game.m_RoundBox->TesaBoxIsOpen());
    // The boxes are told apart by their button pictures: the round box uses those of type 4 and
    // the notice those of type 1.
    ASSERT_TRUE(Press("Messagebox/type4/yeson.png"));
    ASSERT_FALSE(game.m_RoundBox->TesaBoxIsOpen());
    harness.advance(3);
    // Under the open notice the round has not begun: no picture run, no second ticked.
    EXPECT_FALSE(game.m_bPlaying);
    // Still the full time of the stage, since three seconds passed without being counted.
    EXPECT_EQ(game.m_iTime, 30);
    ASSERT_TRUE(Press("Messagebox/type1/yeson.png"));  // the notice's close
    EXPECT_FALSE(game.m_NoticeBox->TesaBoxIsOpen());
    // With the last box closed the waiting start carries on, and this is long enough for play to
    // begin.
    harness.advance(1.5);
    EXPECT_TRUE(game.m_bPlaying);
}

// ---- the per-event offer table ----

struct OfferCase {
    // Expected card kinds for one event, written as a string of digits in rising order.
    int eventCode;
    const char* lockedKinds;  // menu kinds shown with the "_1" picture
    const char* inPlayKinds;
};

class OfferTableTest : public ::testing::TestWithParam<OfferCase> {};

// For a registered event, a kind is either locked in the menu or offered in play: event 2 locks 4
// and 5 and offers 1, 2, 3 and 6. Code 9 has no event and offers nothing, yet kind 6 is still not
// locked, so the two functions are not simple opposites.
TEST_P(OfferTableTest, LocksTheMenuCardsOfKindsNotOfferedInPlay) {
    // A code without an event stands for a table that leaves its items out: it offers none.
    const EventValues none;
    // Null for a code without an event; the default values then take its place.
    const EventValues* registered = EventValuesOf(GetParam().eventCode);
    const EventValues& values = registered ? *registered : none;
    std::string locked, inPlay;
    for (int kind = 1; kind <= 6; ++kind) {
        // Adding the kind to '0' gives one digit, which works because kinds stay below 10.
        if (MenuCardLocked(values, kind)) locked += char('0' + kind);
        if (OffersInPlay(values, kind)) inPlay += char('0' + kind);
    }
    EXPECT_EQ(locked, GetParam().lockedKinds);
    EXPECT_EQ(inPlay, GetParam().inPlayKinds);
}

INSTANTIATE_TEST_SUITE_P(Events, OfferTableTest,
                         ::testing::Values(OfferCase{1, "", "123456"}, OfferCase{2, "45", "1236"},
                                           OfferCase{3, "", "123456"}, OfferCase{4, "", "123456"},
                                           OfferCase{5, "34", "1256"}, OfferCase{6, "4", "12356"},
                                           OfferCase{9, "12345", ""}));

}  // namespace
