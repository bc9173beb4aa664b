// The end of a goal-kick game: banking, the continue offer and its answers, the coin-shop
// detour, the records and their keys, the record upload, the leaderboard and achievements, and
// the result panel.

#include <gtest/gtest.h>

#include "EventFlowSupport.h"
#include "eng/Particles.h"
#include "eng/Settings.h"
#include "framework/GameOverRules.h"
#include "shared/Globals.h"
#include "shared/PurchaseHandOver.h"
#include "shared/SavedState.h"
#include "shared/SettingsKeys.h"

using eventflow::EventFlowTest;

namespace {

// Adds shortcuts to the event flow fixture for reaching a lost game quickly. The helpers work on
// the scene that Start() creates, so a test calls Start() before using them; BuyCoinsAfterALoss
// does so itself.
class GameOverTest : public EventFlowTest {
  protected:
    // A stage game lost in `round` with `points` and `coins` won, through the round clock.
    void LoseStageRound(int round, int points, int coins) {
        // The values are written only after the stage game has started, so that starting it cannot
        // overwrite them.
        StartStageGame();
        scene->m_iRound = round;
        ASSERT_LT(points, scene->RoundTarget(round)) << "a lost round";
        scene->m_iPoint = points;
        scene->m_iEarnCoin = coins;
        // An empty clock alone ends nothing; the scene has to run for just over a second before
        // the round clock acts on it and stops play.
        scene->m_iTime = 0;
        harness.advance(1.05);
        ASSERT_FALSE(scene->m_bPlaying);
    }
    // Reads a line of the result panel by its tag: 1 is the round, 2 the points, 3 the coins. A
    // missing label gives "?", which fails the comparison instead of crashing the test.
    std::string Line(int tag) const {
        auto* label = dynamic_cast<eng::Label*>(scene->m_ResultPanel->getChildByTag(tag));
        return label ? label->string() : "?";
    }
    GameItem& Card() const { return *scene->m_ContinueCard; }
    // A stage game lost in round 5 with 100 coins, the continue (500) taken and the coin shop's
    // offer confirmed: the purchase is on its way to the store.
    GameScene& BuyCoinsAfterALoss() {
        // Round 5 costs 500, so 100 coins are too few and a yes leads to the coin shop instead of
        // a new round.
        g_iGameMoney = 100;
        GameScene& game = Start();
        LoseStageRound(5, 60, 0);
        Card().menuConfirmCallback(nullptr);
        // The button only records the answer. The scene acts on it in the next frame, and the coin
        // shop box is open only after that.
        harness.frame();
        game.m_CoinShopBox->menuConfirmCallback(nullptr);
        return game;
    }
    // Looks at the scene's direct children only, so a particle system nested deeper would not be
    // counted.
    int Fireworks() const {
        int count = 0;
        for (const auto& child : scene->children())
            if (dynamic_cast<eng::ParticleSystem*>(child.get())) ++count;
        return count;
    }
};

// ---- the price ----

struct PriceCase {
    int round;
    int price;
};

class ContinuePriceTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(ContinuePriceTest, HundredARoundBelowTenThenTwoHundred) {
    EXPECT_EQ(ContinuePrice(GetParam().round), GetParam().price);
}

// The cases straddle the change of rate: 9 * 100 = 900, then 10 * 200 = 2000, and 15 * 200 = 3000
// for the last round.
INSTANTIATE_TEST_SUITE_P(Rounds, ContinuePriceTest,
                         ::testing::Values(PriceCase{1, 100}, PriceCase{9, 900},
                                           PriceCase{10, 2000}, PriceCase{15, 3000}));

// ---- the offer and the answers ----

TEST_F(GameOverTest, ALostStageGameBanksTheCoinsAndOffersAContinue) {
    g_iGameMoney = 1000;
    GameScene& game = Start();
    LoseStageRound(9, 120, 50);
    // 1000 + 50 won. The coins are banked before the question is asked, so the text below already
    // shows 1050 beside the round 9 price of 900.
    EXPECT_EQ(g_iGameMoney, 1050);
    EXPECT_EQ(eng::Settings::shared().getInt(KEY_GAMEMONEY), 1050);
    EXPECT_TRUE(Card().BoxIsOpen());
    EXPECT_EQ(Card().GetBoxState(), ITEMBOX_OPEN);
    EXPECT_EQ(Card().GetBoxLabel()->string(),
              "MyCoins : 1050 \n\n Would you like to continue \n using 900 coins? ");
    EXPECT_FALSE(game.m_Menu->isVisible());
    EXPECT_TRUE(harness.director().isPaused());
    EXPECT_FALSE(game.m_Shooter->isVisible());
    EXPECT_TRUE(game.m_BallMap.empty());
}

TEST_F(GameOverTest, TheContinueQuestionInKorean) {
    g_NationCode = NATION_KOREAN;
    // 30 coins cannot pay the 12 * 200 = 2400 asked, yet the question still appears: the balance
    // is compared only once the player says yes.
    g_iGameMoney = 30;
    Start();
    LoseStageRound(12, 100, 0);
    EXPECT_EQ(Card().GetBoxLabel()->string(),
              "MyCoins : 30 \n\n 2400 코인을 사용해서 \n 계속 하시겠습니까? ");
}

TEST_F(GameOverTest, ABoughtContinueResumesTheFailedRoundWithItsPoints) {
    g_iGameMoney = 2000;
    GameScene& game = Start();
    LoseStageRound(9, 120, 50);
    Card().menuConfirmCallback(nullptr);
    harness.frame();
    // 2000 + 50 banked - 900 for round 9 = 1150, the same figure that must reach the settings
    // below.
    EXPECT_EQ(g_iGameMoney, 2050 - 900);
    EXPECT_EQ(game.m_iRound, 9);
    EXPECT_EQ(game.m_iPoint, 120);
    // The 50 coins were banked when the round was lost; if they stayed here, the next game over
    // would bank them a second time.
    EXPECT_EQ(game.m_iEarnCoin, 0);
    EXPECT_EQ(game.m_iContinueRound, 0) << "taken by the new game";
    EXPECT_TRUE(game.m_RoundBox->TesaBoxIsOpen());
    EXPECT_EQ(eng::Settings::shared().getInt(KEY_GAMEMONEY), 1150);
    EXPECT_TRUE(Sent("ItemContinue").empty()) << "offline";
    CloseRoundBox();
    harness.advance(1.0);
    EXPECT_FALSE(game.m_ResultPanel->isVisible()) << "the pending fade ends silently";
    EXPECT_TRUE(game.m_bPlaying);
    EXPECT_FALSE(game.m_bContinue);
}

// The server gets the change and the new balance as separate fields. Round 10 costs 10 * 200, so
// gamemoney is -2000 and curgamemoney is 5000 - 2000 = 3000. The space in the password has to
// travel as %20.
TEST_F(GameOverTest, ABoughtContinueOnlineReportsThePayment) {
    g_bInternetOn = true;
    g_bLogIn = true;
    eng::Settings::shared().setString(KEY_NICKNAME, "kim");
    SavePassword("pw 1");
    g_iGameMoney = 5000;
    g_Itemcount[0] = 2;
    g_Itemcount[4] = 1;
    GameScene& game = Start();
    LoseStageRound(10, 140, 0);
    Card().menuConfirmCallback(nullptr);
    harness.frame();
    const auto sent = Sent("ItemContinue");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body,
              "nickname=kim&password=pw%201&gamemoney=-2000&curgamemoney=3000&item01=2&item02=0"
              "&item03=0&item04=0&item05=1");
    // The payment is the newest pending request, because the game-over upload went out before the
    // question was answered. Its reply must not bring the menu back over the resumed game.
    http->answer(http->pending().back(), 200, "");
    harness.frame();
    EXPECT_FALSE(game.m_Menu->isVisible());
}

TEST_F(GameOverTest, DecliningShowsTheResultPanelAndCountsTheCoinsUp) {
    GameScene& game = Start();
    LoseStageRound(4, 40, 150);
    Card().menuCancleCallback(nullptr);
    harness.frame();
    EXPECT_EQ(Card().GetBoxState(), ITEMBOX_IDLE);
    EXPECT_TRUE(game.m_Menu->isVisible()) << "the popup gives the menu back";
    // The panel waits for the game-over fade, which takes about a second, so it cannot be checked
    // right after the answer.
    harness.advance(1.05);
    ASSERT_TRUE(game.m_ResultPanel->isVisible());
    EXPECT_FALSE(game.m_GameoverSprite->isVisible());
    EXPECT_EQ(Line(1), "ROUND : 4");
    EXPECT_EQ(Line(2), "POINT : 40");
    const float shown = game.m_fShownCoin;
    EXPECT_LT(shown, 150);
    harness.frame();
    EXPECT_FLOAT_EQ(game.m_fShownCoin, shown + 1) << "steps of 1 for 101 to 300 coins";
    EXPECT_EQ(Line(3), "COINS : " + std::to_string(int(shown + 1)));
    // At one coin a frame and 60 frames a second, 150 coins take 2.5 seconds, so 3 seconds see the
    // count to its end, where it must stop exactly at 150.
    harness.advance(3);
    EXPECT_EQ(Line(3), "COINS : 150");
    EXPECT_EQ(game.m_TimeLabel->string(), "");
    ASSERT_TRUE(Press("Button/yeson.png"));
    EXPECT_TRUE(game.m_MenuBack->isVisible());
    EXPECT_FALSE(game.m_ResultPanel->isVisible());
    EXPECT_NE(harness.findMenuItem("Button/startbtn.png"), nullptr) << "ready for the next game";
}

// Plays two lost games in one scene. An answer left over from the first would decide the second
// before the player is asked, so the card has to open afresh.
TEST_F(GameOverTest, EveryGameOverOffersTheContinueAgain) {
    GameScene& game = Start();
    LoseStageRound(2, 0, 0);
    Card().menuCancleCallback(nullptr);
    harness.advance(1.1);
    ASSERT_TRUE(Press("Button/yeson.png"));
    LoseStageRound(3, 0, 0);
    EXPECT_TRUE(Card().BoxIsOpen());
    EXPECT_FALSE(game.m_Menu->isVisible());
}

// A declined shop must leave no purchase under way and take no coins, and it must clear the
// continue flag; while that is set, the fade ends without showing the panel.
TEST_F(GameOverTest, ShortOfCoinsDecliningTheShopEndsInTheResultPanel) {
    g_iGameMoney = 100;
    GameScene& game = Start();
    LoseStageRound(5, 60, 0);
    Card().menuConfirmCallback(nullptr);
    harness.frame();
    ASSERT_TRUE(game.m_CoinShopBox->TesaBoxIsOpen());
    EXPECT_EQ(game.m_CoinShopBox->GetText(), "Not enough coins \n Would you like to \n buy coins?");
    EXPECT_EQ(g_iBuyState, 0);
    EXPECT_EQ(g_iGameMoney, 100);
    game.m_CoinShopBox->menuCancleCallback(nullptr);
    harness.frame();
    EXPECT_EQ(g_iBuyState, 0);
    EXPECT_FALSE(game.m_bContinue);
    harness.advance(1.05);
    EXPECT_TRUE(game.m_ResultPanel->isVisible());
}

TEST_F(GameOverTest, ShortOfCoinsAFailedPurchaseEndsInTheResultPanel) {
    GameScene& game = BuyCoinsAfterALoss();
    EXPECT_EQ(PlatformCalls("buy").size(), 1u);
    // Lets the fade run out while the purchase is still open. The panel can then no longer come
    // from the fade, so the store's error has to bring it up by itself.
    harness.advance(1.05);
    EXPECT_FALSE(game.m_ResultPanel->isVisible()) << "the fade ends silently while buying";
    game.m_CoinShopBox->SetPurchaseOutcome(PURCHASE_STORE_ERROR);
    harness.advance(0.2);
    EXPECT_TRUE(game.m_ResultPanel->isVisible());
    // The scene takes the outcome and resets it; left in place, it would be handled again in a
    // later frame.
    EXPECT_EQ(game.m_CoinShopBox->GetPurchaseOutcome(), PURCHASE_NONE);
}

// A purchase confirmed in the coin shop that never brings coins must not strand the player on an
// empty pitch: a request the server fails and a store that stays silent both end like "error".
TEST_F(GameOverTest, ShortOfCoinsAPurchaseRequestThatFailsEndsInTheResultPanel) {
    GameScene& game = BuyCoinsAfterALoss();
    DeliverPurchaseResult("{\"orderId\":\"7\"}", "sig");
    harness.advance(0.3);
    std::shared_ptr<eng::HttpRequest> purchase;
    // Other requests may be pending too, so the purchase is picked by its tag and not by its place
    // in the list.
    for (const auto& request : http->pending())
        if (request->tag == "Purchase") purchase = request;
    ASSERT_NE(purchase, nullptr);
    http->answer(purchase, 403, "");
    harness.advance(1.1);
    EXPECT_TRUE(game.m_ResultPanel->isVisible());
    EXPECT_EQ(g_iGameMoney, 100);
}

TEST_F(GameOverTest, ShortOfCoinsAStoreThatNeverAnswersEndsInTheResultPanel) {
    GameScene& game = BuyCoinsAfterALoss();
    harness.advance(5.0);
    EXPECT_FALSE(game.m_ResultPanel->isVisible()) << "the store still has time to answer";
    harness.advance(0.5);
    EXPECT_EQ(g_iSelectPurchaseIndex, 0);
    EXPECT_TRUE(game.m_ResultPanel->isVisible());
}

TEST_F(GameOverTest, NewCoinsReOfferTheContinueAndTheNextLossStillShowsItsPanel) {
    GameScene& game = BuyCoinsAfterALoss();
    // The fade is used up here, before the coins arrive. This sets up the later part of the test,
    // where a continue is bought with no fade pending.
    harness.advance(1.05);
    g_iGameMoney = 600;
    game.m_CoinShopBox->SetPurchaseOutcome(PURCHASE_COINS_ARRIVED);
    harness.frame();
    ASSERT_TRUE(Card().BoxIsOpen());
    EXPECT_EQ(Card().GetBoxLabel()->string(),
              "MyCoins : 600 \n\n Would you like to continue \n using 500 coins? ");
    EXPECT_EQ(game.m_CoinShopBox->GetPurchaseOutcome(), PURCHASE_NONE);
    Card().menuConfirmCallback(nullptr);
    harness.frame();
    // 600 - 500 for round 5. The price is taken from the new balance, and the game resumes in the
    // round that was lost.
    EXPECT_EQ(g_iGameMoney, 100);
    EXPECT_EQ(game.m_iRound, 5);
    // No fade was left to silence: the next lost game must still end in its result panel.
    game.m_RoundBox->TesaBoxClose();
    harness.advance(1.1);
    game.m_iPoint = 0;
    game.m_iTime = 0;
    harness.advance(1.05);
    Card().menuCancleCallback(nullptr);
    harness.advance(1.1);
    EXPECT_TRUE(game.m_ResultPanel->isVisible());
}

// The pack index has to outlive the fade: the store answers a full second after the confirmation,
// and the request built from that answer still needs to name pack 1.
TEST_F(GameOverTest, AStoreResultAfterASecondStillCarriesThePackIndex) {
    BuyCoinsAfterALoss();
    ASSERT_EQ(g_iSelectPurchaseIndex, 1);
    harness.advance(1.0);
    DeliverPurchaseResult("{\"orderId\":\"1\"}", "sig");
    harness.advance(0.3);
    const auto sent = Sent("Purchase");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].body.find("index=1&"), std::string::npos) << sent[0].body;
}

// ---- records and reports ----

struct StageRecordCase {
    int before;
    int reached;
    int after;
};

class StageRecordTest : public GameOverTest,
                        public ::testing::WithParamInterface<StageRecordCase> {};

// The record is set only in the global, not in the settings, so a stored value of 0 means nothing
// was written. With {9, 4, 9} the 9 stays in memory and the key stays at 0; with {3, 7, 7} the 7
// is stored.
TEST_P(StageRecordTest, KeepsTheHighestRoundReached) {
    g_GameRound[0] = GetParam().before;
    GameScene& game = Start();
    LoseStageRound(GetParam().reached, 0, 0);
    EXPECT_EQ(g_GameRound[0], GetParam().after);
    EXPECT_EQ(eng::Settings::shared().getInt("GameRound1"),
              GetParam().after > GetParam().before ? GetParam().after : 0);
    auto* record = dynamic_cast<eng::Label*>(game.m_MenuBack->getChildByTag(20));
    ASSERT_NE(record, nullptr);
    // The menu shows rounds cleared, one fewer than the round reached: a record of 7 reads as "6
    // round".
    EXPECT_EQ(record->string(), "Stage mode : " + std::to_string(GetParam().after - 1) +
                                    " round \n Ranking mode : 0 point");
}

INSTANTIATE_TEST_SUITE_P(Rounds, StageRecordTest,
                         ::testing::Values(StageRecordCase{0, 1, 1}, StageRecordCase{3, 7, 7},
                                           StageRecordCase{7, 7, 7}, StageRecordCase{9, 4, 9}));

struct RankingRecordCase {
    int before;
    int points;
    bool submitted;
};

class RankingRecordTest : public GameOverTest,
                          public ::testing::WithParamInterface<RankingRecordCase> {};

// Covers both sides of the comparison. A tie at 50 is not a new best, so it is neither submitted
// nor stored; 51 is both. The missing settings key shows that an unbeaten record is not written at
// all.
TEST_P(RankingRecordTest, SubmitsOnlyANewBest) {
    const RankingRecordCase c = GetParam();
    g_GameRound[0] = 6;
    g_GamePoint[0] = c.before;
    GameScene& game = Start();
    ASSERT_TRUE(Press("Button/rankingmode.png"));
    game.m_iPoint = c.points;
    game.m_iTime = 0;
    harness.advance(1.05);
    ASSERT_FALSE(game.m_bPlaying);
    EXPECT_FALSE(Card().BoxIsOpen()) << "no continue in ranking mode";
    const auto scores = PlatformCalls("submitScore");
    if (c.submitted) {
        ASSERT_EQ(scores.size(), 1u);
        EXPECT_EQ(scores[0], "submitScore LB_EVENT1 " + std::to_string(c.points));
        EXPECT_EQ(eng::Settings::shared().getInt("GamePoint1"), c.points);
    } else {
        EXPECT_TRUE(scores.empty());
        EXPECT_FALSE(eng::Settings::shared().has("GamePoint1"));
    }
    EXPECT_EQ(g_GamePoint[0], c.submitted ? c.points : c.before);
    EXPECT_TRUE(PlatformCalls("unlockAchievement").empty()) << "achievements are stage-only";
    harness.advance(1.05);
    EXPECT_EQ(Line(1), "RANKING MODE");
}

INSTANTIATE_TEST_SUITE_P(Points, RankingRecordTest,
                         ::testing::Values(RankingRecordCase{50, 49, false},
                                           RankingRecordCase{50, 50, false},
                                           RankingRecordCase{50, 51, true},
                                           RankingRecordCase{0, 1, true}));

TEST_F(GameOverTest, AnAllClearStoresRoundSixteenWithoutAContinue) {
    g_NationCode = NATION_ENGLISH;
    GameScene& game = Start();
    StartStageGame();
    game.m_iRound = 15;
    // Exactly the target is enough to clear the round. Clearing 15, the last one, moves the round
    // on to 16, which is also the value kept as the all-clear record.
    game.m_iPoint = game.RoundTarget(15);
    game.m_iTime = 0;
    harness.advance(1.05);
    EXPECT_EQ(game.m_iRound, 16);
    EXPECT_EQ(g_GameRound[0], 16);
    EXPECT_EQ(eng::Settings::shared().getInt("GameRound1"), 16);
    EXPECT_FALSE(Card().BoxIsOpen());
    const auto unlocked = PlatformCalls("unlockAchievement");
    ASSERT_FALSE(unlocked.empty());
    EXPECT_EQ(unlocked[0], "unlockAchievement ACH_EVENT1_1");
    // An all clear asks no question and shows its panel within 0.2 seconds, where a lost game
    // first goes through the longer fade.
    harness.advance(0.2);
    ASSERT_TRUE(game.m_ResultPanel->isVisible());
    EXPECT_EQ(Line(1), "Congratulation! \n All round Clear");
    auto* line = dynamic_cast<eng::Label*>(game.m_ResultPanel->getChildByTag(1));
    EXPECT_EQ(line->color(), (eng::Color3{255, 127, 0}));
    EXPECT_EQ(Fireworks(), 1);
}

// Both results are written to the same label, so the orange of an all clear would stay on the next
// ordinary result unless the colour is set back each time.
TEST_F(GameOverTest, TheRoundLineIsBlackAgainAfterAnAllClear) {
    GameScene& game = Start();
    StartStageGame();
    game.m_iRound = 16;
    game.GameOver(2);
    harness.advance(0.2);
    ASSERT_TRUE(Press("Button/yeson.png"));
    game.m_Menu->setVisible(true);
    LoseStageRound(3, 0, 0);
    Card().menuCancleCallback(nullptr);
    harness.advance(1.1);
    auto* line = dynamic_cast<eng::Label*>(game.m_ResultPanel->getChildByTag(1));
    EXPECT_EQ(line->string(), "ROUND : 3");
    EXPECT_EQ(line->color(), eng::kBlack);
}

struct EventAchievementCase {
    int round;
    const char* achievement;  // "" for none
};

class EventAchievementTest : public GameOverTest,
                             public ::testing::WithParamInterface<EventAchievementCase> {};

// The cases sit on the edges of the bands: 5 earns nothing, 6 to 10 the achievement ending in 3,
// and 11 to 15 the one ending in 2. Each band gives its own achievement alone, not the lower ones
// as well.
TEST_P(EventAchievementTest, OneAtMostByTheRoundReached) {
    GameScene& game = Start();
    LoseStageRound(GetParam().round, 0, 0);
    (void)game;
    // The longer prefix keeps the common achievements, reported through the same call, out of the
    // count.
    const auto unlocked = PlatformCalls("unlockAchievement ACH_EVENT");
    if (GetParam().achievement[0] == '\0') {
        EXPECT_TRUE(unlocked.empty());
    } else {
        ASSERT_EQ(unlocked.size(), 1u);
        EXPECT_EQ(unlocked[0], std::string("unlockAchievement ") + GetParam().achievement);
    }
}

INSTANTIATE_TEST_SUITE_P(Rounds, EventAchievementTest,
                         ::testing::Values(EventAchievementCase{5, ""},
                                           EventAchievementCase{6, "ACH_EVENT1_3"},
                                           EventAchievementCase{10, "ACH_EVENT1_3"},
                                           EventAchievementCase{11, "ACH_EVENT1_2"},
                                           EventAchievementCase{15, "ACH_EVENT1_2"}));

struct CommonCase {
    int records[6];  // round records of events 1..6 before the game
    std::vector<std::string> unlocked;
};

class CommonAchievementTest : public GameOverTest,
                              public ::testing::WithParamInterface<CommonCase> {};

TEST_P(CommonAchievementTest, TestedOnTheRecordsOfEventsOneToFive) {
    for (int i = 0; i < 6; ++i) g_GameRound[i] = GetParam().records[i];
    Start();
    // A loss in round 2 cannot raise the event 1 record, since each case starts it at 7 or more.
    // The rules therefore see exactly the records listed.
    LoseStageRound(2, 0, 0);
    std::vector<std::string> unlocked;
    for (const std::string& call : PlatformCalls("unlockAchievement ACH_COMMON"))
        unlocked.push_back(call.substr(std::string("unlockAchievement ").size()));
    EXPECT_EQ(unlocked, GetParam().unlocked);
}

// One record of 7 among the three blocks the first achievement, and three of 8 earn it. The fourth
// case has a single 9 among the five, which is enough to hold back the third. Event 6 has 16 in
// two cases and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Records, CommonAchievementTest,
    ::testing::Values(CommonCase{{7, 8, 8, 0, 0, 0}, {}},
                      CommonCase{{8, 8, 8, 0, 0, 0}, {"ACH_COMMON_1"}},
                      CommonCase{{9, 9, 9, 9, 0, 16}, {"ACH_COMMON_1", "ACH_COMMON_2"}},
                      CommonCase{{10, 10, 10, 10, 9, 16}, {"ACH_COMMON_1", "ACH_COMMON_2"}},
                      CommonCase{{10, 10, 10, 10, 10, 0},
                                 {"ACH_COMMON_1", "ACH_COMMON_2", "ACH_COMMON_3"}}));

struct OnlineCase {
    bool internet;
    bool login;
};

class GameoverUploadTest : public GameOverTest, public ::testing::WithParamInterface<OnlineCase> {};

// Runs all four combinations, since neither a connection nor a login is enough alone. The round
// record is kept in each of them, so storing it must not depend on the upload.
TEST_P(GameoverUploadTest, SentOnlyOnlineAndLoggedIn) {
    g_bInternetOn = GetParam().internet;
    g_bLogIn = GetParam().login;
    GameScene& game = Start();
    LoseStageRound(3, 30, 0);
    const bool sends = GetParam().internet && GetParam().login;
    EXPECT_EQ(Sent("Gameover").size(), sends ? 1u : 0u);
    // Offline the menu comes back at once; online it waits for the reply (and the popup).
    Card().menuCancleCallback(nullptr);
    EXPECT_TRUE(game.m_Menu->isVisible());
    EXPECT_EQ(g_GameRound[0], 3) << "records are stored either way";
}

INSTANTIATE_TEST_SUITE_P(States, GameoverUploadTest,
                         ::testing::Values(OnlineCase{false, false}, OnlineCase{true, false},
                                           OnlineCase{false, true}, OnlineCase{true, true}));

// gamemoney is the 60 won and curgamemoney the balance after banking, 400 + 60 = 460. Points and
// round are the records: 77 beats this game's 75 and stays, while round 6 replaces 2. The sixth
// item count, 9, is not sent. The & in the password must become %26 or it would split the field.
TEST_F(GameOverTest, TheGameoverBodyCarriesTheBankedCoinsAndTheRecords) {
    g_bInternetOn = true;
    g_bLogIn = true;
    eng::Settings::shared().setString(KEY_NICKNAME, "lee");
    SavePassword("s&cret");
    g_iGameMoney = 400;
    g_GamePoint[0] = 77;
    g_GameRound[0] = 2;
    const int counts[6] = {1, 0, 2, 0, 3, 9};
    for (int i = 0; i < 6; ++i) g_Itemcount[i] = counts[i];
    Start();
    LoseStageRound(6, 75, 60);
    const auto sent = Sent("Gameover");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body,
              "nickname=lee&password=s%26cret&gamemoney=60&curgamemoney=460&item01=1&item02=0"
              "&item03=2&item04=0&item05=3&gamecode=1&gamepoint=77&gameround=6");
    EXPECT_NE(sent[0].url.find("/Tesa2/gamedataupdate.php"), std::string::npos);
}

// The reply and the popup both hold the menu back. The reply comes first here and must not show
// the menu behind the open question; closing the popup then gives it back at once.
TEST_F(GameOverTest, TheGameoverReplyGivesTheMenuBackUnlessThePopupIsOpen) {
    g_bInternetOn = true;
    g_bLogIn = true;
    GameScene& game = Start();
    LoseStageRound(3, 30, 0);
    auto pending = http->pending();
    ASSERT_FALSE(pending.empty());
    http->answer(pending.back(), 200, "<OK>");
    harness.frame();
    EXPECT_FALSE(game.m_Menu->isVisible()) << "the continue question is still open";
    Card().menuCancleCallback(nullptr);
    EXPECT_TRUE(game.m_Menu->isVisible());
    EXPECT_FALSE(game.m_NoticeBox->TesaBoxIsOpen());
    EXPECT_NE(LogText().find("Gameover completed"), std::string::npos);
}

TEST_F(GameOverTest, AFailedGameoverRequestOpensNetworkError) {
    g_bInternetOn = true;
    g_bLogIn = true;
    GameScene& game = Start();
    LoseStageRound(3, 30, 0);
    // The question is answered first, so the popup is out of the way when the failure arrives and
    // opens the notice box.
    Card().menuCancleCallback(nullptr);
    http->fail(http->pending().back(), "timed out");
    harness.frame();
    EXPECT_TRUE(game.m_NoticeBox->TesaBoxIsOpen());
    EXPECT_EQ(game.m_NoticeBox->GetText(), "NetWork error");
    EXPECT_NE(LogText().find("error buffer: timed out"), std::string::npos);
}

TEST_F(GameOverTest, TheItemsAndCoinsAreStoredAndTheMenuCountsFollow) {
    g_Itemcount[1] = 3;
    GameScene& game = Start();
    StartStageGame();
    // Item positions count from 0 while the stored keys count from 1, so using item 1 is seen
    // under Item02: 3 - 1 = 2. The menu card must follow the same count.
    game.UseItem(1);
    game.GameOver(1);
    EXPECT_EQ(eng::Settings::shared().getInt("Item02"), 2);
    EXPECT_EQ(game.m_MenuItemCard[1]->GetCount(), 2);
}

// Calls the rule function directly, without a scene. In the first set the 9s miss the bar of the
// third rule, though two events reach 10. In the second, three high records still earn only the
// first rule, because an event with no record given cannot count as passed.
TEST(CommonAchievementRules, NeedEveryEventOfTheRuleAboveItsBar) {
    const int records[5] = {9, 9, 10, 9, 10};
    EXPECT_EQ(CommonAchievementsFor(records), (std::vector<int>{1, 2}));
    const int fewer[3] = {10, 10, 10};
    EXPECT_EQ(CommonAchievementsFor(fewer), (std::vector<int>{1}));
}

}  // namespace
