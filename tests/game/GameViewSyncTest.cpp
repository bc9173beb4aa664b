// The lobby's account sync: the request at build, the login codes and what each does to the
// panel, the globals and the saved keys, the follow-up item and record requests, failures, the
// account panel's edit-box rules and the shop's upload and download.

#include <gtest/gtest.h>

#include "LobbyTestSupport.h"
#include "eng/Director.h"
#include "eng/SecureStore.h"
#include "eng/Settings.h"
#include "shared/Globals.h"
#include "shared/SavedState.h"
#include "shared/SettingsKeys.h"

using lobbytest::AccountReply;
using lobbytest::LobbyTest;

namespace {

using GameViewSyncTest = LobbyTest;

// Compared byte for byte with the box's text, so the spaces around both line breaks count.
constexpr const char* kFreeCoins = "Get 10000 free coins \n and save items \n after set nickname";

// A player typing into the account panel and pressing the login button.
void TypeAndLogIn(eng::testing::Harness& harness, GameView& view, const std::string& nickname,
                  const std::string& password) {
    // The nickname goes in before the password. With no nickname a typed password is answered by
    // an "Input nickname" box, and a changed nickname empties a password typed earlier.
    ASSERT_TRUE(harness.setEditBoxText(view.NicknameEdit(), nickname));
    ASSERT_TRUE(harness.setEditBoxText(view.PasswordEdit(), password));
    // Runs the login handler directly instead of pressing the button. The request it sends stays
    // pending until the test calls Answer or Fail for "LOGIN".
    view.menuLoginCallback(nullptr);
}

TEST_F(GameViewSyncTest, BuildChecksTheSavedAccountAndHoldsTheMenuTillTheReply) {
    eng::Settings::shared().setString(KEY_NICKNAME, "kim7");
    SavePassword("pw 1&x");
    // The global is zeroed while the saved key holds 320, so the coins=320 in the request shows
    // that the build loads the saved balance before it sends.
    g_iGameMoney = 0;
    eng::Settings::shared().setInt(KEY_GAMEMONEY, 320);
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    const auto sent = Sent("POST1");
    ASSERT_EQ(sent.size(), 1u);
    // The space and the ampersand of the password must arrive as %20 and %26. A raw ampersand
    // would end the password field early and start a new one named x.
    EXPECT_EQ(sent[0].body, "nickname=kim7&password=pw%201%26x&coins=320");
    EXPECT_NE(sent[0].url.find("/Tesa2/nicknamecheck.php"), std::string::npos);
    EXPECT_FALSE(view->LobbyMenu()->isEnabled());
    EXPECT_EQ(view->PasswordEdit()->text(), "pw 1&x");
    EXPECT_EQ(view->NicknameEdit()->text(), "") << "the nickname box keeps its placeholder";
    // A reply without a login code still completes the check: the menu unlocks and the connecting
    // label goes, although nobody is logged in.
    Answer("POST1", AccountReply("", 1, {}));
    EXPECT_TRUE(view->LobbyMenu()->isEnabled());
    EXPECT_FALSE(view->ConnectingLabel()->isVisible());
    EXPECT_FALSE(view->MessageBox().TesaBoxIsOpen()) << "a saved nickname gets no free-coins offer";
}

// The login flag is set before the build, which then skips the account check. With no reply to
// wait for, the menu has to be usable at once.
TEST_F(GameViewSyncTest, LoggedInLobbySendsNothingAndShowsTheNickname) {
    eng::Settings::shared().setString(KEY_NICKNAME, "lee");
    g_bLogIn = true;
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(http->started().empty());
    EXPECT_TRUE(view->LobbyMenu()->isEnabled());
    EXPECT_EQ(view->NicknameLabel()->string(), "NickName: lee");
    // Everything that belongs to entering an account is hidden, the hint included. A failed check
    // with a known nickname differs here: it leaves the hint visible.
    for (eng::Node* node : std::initializer_list<eng::Node*>{
             view->NicknameEdit(), view->PasswordEdit(), view->PasswordLabel(), view->HintLabel(),
             view->LoginButton(), view->ConnectingLabel()})
        EXPECT_FALSE(node->isVisible());
}

// No nickname is saved, which is one condition of the offer. The other is g_iGameViewAccess, which
// counts lobby builds: it reads 2 after the second build, and the same reply then opens no box.
TEST_F(GameViewSyncTest, FreeCoinsAreOfferedOnTheFirstLobbyOfARunOnly) {
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    Answer("POST1", "\n");
    ASSERT_TRUE(view->MessageBox().TesaBoxIsOpen());
    EXPECT_EQ(view->MessageBox().GetText(), kFreeCoins);
    // The reply has arrived, but the open box now holds the menu disabled in place of the pending
    // request.
    EXPECT_FALSE(view->LobbyMenu()->isEnabled());

    // A second lobby within the same run sends its own check, so it needs its own answer below.
    view = StartLobby();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(g_iGameViewAccess, 2);
    Answer("POST1", "\n");
    EXPECT_FALSE(view->MessageBox().TesaBoxIsOpen());
    EXPECT_TRUE(view->LobbyMenu()->isEnabled());
}

// ---- login codes ----

struct CodeCase {
    // Login code handed to AccountReply; the empty string stands for a reply that carries none.
    const char* code;
    const char* message;  ///< null: no message
    bool loggedIn;
    // True when the nickname box, password label and login button are to be hidden, with the typed
    // nickname shown in the label instead.
    bool panelCollapsed;
    // Expected key after the reply. It starts as "old", so "park9" means saved, "old" means left
    // alone and "" means cleared.
    const char* savedNickname;
    // Expected result of LoadPassword, which starts as "oldpw" and reads the same way as the
    // nickname column.
    const char* savedPassword;
    // Expected content of the password box, which can differ from the saved password: NL empties
    // the box and keeps the key.
    const char* passwordBox;
    std::vector<std::string> followUps;  ///< paths sent after the login request
};

class LobbyLoginCodeTest : public LobbyTest, public ::testing::WithParamInterface<CodeCase> {};

// Saved account and typed account differ on purpose, so the saved keys tell whether a code stored
// the new pair, kept the old one or erased both.
TEST_P(LobbyLoginCodeTest, ChangesThePanelTheKeysAndTheTraffic) {
    const CodeCase& c = GetParam();
    eng::Settings::shared().setString(KEY_NICKNAME, "old");
    SavePassword("oldpw");
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    // With a nickname saved this reply opens no offer box, so the panel can be typed into without
    // closing anything first.
    Answer("POST1", "\n");
    TypeAndLogIn(harness, *view, "park9", "secret");
    harness.frame();
    ASSERT_EQ(Sent("LOGIN").size(), 1u);
    EXPECT_EQ(Sent("LOGIN")[0].body, "nickname=park9&password=secret&coins=0");
    EXPECT_TRUE(view->ConnectingLabel()->isVisible());
    // Counted after the login request went out, so that the slice taken at the end holds just what
    // the reply itself set off.
    const std::size_t before = http->started().size();

    Answer("LOGIN", AccountReply(c.code, 10250, {1, 2, 3, 4, 5}));
    EXPECT_TRUE(g_bInternetOn);
    EXPECT_EQ(g_bLogIn, c.loggedIn);
    EXPECT_FALSE(view->ConnectingLabel()->isVisible());
    if (c.message) {
        ASSERT_TRUE(view->MessageBox().TesaBoxIsOpen());
        EXPECT_EQ(view->MessageBox().GetText(), c.message);
    } else {
        // Without a message the menu must be free again. In the other branch the box is still open
        // and holds it.
        EXPECT_FALSE(view->MessageBox().TesaBoxIsOpen());
        EXPECT_TRUE(view->LobbyMenu()->isEnabled());
    }
    EXPECT_EQ(!view->NicknameEdit()->isVisible(), c.panelCollapsed);
    EXPECT_EQ(!view->LoginButton()->isVisible(), c.panelCollapsed);
    EXPECT_EQ(!view->PasswordLabel()->isVisible(), c.panelCollapsed);
    if (c.panelCollapsed) {
        // The label is checked for collapsed panels alone, where it is what remains to show the
        // account.
        EXPECT_EQ(view->NicknameLabel()->string(), "NickName: park9");
    }
    EXPECT_EQ(eng::Settings::shared().getString(KEY_NICKNAME), c.savedNickname);
    EXPECT_EQ(LoadPassword(), c.savedPassword);
    EXPECT_FALSE(eng::Settings::shared().has(KEY_PASSWORD)) << "never in the plain store";
    EXPECT_EQ(view->PasswordEdit()->text(), c.passwordBox);
    // Coins and items of every reply replace the local ones, whatever its code.
    EXPECT_EQ(g_iGameMoney, 10250);
    // Index 4 is the fifth item, the last value of {1, 2, 3, 4, 5} in the reply.
    EXPECT_EQ(g_Itemcount[4], 5);
    const std::vector<std::string> paths = SentPaths();
    // Skips the requests started before the reply. The whole remainder is compared, so a missing,
    // extra or reordered follow-up fails the case.
    const std::vector<std::string> followUps(paths.begin() + std::ptrdiff_t(before), paths.end());
    EXPECT_EQ(followUps, c.followUps);
}

// LI logs in silently and downloads items and records. IS logs in with a message and uploads the
// device's items. NL keeps the saved account but empties the password box, NS clears keys and box,
// and a reply without a code leaves the account as it was.
const CodeCase kCodeCases[] = {
    {"LI",
     nullptr,
     true,
     true,
     "park9",
     "secret",
     "secret",
     {"/Tesa2/gameitemrequest.php", "/Tesa2/gamedatarequest.php"}},
    {"IS", "Log In Succeed", true, true, "park9", "secret", "secret", {"/Tesa2/gameitem.php"}},
    {"NL", "Incorrect password", false, false, "old", "oldpw", "", {}},
    {"NS", "Fail to create nickname", false, false, "", "", "", {}},
    {"", nullptr, false, false, "old", "oldpw", "secret", {}},
};

INSTANTIATE_TEST_SUITE_P(Codes, LobbyLoginCodeTest, ::testing::ValuesIn(kCodeCases),
                         [](const ::testing::TestParamInfo<CodeCase>& param) {
                             // GoogleTest does not accept an empty test name, so the row with the
                             // empty code is called "none".
                             return std::string(*param.param.code ? param.param.code : "none");
                         });

// Runs both rejections on one lobby, so the second login also shows that the panel can still be
// used after the first one.
TEST_F(GameViewSyncTest, NsEmptiesBothBoxesAndNlKeepsTheNickname) {
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    Answer("POST1", "\n");
    view->MessageBox().TesaBoxClose();
    TypeAndLogIn(harness, *view, "kang", "pw");
    Answer("LOGIN", "\nID NL");
    EXPECT_EQ(view->NicknameBuffer(), "kang");
    EXPECT_EQ(view->Password(), "");
    view->MessageBox().TesaBoxClose();
    // Login is tried again without typing. The nickname survived NL but the password did not, so
    // the handler asks for it.
    view->menuLoginCallback(nullptr);
    EXPECT_EQ(view->MessageBox().GetText(), "Input password") << "the password must be typed again";
    view->MessageBox().TesaBoxClose();

    TypeAndLogIn(harness, *view, "kang", "pw2");
    // NS rejects the nickname itself, so the buffer and both boxes are emptied, whereas NL kept
    // "kang".
    Answer("LOGIN", "\nID NS");
    EXPECT_EQ(view->NicknameBuffer(), "");
    EXPECT_EQ(view->NicknameEdit()->text(), "");
    EXPECT_EQ(view->PasswordEdit()->text(), "");
}

TEST_F(GameViewSyncTest, LoginDownloadsItemsAndRecordsAndSavesTheRecordsAtOnce) {
    eng::Settings::shared().setString(KEY_NICKNAME, "kim");
    SavePassword("pw");
    // The local record is set above the server's 120, to show that the download replaces it rather
    // than keeping the higher of the two.
    eng::Settings::shared().setInt("GamePoint1", 900);
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    // Here the check sent at build does the login: LI in its reply starts the item and the record
    // request without a press of the button.
    Answer("POST1", AccountReply("LI", 777, {0, 1, 0, 0, 2}));
    EXPECT_EQ(Sent("ITEM")[0].body, "nickname=kim");
    EXPECT_EQ(Sent("gamedata")[0].body, "nickname=kim");
    // The item reply comes later than the login reply and wins: coins go from 777 to 800 and the
    // first item from 0 to 3.
    Answer("ITEM", AccountReply("", 800, {3, 1, 0, 0, 2}));
    EXPECT_EQ(g_iGameMoney, 800);
    EXPECT_EQ(g_Itemcount[0], 3);
    EXPECT_EQ(eng::Settings::shared().getInt("Item01"), 0) << "item counts are saved later";
    // Pairs are point and round, in event order. {120, 4} belongs to index 0 and the keys ending
    // in 1, {0, 2} to the keys ending in 2.
    Answer("gamedata", lobbytest::GameDataReply({{120, 4}, {0, 2}}));
    EXPECT_EQ(g_GamePoint[0], 120) << "the server's lower record replaces the local one";
    EXPECT_EQ(eng::Settings::shared().getInt("GamePoint1"), 120);
    EXPECT_EQ(eng::Settings::shared().getInt("GameRound2"), 2);
    EXPECT_EQ(view->NicknameLabel()->string(), "NickName: kim");
}

TEST_F(GameViewSyncTest, ANewNicknameUploadsTheCreditedBalanceWithTheDevicesItems) {
    eng::Settings::shared().setInt(KEY_GAMEMONEY, 250);
    eng::Settings::shared().setInt("Item02", 3);
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    Answer("POST1", "\n");
    view->MessageBox().TesaBoxClose();
    TypeAndLogIn(harness, *view, "newbie", "pw");
    // The balance stands between its two markers and the reply lists no items. Coins therefore
    // become 10250, the saved 250 plus 10000, while item02=3 in the upload can come from the
    // device alone.
    Answer("LOGIN", "\nID ISGameMoney10250GameMoneyEnd");
    ASSERT_EQ(Sent("ITEM").size(), 1u);
    EXPECT_EQ(Sent("ITEM")[0].body,
              "nickname=newbie&gamemoney=10250&item01=0&item02=3&item03=0&item04=0&item05=0")
        << "the free coins must not be overwritten by the old balance";
}

TEST_F(GameViewSyncTest, ItemEmptyZeroesAndSavesAllSixCounts) {
    for (int k = 0; k < 6; ++k) eng::Settings::shared().setInt(kItemKeys[k], 4);
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    // Confirms that the build loaded the saved counts into the globals; otherwise the zeroes
    // checked below would prove nothing.
    ASSERT_EQ(g_Itemcount[5], 4);
    // The reply names a count of 1 for five items and also carries "itemempty". The marker wins,
    // and it also resets the sixth count, for which the reply has no value.
    Answer("POST1", AccountReply("", 5, {1, 1, 1, 1, 1}) + "itemempty");
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(g_Itemcount[k], 0) << k;
        EXPECT_EQ(eng::Settings::shared().getInt(kItemKeys[k]), 0) << k;
    }
}

// ---- failures ----

TEST_F(GameViewSyncTest, AFailedCheckAtBuildSaysNetworkErrorAndCollapsesAKnownNickname) {
    eng::Settings::shared().setString(KEY_NICKNAME, "kim");
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    // Set to true first, so that the false below is the work of the failure and not a leftover.
    g_bInternetOn = true;
    Fail("POST1");
    EXPECT_FALSE(g_bInternetOn);
    ASSERT_TRUE(view->MessageBox().TesaBoxIsOpen());
    EXPECT_EQ(view->MessageBox().GetText(), "NetWork error");
    // The remembered menu is the one the box gives back when it closes, so it has to be the menu
    // of the mode the lobby is in.
    EXPECT_EQ(view->MessageBox().GetRememberedMenu(), view->LobbyMenu());
    EXPECT_EQ(view->NicknameLabel()->string(), "NickName: kim");
    EXPECT_FALSE(view->NicknameEdit()->isVisible());
    EXPECT_FALSE(view->LoginButton()->isVisible());
    // The panel is collapsed without a login, and unlike in a logged-in lobby the hint stays.
    EXPECT_TRUE(view->HintLabel()->isVisible());
    EXPECT_FALSE(g_bLogIn);
}

// A failed login differs from a failed check at build: no box opens and the menu is free at once.
// The offline flag and the hidden connecting label are the visible results.
TEST_F(GameViewSyncTest, AFailedLoginShowsNothingButGoesOffline) {
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    Answer("POST1", "\n");
    view->MessageBox().TesaBoxClose();
    TypeAndLogIn(harness, *view, "kim", "pw");
    Fail("LOGIN");
    EXPECT_FALSE(view->MessageBox().TesaBoxIsOpen());
    EXPECT_TRUE(view->LobbyMenu()->isEnabled());
    EXPECT_FALSE(view->ConnectingLabel()->isVisible());
    EXPECT_FALSE(g_bInternetOn);
    // The label takes the typed nickname although no server confirmed it.
    EXPECT_EQ(view->NicknameLabel()->string(), "NickName: kim");
}

TEST_F(GameViewSyncTest, AFailedCheckWhileTheShopIsOpenLeavesTheShopUsable) {
    // A non-zero buy state makes the next lobby open in shop mode. The build uses it up, so it is
    // back at 0 afterwards.
    g_iBuyState = 2;
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->LobbyMode(), LOBBY_MODE_SHOP);
    EXPECT_EQ(g_iBuyState, 0);
    Fail("POST1");
    ASSERT_TRUE(view->MessageBox().TesaBoxIsOpen());
    // In shop mode the box must lock the shop's menu and give that one back. Restoring the lobby's
    // menu instead would leave the back button dead.
    EXPECT_FALSE(view->ShopMenu()->isEnabled());
    ASSERT_TRUE(harness.press("Messagebox/type1/yeson.png"));
    EXPECT_TRUE(view->ShopMenu()->isVisible());
    EXPECT_TRUE(harness.press("Button/backbt.png")) << "the shop's back button works again";
    EXPECT_EQ(view->LobbyMode(), LOBBY_MODE_LOBBY);
}

TEST_F(GameViewSyncTest, AReplyAfterTheLobbyWasLeftStillLandsAndSendsItsFollowUps) {
    // No saved nickname: the reply also wants to offer the free coins, over a lobby that is gone.
    std::weak_ptr<GameView> alive;
    {
        // The raw pointer ends with this block, and the weak pointer then watches the lobby's
        // lifetime without prolonging it.
        GameView* view = StartLobby();
        ASSERT_NE(view, nullptr);
        alive = lobby;
    }
    // Gives up the fixture's own reference. The new scene and the two frames then let go of the
    // old one, which leaves the pending request as the owner.
    lobby.reset();
    harness.run(eng::Scene::create());
    harness.frames(2);
    ASSERT_FALSE(alive.expired()) << "the pending request keeps the lobby alive";
    Answer("POST1", AccountReply("LI", 55, {}));
    EXPECT_TRUE(g_bLogIn);
    EXPECT_EQ(g_iGameMoney, 55);
    // The old lobby's offer must not open here: its pause would stop a scene that has no box to
    // close.
    EXPECT_FALSE(harness.director().isPaused()) << "no box of the old lobby pauses the new scene";
    EXPECT_EQ(g_OpenMessageboxCount, 0);
    EXPECT_EQ(Sent("ITEM").size(), 1u);
    EXPECT_EQ(Sent("gamedata").size(), 1u);
    // The two follow-ups are pending requests as well, so both need an answer before the weak
    // pointer can expire.
    Answer("ITEM", "\n");
    Answer("gamedata", lobbytest::GameDataReply({{1, 6}}));
    EXPECT_EQ(eng::Settings::shared().getInt("GameRound1"), 6);
    EXPECT_TRUE(alive.expired()) << "released once its completions arrived";
}

// ---- account panel input ----

TEST_F(GameViewSyncTest, ForbiddenNicknameCharactersRestoreTheSavedNickname) {
    eng::Settings::shared().setString(KEY_NICKNAME, "saved1");
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    Answer("POST1", "\n");
    // Covers an underscore, a three-byte UTF-8 character, a space, punctuation and the separators
    // of the request body. The entry is refused as a whole, not filtered: "ab_c" gives "saved1"
    // and not "abc".
    for (const char* typed : {"ab_c", "\xED\x95\x9C", "a b", "kim!", "a&b=c"}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(harness.setEditBoxText(view->NicknameEdit(), typed));
        EXPECT_EQ(view->NicknameEdit()->text(), "saved1");
        EXPECT_EQ(view->NicknameBuffer(), "saved1");
        EXPECT_FALSE(view->MessageBox().TesaBoxIsOpen());
    }
}

TEST_F(GameViewSyncTest, TypingTheAccountFollowsTheInputRules) {
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    Answer("POST1", "\n");
    view->MessageBox().TesaBoxClose();

    ASSERT_TRUE(harness.setEditBoxText(view->PasswordEdit(), "pw"));
    EXPECT_EQ(view->MessageBox().GetText(), "Input nickname") << "no nickname yet";
    view->MessageBox().TesaBoxClose();

    // The login handler writes "Nickname" with a capital, the edit box rule above does not. The
    // comparison is case-sensitive, so the two messages stay distinct.
    view->menuLoginCallback(nullptr);
    EXPECT_EQ(view->MessageBox().GetText(), "Input Nickname");
    view->MessageBox().TesaBoxClose();

    ASSERT_TRUE(harness.setEditBoxText(view->NicknameEdit(), "Abc123"));
    EXPECT_EQ(view->NicknameBuffer(), "Abc123");
    ASSERT_TRUE(harness.setEditBoxText(view->PasswordEdit(), ""));
    EXPECT_EQ(view->MessageBox().GetText(), "Input password");
    view->MessageBox().TesaBoxClose();
    ASSERT_TRUE(harness.setEditBoxText(view->PasswordEdit(), "pw"));
    EXPECT_EQ(view->Password(), "pw");
    // The order matters: the password is set first, so that its loss can be traced to the changed
    // nickname.
    ASSERT_TRUE(harness.setEditBoxText(view->NicknameEdit(), "Other"));
    EXPECT_EQ(view->Password(), "") << "a new nickname needs its password again";

    ASSERT_TRUE(harness.setEditBoxText(view->NicknameEdit(), ""));
    EXPECT_EQ(view->MessageBox().GetText(), "Input nickname");
    EXPECT_TRUE(Sent("LOGIN").empty());
}

TEST_F(GameViewSyncTest, APasswordAloneLogsInWithTheSavedNickname) {
    eng::Settings::shared().setString(KEY_NICKNAME, "kim");
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    // The saved nickname is refused at build for its password. NL keeps the nickname, so the user
    // has just the password left to type.
    Answer("POST1", "\nID NL");
    view->MessageBox().TesaBoxClose();
    ASSERT_TRUE(harness.setEditBoxText(view->PasswordEdit(), "right"));
    view->menuLoginCallback(nullptr);
    ASSERT_EQ(Sent("LOGIN").size(), 1u);
    EXPECT_EQ(Sent("LOGIN")[0].body, "nickname=kim&password=right&coins=0");
}

// ---- the shop panel ----

TEST_F(GameViewSyncTest, TheShopDownloadsOnOpeningAndUploadsAndSavesOnLeaving) {
    eng::Settings::shared().setString(KEY_NICKNAME, "kim");
    SavePassword("pw");
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    Answer("POST1", AccountReply("LI", 100, {}));
    // Settles both downloads of the login, so that the answers further down reach the requests
    // made by the shop.
    Answer("ITEM", "\n");
    Answer("gamedata", "\n");
    g_iSelectPurchaseIndex = 3;

    ASSERT_TRUE(harness.press("Button/shop.png"));
    EXPECT_EQ(view->LobbyMode(), LOBBY_MODE_SHOP);
    EXPECT_EQ(g_iSelectPurchaseIndex, 0) << "opening the shop drops a pending purchase";
    EXPECT_FALSE(view->LobbyMenu()->isVisible());
    EXPECT_FALSE(view->SidePanel()->isVisible());
    EXPECT_TRUE(view->CoinBackground()->isVisible());
    // Item requests so far: index 0 from the login, index 1 from opening the shop. Leaving the
    // shop adds the upload at index 2.
    ASSERT_EQ(Sent("ITEM").size(), 2u);
    EXPECT_EQ(Sent("ITEM")[1].body, "nickname=kim");
    Answer("ITEM", AccountReply("", 2500, {1, 0, 0, 0, 9}));
    // The label is refreshed by the 0.2 s timer, not by the reply, so one tick has to pass.
    harness.advance(0.2);
    EXPECT_EQ(view->CoinsLabel()->string(), "TOTAL COINS : 2500");

    // In shop mode the back key returns to the lobby instead of asking to exit.
    harness.backKey();
    EXPECT_EQ(view->LobbyMode(), LOBBY_MODE_LOBBY);
    EXPECT_TRUE(view->LobbyMenu()->isVisible());
    EXPECT_FALSE(view->NicknameEdit()->isVisible()) << "logged in: the panel stays collapsed";
    ASSERT_EQ(Sent("ITEM").size(), 3u);
    // The upload holds exactly what the download above brought, which shows that the reply reached
    // the globals before they were sent.
    EXPECT_EQ(Sent("ITEM")[2].body,
              "nickname=kim&gamemoney=2500&item01=1&item02=0&item03=0&item04=0&item05=9");
    EXPECT_EQ(eng::Settings::shared().getInt(KEY_GAMEMONEY), 2500);
    EXPECT_EQ(eng::Settings::shared().getInt("Item05"), 9);
}

TEST_F(GameViewSyncTest, OfflineShopSendsNothingAndBringsTheFullPanelBack) {
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    // Leaves the lobby offline with no nickname known, so the panel stays expanded and has to
    // return in full after the shop.
    Fail("POST1");
    view->MessageBox().TesaBoxClose();
    const std::size_t before = http->started().size();
    view->menuShopCallback(nullptr);
    view->menuBackCallback(nullptr);
    EXPECT_EQ(http->started().size(), before);
    EXPECT_TRUE(view->NicknameEdit()->isVisible());
    EXPECT_TRUE(view->HintLabel()->isVisible());
    EXPECT_TRUE(view->PasswordLabel()->isVisible());
}

TEST_F(GameViewSyncTest, OneCoinPackPurchaseAtATime) {
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    Answer("POST1", "\n");
    view->MessageBox().TesaBoxClose();
    view->menuShopCallback(nullptr);
    // The pack's number stays in the global while the purchase is pending. The second press
    // therefore neither changes the 3 nor reaches the platform.
    ASSERT_TRUE(harness.press("Item/10cash.png"));
    EXPECT_EQ(g_iSelectPurchaseIndex, 3);
    ASSERT_TRUE(harness.press("Item/50cash.png"));
    EXPECT_EQ(g_iSelectPurchaseIndex, 3);
    EXPECT_EQ(platform.calls(), (std::vector<std::string>{"buy item0010"}));
}

}  // namespace
