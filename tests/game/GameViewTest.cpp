// The lobby's build, layout, unlock rules, locked-button messages, event buttons, side panel,
// back key, notification, timer and test fields.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "EventRegistry.h"
#include "GameScene.h"
#include "LobbyTestSupport.h"
#include "eng/AudioEngine.h"
#include "eng/Settings.h"
#include "shared/Globals.h"
#include "shared/SettingsKeys.h"

using lobbytest::kH;
using lobbytest::kW;
using lobbytest::LobbyTest;

namespace {

using GameViewTest = LobbyTest;

// ---- layout ----

struct ButtonPlace {
    LobbyButton button;
    const char* normal;
    // Shares of the screen width and height, not pixels.
    float fx, fy;
    // The first three events are open from the start; the other five need saved rounds.
    bool enabledOnFreshInstall;
};

// Written out again rather than read from the layout table, so that a slip there shows here.
constexpr ButtonPlace kButtonPlaces[] = {
    {BUTTON_GOAL_KICK, "Button/Soccer.png", 0.20f, 0.65f, true},
    {BUTTON_CAN_KNOCK_DOWN, "Button/baseball.png", 0.37f, 0.65f, true},
    {BUTTON_BASKETBALL, "Button/basketball.png", 0.54f, 0.65f, true},
    {BUTTON_GOLF, "Button/golf.png", 0.71f, 0.65f, false},
    {BUTTON_SHOOTING, "Button/shooting.png", 0.20f, 0.35f, false},
    {BUTTON_HEADING, "Button/soccer2.png", 0.37f, 0.35f, false},
    {BUTTON_COMING_SOON_1, "Button/comingsoon.png", 0.54f, 0.35f, false},
    {BUTTON_COMING_SOON_2, "Button/comingsoon.png", 0.71f, 0.35f, false},
};

// Nothing is saved, so this shows the bare rules: positions, pictures and locks straight after the
// build, with the account check still unanswered.
TEST_F(GameViewTest, FreshInstallShowsEveryEventButtonInPlaceWithTheLaterOnesLocked) {
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    for (const ButtonPlace& place : kButtonPlaces) {
        SCOPED_TRACE(place.normal);
        eng::MenuItemImage* item = view->EventButton(place.button);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->normalFile(), place.normal);
        EXPECT_FLOAT_EQ(item->position().x, place.fx * kW);
        EXPECT_FLOAT_EQ(item->position().y, place.fy * kH);
        EXPECT_EQ(item->isEnabled(), place.enabledOnFreshInstall);
        EXPECT_EQ(item->parent(), view->LobbyMenu());
    }
    // The space at the end belongs to the expected file name, since the comparison is exact.
    EXPECT_EQ(view->EventButton(BUTTON_GOAL_KICK)->selectedFile(), "Button/Soccer-on.png ");
    EXPECT_EQ(view->EventButton(BUTTON_HEADING)->disabledFile(), "Button/question2-on.png");
    EXPECT_EQ(view->LobbyMenu()->items().size(), 12u)
        << "eight events, ranking, shop, trophy, login";
    EXPECT_FALSE(view->ShopMenu()->isVisible());
    // The back button and five coin packs. The shop menu is built together with the lobby and
    // stays hidden until shop mode.
    EXPECT_EQ(view->ShopMenu()->items().size(), 6u);
    EXPECT_FALSE(view->CoinsLabel()->isVisible());
    EXPECT_FALSE(view->CoinBackground()->isVisible());
    EXPECT_TRUE(view->SidePanel()->isVisible());
    EXPECT_EQ(view->LobbyMode(), LOBBY_MODE_LOBBY);
    EXPECT_EQ(g_iGameViewAccess, 1);
}

TEST_F(GameViewTest, AccountPanelNodesSitWhereTheirAnchorsPutThem) {
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    eng::Label* nickname = view->NicknameLabel();
    EXPECT_EQ(nickname->string(), "NickName:");
    // The offset of 225 is in unscaled pixels. With the horizontal anchor at 0, this is where the
    // text begins rather than its middle.
    EXPECT_FLOAT_EQ(nickname->position().x, 0.67f * kW - 225);
    EXPECT_FLOAT_EQ(nickname->position().y, 0.9f * kH);
    EXPECT_FLOAT_EQ(nickname->anchorPoint().x, 0.0f);
    EXPECT_FLOAT_EQ(nickname->scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(view->PasswordLabel()->position().y, 0.83f * kH);
    EXPECT_EQ(view->HintLabel()->string(), "*Only numbers and alphabets(10 characters orless)");
    EXPECT_EQ(view->NicknameEdit()->placeholder(), "Input nickname");
    // Matches the ten characters that the hint promises.
    EXPECT_EQ(view->NicknameEdit()->maxLength(), 10u);
    EXPECT_EQ(view->PasswordEdit()->inputFlag(), eng::InputFlag::Password);
    EXPECT_FLOAT_EQ(view->NicknameEdit()->contentSize().width, kW / 4);
    eng::MenuItemImage* login = view->LoginButton();
    // Placed from the right edge: half the button's own width plus a margin of one hundredth of
    // the screen. A wider picture therefore grows to the left and stays on screen.
    EXPECT_FLOAT_EQ(login->position().x, kW - (login->contentSize().width / 2 + 0.01f * kW));
    EXPECT_FLOAT_EQ(login->position().y, 0.86f * kH);
    eng::Label* connecting = view->ConnectingLabel();
    EXPECT_TRUE(connecting->isVisible());
    EXPECT_EQ(connecting->string(), "Connecting Server");
    EXPECT_FLOAT_EQ(connecting->position().x, 0.4f * kW);
}

class WideLobbyTest : public LobbyTest {
  protected:
    // Hands the larger screen size to the shared fixture, so the tests use the same set-up with a
    // scale of 1.5.
    WideLobbyTest() : LobbyTest({1920, 1080}) {}
};

TEST_F(WideLobbyTest, ButtonsAndFontsGrowWithTheScreenScale) {
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(g_fMainScale, 1.5f);
    EXPECT_FLOAT_EQ(view->EventButton(BUTTON_GOLF)->scale(), 1.5f);
    // Positions follow the screen width and not the scale factor: 0.71 * 1920 = 1363.2. The factor
    // applies to sizes and to fixed offsets.
    EXPECT_FLOAT_EQ(view->EventButton(BUTTON_GOLF)->position().x, 0.71f * 1920);
    EXPECT_FLOAT_EQ(view->SidePanel()->scale(), 1.5f);
    EXPECT_FLOAT_EQ(view->ConnectingLabel()->fontSize(), 35 * 1.5f);
    // Mixes both rules: the share gives 1286.4, the scaled offset 337.5, so the label starts at
    // about 948.9.
    EXPECT_FLOAT_EQ(view->NicknameLabel()->position().x, 0.67f * 1920 - 225 * 1.5f);
}

// ---- unlock rules ----

struct UnlockCase {
    // Describes the row and, with its spaces replaced, becomes part of the test's name.
    const char* name;
    // Best round for each event slot; index n is saved under kGameRoundKeys[n].
    std::array<int, 8> rounds;
    // Expected state of the five lockable buttons.
    bool golf, shooting, heading, soon1, soon2;
};

// The limits are strict. Golf needs the first three events above 5, shooting the first four above
// 6, heading the first five above 7. The coming-soon slots look at index 5 and 6 alone, above 20.
// Thus {7, 7, 7, 7, 0} opens golf and shooting, while heading fails on the fifth event.
const UnlockCase kUnlockCases[] = {
    {"nothing played", {0, 0, 0, 0, 0, 0, 0, 0}, false, false, false, false, false},
    {"five rounds are not enough", {5, 5, 5, 9, 9, 0, 0, 0}, false, false, false, false, false},
    {"six in the first three", {6, 6, 6, 0, 0, 0, 0, 0}, true, false, false, false, false},
    {"one event short", {6, 6, 5, 9, 9, 0, 0, 0}, false, false, false, false, false},
    {"seven in four", {7, 7, 7, 7, 0, 0, 0, 0}, true, true, false, false, false},
    {"eight in five", {8, 8, 8, 8, 8, 0, 0, 0}, true, true, true, false, false},
    {"seven is not above seven", {8, 8, 8, 8, 7, 0, 0, 0}, true, true, false, false, false},
    {"the reserved slots", {0, 0, 0, 0, 0, 21, 21, 0}, false, false, false, true, true},
    {"twenty is not above twenty", {0, 0, 0, 0, 0, 20, 21, 0}, false, false, false, false, true},
};

// One table serves two tests, so saved rounds and downloaded rounds are held to the same limits.
class UnlockRuleTest : public LobbyTest, public ::testing::WithParamInterface<UnlockCase> {};

void ExpectUnlocked(const GameView& view, const UnlockCase& c) {
    EXPECT_EQ(view.EventButton(BUTTON_GOLF)->isEnabled(), c.golf);
    EXPECT_EQ(view.EventButton(BUTTON_SHOOTING)->isEnabled(), c.shooting);
    EXPECT_EQ(view.EventButton(BUTTON_HEADING)->isEnabled(), c.heading);
    EXPECT_EQ(view.EventButton(BUTTON_COMING_SOON_1)->isEnabled(), c.soon1);
    EXPECT_EQ(view.EventButton(BUTTON_COMING_SOON_2)->isEnabled(), c.soon2);
    // Goal kick has no condition, so it must stay open whatever the row says.
    EXPECT_TRUE(view.EventButton(BUTTON_GOAL_KICK)->isEnabled());
}

TEST_P(UnlockRuleTest, SavedRoundsUnlockAtBuild) {
    const UnlockCase& c = GetParam();
    // Written before the lobby starts, because the locks are worked out from the saved rounds
    // during the build.
    for (int n = 0; n < 8; ++n) eng::Settings::shared().setInt(kGameRoundKeys[n], c.rounds[n]);
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    ExpectUnlocked(*view, c);
}

TEST_P(UnlockRuleTest, AGameDataReplyUnlocksInTheSameVisit) {
    const UnlockCase& c = GetParam();
    eng::Settings::shared().setString(KEY_NICKNAME, "kim");
    eng::Settings::shared().setString(KEY_PASSWORD, "pw");
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    // The LI code is needed here: it is what makes the lobby send the record request answered
    // below.
    Answer("POST1", lobbytest::AccountReply("LI", 10, {0, 0, 0, 0, 0}));
    std::vector<std::pair<int, int>> records;
    // Points stay 0 to show that rounds alone decide. A row starting {6, 6, 5} becomes the pairs
    // (0, 6), (0, 6), (0, 5).
    for (int round : c.rounds) records.emplace_back(0, round);
    Answer("gamedata", lobbytest::GameDataReply(records));
    ExpectUnlocked(*view, c);
    // The downloaded rounds must also be saved, so that a later build finds them.
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(eng::Settings::shared().getInt(kGameRoundKeys[n]), c.rounds[n]);
}

INSTANTIATE_TEST_SUITE_P(BestRounds, UnlockRuleTest, ::testing::ValuesIn(kUnlockCases),
                         [](const ::testing::TestParamInfo<UnlockCase>& param) {
                             std::string name = param.param.name;
                             // GoogleTest names may not contain spaces, so "nothing played" turns
                             // into "nothing_played". The cast matters because isalnum is
                             // undefined for negative char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(GameViewTest, ARecordReplyNeverLocksAnUnlockedButtonAgain) {
    // Six in each of the first three events is just above golf's limit of 5, so the button starts
    // open.
    for (int n = 0; n < 3; ++n) eng::Settings::shared().setInt(kGameRoundKeys[n], 6);
    eng::Settings::shared().setString(KEY_NICKNAME, "kim");
    eng::Settings::shared().setString(KEY_PASSWORD, "pw");
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    Answer("POST1", lobbytest::AccountReply("LI", 10, {}));
    // Rounds of 1 would not open golf by themselves. The data is replaced, yet within this visit a
    // record reply can open a button but not close it.
    Answer("gamedata", lobbytest::GameDataReply({{0, 1}, {0, 1}, {0, 1}}));
    EXPECT_EQ(g_GameRound[0], 1) << "the server's lower record is taken";
    EXPECT_EQ(eng::Settings::shared().getInt("GameRound1"), 1);
    EXPECT_TRUE(view->EventButton(BUTTON_GOLF)->isEnabled());
}

// ---- locked-button messages ----

struct LockedTouchCase {
    LobbyButton button;
    const char* message;
};

TEST_F(GameViewTest, TouchingALockedButtonExplainsItsLock) {
    // The number in a text is the round to be exceeded, so the texts have to change together with
    // the unlock limits: 5 for golf, 6 for shooting, 7 for heading.
    const LockedTouchCase cases[] = {
        {BUTTON_GOLF, "Completion More than \n  5 round in \n all previous events"},
        {BUTTON_SHOOTING, "Completion More than \n  6 round in \n all previous events"},
        {BUTTON_HEADING, "Completion More than \n  7 round in \n all previous events"},
    };
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    Answer("POST1", "");
    // With no nickname saved, the first lobby opens its offer box after the reply. An open box
    // blocks the locked-button messages, so it is closed first.
    view->MessageBox().TesaBoxClose();
    for (const LockedTouchCase& c : cases) {
        SCOPED_TRACE(c.message);
        // The button is disabled, so the touch is aimed at its position instead of being pressed
        // by picture.
        harness.tap(view->EventButton(c.button)->position());
        ASSERT_TRUE(view->MessageBox().TesaBoxIsOpen());
        EXPECT_EQ(view->MessageBox().GetText(), c.message);
        EXPECT_FALSE(view->LobbyMenu()->isEnabled());
        EXPECT_EQ(view->MessageBox().GetRememberedMenu(), view->LobbyMenu());
        view->MessageBox().TesaBoxClose();
        // Closing gives the menu back, which the next round of the loop relies on.
        EXPECT_TRUE(view->LobbyMenu()->isEnabled());
    }
    harness.tap(view->EventButton(BUTTON_COMING_SOON_1)->position());
    EXPECT_FALSE(view->MessageBox().TesaBoxIsOpen()) << "the coming-soon slots have no message";
}

TEST_F(GameViewTest, LockedButtonTouchesAreIgnoredBehindABoxOrInTheShop) {
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    Answer("POST1", "");
    // Marks the box that the reply has opened. A locked-button message would replace the text, so
    // "first" still being there proves that the touch was dropped.
    view->MessageBox().SetText("first");
    // The same spot is touched under three conditions: message box open, exit box open and shop
    // mode.
    const eng::Vec2 golf = view->EventButton(BUTTON_GOLF)->position();

    harness.tap(golf);
    EXPECT_EQ(view->MessageBox().GetText(), "first") << "the message box was open";
    view->MessageBox().TesaBoxClose();

    // Opens the exit box. The message box is closed by now, so this step tests the other guard by
    // itself.
    harness.backKey();
    ASSERT_TRUE(view->ExitBox().TesaBoxIsOpen());
    harness.tap(golf);
    EXPECT_FALSE(view->MessageBox().TesaBoxIsOpen()) << "the exit box was open";
    view->ExitBox().TesaBoxClose();

    view->menuShopCallback(nullptr);
    harness.tap(golf);
    EXPECT_FALSE(view->MessageBox().TesaBoxIsOpen()) << "in shop mode";
}

// ---- event buttons ----

TEST_F(GameViewTest, EventButtonsOpenTheirEventOrSayComingSoon) {
    // A best round of 21 in the first seven slots is above the highest limit, 20, so the
    // coming-soon buttons can be pressed too.
    for (int n = 0; n < 7; ++n) eng::Settings::shared().setInt(kGameRoundKeys[n], 21);
    for (const ButtonPlace& place : kButtonPlaces) {
        SCOPED_TRACE(place.normal);
        // A fresh lobby for each button, since a successful press replaces the scene.
        GameView* view = StartLobby();
        ASSERT_NE(view, nullptr);
        Answer("POST1", "");
        // The offer comes with the first lobby of the run only, so later rounds of the loop have
        // no box to close.
        if (view->MessageBox().TesaBoxIsOpen()) view->MessageBox().TesaBoxClose();
        // What the registry says, not what a build attempt gives: a registered event that fails
        // to open must fail here, not pass as "coming soon".
        const int code = kEventButtons[place.button].eventCode;
        const auto events = RegisteredEvents();
        const bool exists = std::any_of(events.begin(), events.end(), [code](const auto& event) {
            return event.code == code && event.create != nullptr;
        });
        ASSERT_TRUE(harness.press(place.normal));
        // Searches the whole record, because the build has already logged its own audio calls
        // before the click.
        EXPECT_NE(std::find(audio->calls().begin(), audio->calls().end(), "play Sounds/button.ogg"),
                  audio->calls().end());
        if (exists) {
            EXPECT_EQ(RunningLobby(), nullptr) << "the event replaced the lobby at once";
            // The scene is swapped directly, without a running transition.
            EXPECT_FALSE(harness.director().transition().active);
        } else {
            EXPECT_EQ(RunningLobby(), view);
            EXPECT_TRUE(view->MessageBox().TesaBoxIsOpen());
            EXPECT_EQ(view->MessageBox().GetText(), "Comming soon");
        }
    }
}

TEST_F(GameViewTest, GoalKickButtonOpensTheGoalKick) {
    ASSERT_NE(StartLobby(), nullptr);
    Answer("POST1", "");
    lobby->MessageBox().TesaBoxClose();
    ASSERT_TRUE(harness.press("Button/Soccer.png"));
    eng::Scene* running = harness.director().runningScene();
    ASSERT_NE(running, nullptr);
    // Must hold before front() is used below, which is undefined on an empty list.
    ASSERT_FALSE(running->children().empty());
    // The event is recognised by the type of the scene's first child, not by the scene itself.
    EXPECT_NE(dynamic_cast<GameScene*>(running->children().front().get()), nullptr);
}

TEST_F(GameViewTest, RankingAndTrophyButtonsOpenTheGameServices) {
    ASSERT_NE(StartLobby(), nullptr);
    Answer("POST1", "");
    lobby->MessageBox().TesaBoxClose();
    ASSERT_TRUE(harness.press("Button/ranking.png"));
    ASSERT_TRUE(harness.press("Button/trophy.png"));
    // The exact count is asserted before the entries are read, and it also rules out further
    // platform calls from the two presses.
    ASSERT_EQ(platform.calls().size(), 2u);
    EXPECT_EQ(platform.calls()[0], "showLeaderboards");
    EXPECT_EQ(platform.calls()[1], "showAchievements");
}

// ---- back key, notification ----

TEST_F(GameViewTest, BackKeyInTheLobbyAsksToExitAndYesEndsTheGame) {
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    Answer("POST1", "");
    view->MessageBox().TesaBoxClose();
    harness.backKey();
    ASSERT_TRUE(view->ExitBox().TesaBoxIsOpen());
    EXPECT_EQ(view->ExitBox().GetText(), "EXIT?");
    EXPECT_FALSE(view->LobbyMenu()->isEnabled());
    // Taken with the exit box already open; a second box would raise the shared counter.
    const int open = g_OpenMessageboxCount;
    harness.backKey();
    EXPECT_EQ(g_OpenMessageboxCount, open) << "a second back key does not open it twice";
    // Confirms through the box's handler rather than by touch; the director must then have ended.
    view->ExitBox().menuConfirmCallback(nullptr);
    EXPECT_TRUE(harness.director().hasEnded());
}

TEST_F(GameViewTest, NotificationPausesOrAsksToExitAndIsIgnoredInTheShop) {
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    Answer("POST1", "");
    view->MessageBox().TesaBoxClose();

    // Shop mode is tested first, with the payload that pauses in the lobby. The same "2" is posted
    // again after leaving, so the mode alone explains the difference.
    view->menuShopCallback(nullptr);
    harness.postNotification("notification", "2");
    EXPECT_FALSE(harness.director().isPaused()) << "ignored in shop mode";
    view->menuBackCallback(nullptr);

    harness.postNotification("notification", "2");
    EXPECT_TRUE(harness.director().isPaused());
    EXPECT_FALSE(view->ExitBox().TesaBoxIsOpen());
    // Undoes the pause, so that payload "1" is tested on a running lobby. That value opens the
    // exit box.
    harness.director().resume();

    harness.postNotification("notification", "1");
    EXPECT_TRUE(view->ExitBox().TesaBoxIsOpen());
    EXPECT_FALSE(view->LobbyMenu()->isEnabled());
}

// ---- the 0.2 s timer ----

TEST_F(GameViewTest, ConnectingLabelGainsUpToSevenDotsThenStartsAgain) {
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    // The account check is left unanswered on purpose: a reply would hide the label. Ten ticks are
    // enough to see the dots wrap round once.
    std::vector<std::size_t> dots;
    for (int tick = 0; tick < 10; ++tick) {
        harness.advance(0.2);
        const std::string& text = view->ConnectingLabel()->string();
        // A starts-with test. It is fatal because the subtraction below would wrap around if the
        // text were shorter than the prefix.
        ASSERT_EQ(text.rfind("Connecting Server", 0), 0u) << text;
        dots.push_back(text.size() - std::string("Connecting Server").size());
    }
    // The cycle has eight steps: after seven dots the eighth tick shows none, and the ninth begins
    // again with one.
    EXPECT_EQ(dots, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7, 0, 1, 2}));
}

TEST_F(GameViewTest, CoinsLabelFollowsTheBalanceAtEachTick) {
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    // Changing the global does not touch the label; the text is rebuilt at the next tick, even
    // while the label is hidden outside the shop.
    g_iGameMoney = 4321;
    harness.advance(0.2);
    EXPECT_EQ(view->CoinsLabel()->string(), "TOTAL COINS : 4321");
}

TEST_F(GameViewTest, MusicAndEffectsArePreloadedWithTheListedVolumes) {
    ASSERT_NE(StartLobby(), nullptr);
    const std::vector<std::string>& calls = audio->calls();
    // Order is part of the check: nine preloads, then the looping music, then the two volumes. The
    // music starts before its volume is set to 0.
    const std::vector<std::string> expected = {
        "preload Sounds/effect2.ogg", "preload Sounds/006-System06.ogg",
        "preload Sounds/button.ogg",  "preload Sounds/Chime2.ogg",
        "preload Sounds/throw.ogg",   "preload Sounds/shooting.ogg",
        "preload Sounds/golf.ogg",    "preload Sounds/Crash.ogg",
        "preload Sounds/can.ogg",     "music play Sounds/background.ogg loop",
        "effects volume 1.00",        "music volume 0.00"};
    // Guards the iterator arithmetic below, which would step before the beginning if fewer calls
    // had been recorded.
    ASSERT_GE(calls.size(), expected.size());
    // Compares the tail alone, so calls recorded before the lobby's own do not matter.
    EXPECT_EQ(std::vector<std::string>(calls.end() - std::ptrdiff_t(expected.size()), calls.end()),
              expected);
    EXPECT_FLOAT_EQ(eng::AudioEngine::shared().backgroundMusicVolume(), 0.0f);
}

// ---- test fields ----

TEST_F(GameViewTest, AnAccessCodeRevealsTheStartFields) {
    // The saved nickname is read at build and decides whether the two fields are added to the
    // lobby, so it has to be set first.
    eng::Settings::shared().setString(KEY_NICKNAME, "mipo");
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->StartRoundField()->parent(), view);
    EXPECT_FLOAT_EQ(view->StartRoundField()->position().x, 0.1f * kW);
    EXPECT_FLOAT_EQ(view->StartPointField()->position().y, 0.8f * kH);
    ASSERT_TRUE(harness.setEditBoxText(TAG_START_ROUND_FIELD, "7"));
    ASSERT_TRUE(harness.setEditBoxText(TAG_START_POINT_FIELD, "250"));
    EXPECT_EQ(g_iStartRound, 7);
    EXPECT_EQ(g_iStartPoint, 250);
    // Text that is not a number gives 0, so the earlier 7 does not linger.
    ASSERT_TRUE(harness.setEditBoxText(TAG_START_ROUND_FIELD, "seven"));
    EXPECT_EQ(g_iStartRound, 0);
}

TEST_F(GameViewTest, OtherNicknamesNeverSeeTheStartFields) {
    // One character more than the accepted nickname: the match must be on the whole name, not on
    // its beginning.
    eng::Settings::shared().setString(KEY_NICKNAME, "mipo2");
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    // The field object exists even here, but it was not added to the lobby, so the search by tag
    // cannot reach it.
    EXPECT_EQ(view->StartRoundField()->parent(), nullptr);
    EXPECT_EQ(harness.findEditBoxByTag(TAG_START_ROUND_FIELD), nullptr);
}

// ---- Korean ----

TEST_F(GameViewTest, KoreanLobbyUsesKoreanTextsAndCoinPackPictures) {
    // Set before the build, because texts and pictures are chosen there.
    g_NationCode = NATION_KOREAN;
    GameView* view = StartLobby();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->HintLabel()->string(), "*숫자와 영문만 가능합니다. (10자 이내)");
    EXPECT_EQ(view->ConnectingLabel()->string(), "접속중입니다");
    std::vector<std::string> pictures;
    for (eng::MenuItem* item : view->ShopMenu()->items())
        pictures.push_back(static_cast<eng::MenuItemImage*>(item)->normalFile());
    // Checks the order as well: the back button first, then the packs from small to large, with
    // the Korean pictures for the packs alone.
    EXPECT_EQ(pictures, (std::vector<std::string>{"Button/backbt.png", "Item/1cash_kr.png",
                                                  "Item/5cash_kr.png", "Item/10cash_kr.png",
                                                  "Item/30cash_kr.png", "Item/50cash_kr.png"}));
    // One second is five ticks of the timer, enough to add five dots to the English text.
    harness.advance(1.0);
    EXPECT_EQ(view->ConnectingLabel()->string(), "접속중입니다") << "the Korean text gains no dot";
    harness.tap(view->EventButton(BUTTON_GOLF)->position());
}

}  // namespace
