/*
 * Builds the lobby scene and handles its input. init assembles the layer step by step, loads the
 * saved account, starts the repeating tick and may jump straight into the shop; a false result
 * makes create and scene return null. The six playable event buttons end in OpenEvent, which
 * replaces the scene or shows a message. Messages and the exit question pass through
 * OpenOverLobbyMenu, which disables the lobby menu beneath them. m_iLobbyMode decides how touches,
 * the back key and host notifications are treated.
 */
#include "GameView.h"

#include <charconv>

#include "EventRegistry.h"
#include "GameViewUnlock.h"
#include "NativeUtils.h"
#include "eng/AudioEngine.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/NotificationCenter.h"
#include "shared/Globals.h"
#include "shared/WeakCallback.h"

namespace {

constexpr const char* kNotification = "notification";
constexpr const char* kBackgroundMusic = "Sounds/background.ogg";
constexpr const char* kEffects[] = {
    "Sounds/effect2.ogg", "Sounds/006-System06.ogg", "Sounds/button.ogg",
    "Sounds/Chime2.ogg",  "Sounds/throw.ogg",        "Sounds/shooting.ogg",
    "Sounds/golf.ogg",    "Sounds/Crash.ogg",        "Sounds/can.ogg"};
constexpr float kTickInterval = 0.2f;
// One above the message box, so the exit question is drawn over a message that is still open.
constexpr int kExitBoxZ = 11;
constexpr int kMessageBoxZ = 10;
// The g_iBuyState value that makes init open the shop at once; init sets it back to 0 so that this
// happens for one visit only.
constexpr int kBuyStateToShop = 2;

constexpr const char* kComingSoon = "Comming soon";
constexpr const char* kConnecting = "Connecting Server";
constexpr const char* kConnectingKr = "접속중입니다";
// Byte lengths after which the dots start again: English shows 0 to 7 dots, and the Korean text is
// already longer than its limit, so it never gains one.
constexpr std::size_t kConnectingLimit = 23;
constexpr std::size_t kConnectingLimitKr = 17;

// Texts from the host are not ours to trust: anything but a clean integer is "another value".
bool IsValueOne(const std::string& text) {
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && *first == ' ') ++first;
    // from_chars skips no blanks itself, hence the loop above. " 1" counts as one, while "", "1 ",
    // "+1", "1a" and a number too large for int do not.
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && value == 1;
}

}  // namespace

std::shared_ptr<eng::Scene> GameView::scene() {
    auto layer = create();
    if (!layer) return nullptr;
    auto scene = eng::Scene::create();
    scene->addChild(std::move(layer));
    return scene;
}

std::shared_ptr<GameView> GameView::create() {
    auto layer = std::make_shared<GameView>();
    if (!layer->init()) return nullptr;
    return layer;
}

// The observer and the edit boxes hold a bare pointer to this lobby, so both links are cut before
// it goes. The null checks matter because init can fail before the edit boxes exist.
GameView::~GameView() {
    eng::NotificationCenter::shared().removeObserver(this, kNotification);
    for (eng::EditBox* box : {m_NicknameEdit, m_PasswordEdit}) {
        if (box) box->setDelegate(nullptr);
    }
    for (const auto& field : {m_StartRoundField, m_StartPointField}) {
        if (field) field->setDelegate(nullptr);
    }
}

bool GameView::init() {
    ++g_iGameViewAccess;
    if (!CreateBackgrounds()) return false;
    // Registered before the steps that can still fail; the destructor removes it in that case too.
    eng::NotificationCenter::shared().addObserver(
        this, kNotification, [this](const std::string& object) { doNotification(object); });
    CreateBoxes();
    // The order counts: CreateEventButtons makes m_LobbyMenu, and CreateAccountPanel later adds
    // the login button to it.
    if (!CreateEventButtons() || !CreateShopPanel() || !CreateAccountPanel()) return false;
    LoadAccount();
    CreateConnectingLabel();
    if (!m_strStoredNickname.empty()) m_strNickname = m_strStoredNickname;
    if (!m_strPassword.empty()) m_PasswordEdit->setText(m_strPassword);
    // A player already logged in gets the name shown and the inputs hidden, with no request.
    // Otherwise the account check is sent and the connecting label stays visible.
    if (g_bLogIn) {
        SetNicknameLabel(m_strStoredNickname);
        CollapseAccountPanel(true);
        m_ConnectingLabel->setVisible(false);
    } else {
        onHttpSend(1);
    }
    m_ExitBox->PurchaseCheck();
    CreateTestFields();
    CreateCoinsLabel();
    ApplyUnlockRules();
    // Scheduled after the connecting and coin labels exist, because the tick uses both without a
    // null check.
    schedule(
        "gametimetick", [this](float dt) { gametimetick(dt); }, kTickInterval);
    PreloadSounds();
    setTouchEnabled(true);
    setBackKeyEnabled(true);
    // Comes last because the shop takes the place of a lobby that must be complete by then.
    if (g_iBuyState == kBuyStateToShop) {
        menuShopCallback(nullptr);
        g_iBuyState = 0;
    }
    return true;
}

bool GameView::CreateBackgrounds() {
    const eng::Size size = eng::Director::shared().windowSize();
    // Adds a picture stretched to fill the window, each axis on its own: one 800 wide in a window
    // 1200 wide gets an x scale of 1.5. The tree owns the sprite, and the pointer returned is only
    // for access.
    auto stretched = [&](const SpriteLayout& layout, bool shown) -> eng::Sprite* {
        auto sprite = eng::Sprite::create(layout.picture);
        if (!sprite) return nullptr;
        sprite->setScaleX(size.width / sprite->contentSize().width);
        sprite->setScaleY(size.height / sprite->contentSize().height);
        sprite->setPosition(layout.x * size.width, layout.y * size.height);
        sprite->setVisible(shown);
        eng::Sprite* node = sprite.get();
        addChild(std::move(sprite), 0);
        return node;
    };
    m_Background = stretched(kBackground, true);
    m_CoinBackground = stretched(kCoinBackground, false);
    return m_Background && m_CoinBackground;
}

void GameView::CreateBoxes() {
    const eng::Size size = eng::Director::shared().windowSize();
    const eng::Vec2 centre{size.width / 2, size.height / 2};
    // The lobby relies on its box pictures; a missing one leaves that box out rather than the
    // whole lobby.
    if (auto sprite = m_ExitBox->CreateMessageBox(centre, "EXIT?", 1, 40, 1))
        addChild(std::move(sprite), kExitBoxZ);
    if (auto sprite = m_MessageBox->CreateMessageBox(centre, "", 3, 30, 2))
        addChild(std::move(sprite), kMessageBoxZ);
}

std::shared_ptr<eng::MenuItemImage> GameView::MakeButton(
    const char* normal, const char* selected, const char* disabled,
    void (GameView::*handler)(eng::MenuItem*)) {
    auto item = eng::MenuItemImage::create(normal, selected, disabled ? disabled : "",
                                           WeakCallback(*this, handler));
    // Null means a picture is missing; callers must test for it, and both the event buttons and
    // the account panel then fail the build.
    if (item) item->setScale(g_fMainScale);
    return item;
}

bool GameView::CreateEventButtons() {
    using Handler = void (GameView::*)(eng::MenuItem*);
    // Entry b belongs to row b of kEventButtons. Reordering one without the other would put a
    // picture on a button that opens a different event.
    static constexpr Handler kHandlers[LOBBY_BUTTON_COUNT] = {
        &GameView::menuSoccerCallback,     &GameView::menuBaseballCallback,
        &GameView::menuBasketballCallback, &GameView::menuGolfCallback,
        &GameView::menuShootingCallback,   &GameView::menuSoccer2Callback,
        &GameView::menuEmpty1Callback,     &GameView::menuEmpty2Callback};
    const eng::Size size = eng::Director::shared().windowSize();
    auto menu = eng::Menu::create();
    // Taken before the move below, which leaves the local pointer empty.
    m_LobbyMenu = menu.get();
    addChild(std::move(menu), kLobbyMenuZ);
    for (std::size_t b = 0; b < kEventButtons.size(); ++b) {
        const EventButtonLayout& layout = kEventButtons[b];
        auto item = MakeButton(layout.normal, layout.selected, layout.disabled, kHandlers[b]);
        if (!item) return false;
        item->setPosition(layout.x * size.width, layout.y * size.height);
        m_EventButton[b] = item.get();
        m_LobbyMenu->addItem(std::move(item));
    }
    // Buttons with a rule start locked and ApplyUnlockRules opens them later in init; buttons
    // without a rule stay enabled.
    for (const UnlockRule& rule : UnlockRules()) m_EventButton[rule.button]->setEnabled(false);
    return true;
}

// Only ever enables buttons, so calling it again after more rounds are cleared cannot lock one
// that is open.
void GameView::ApplyUnlockRules() {
    for (const UnlockRule& rule : UnlockRules()) {
        if (IsUnlocked(rule, g_GameRound)) m_EventButton[rule.button]->setEnabled(true);
    }
}

void GameView::gametimetick(float /*dt*/) {
    // The fixed text takes 14 characters and an int at most 11, so with the terminator 26 of the
    // 48 bytes are used.
    char coins[48];
    std::snprintf(coins, sizeof coins, "TOTAL COINS : %d", g_iGameMoney);
    m_CoinsLabel->setString(coins);
    // Visibility is the switch: hiding the label also stops its dots.
    if (m_ConnectingLabel->isVisible()) AnimateConnectingLabel();
    m_ExitBox->PurchaseCheck();
}

void GameView::AnimateConnectingLabel() {
    // Refers to the label's own string; text + "." builds a new string before setString replaces
    // the old one. In English the 17 bytes grow to 24 and then start over, a cycle of eight ticks
    // or 1.6 seconds.
    const std::string& text = m_ConnectingLabel->string();
    const bool korean = IsKorean();
    if (text.size() <= (korean ? kConnectingLimitKr : kConnectingLimit)) {
        m_ConnectingLabel->setString(text + ".");
    } else {
        m_ConnectingLabel->setString(korean ? kConnectingKr : kConnecting);
    }
}

void GameView::PreloadSounds() {
    auto& audio = eng::AudioEngine::shared();
    // The engine loads the music when it starts playing; effects can be loaded ahead.
    for (const char* effect : kEffects) audio.preloadEffect(effect);
    audio.playBackgroundMusic(kBackgroundMusic, true);
    audio.setEffectsVolume(1.0f);
    // The music loops silently here while effects play at full volume.
    audio.setBackgroundMusicVolume(0.0f);
}

// ---- event buttons ----

void GameView::OpenEvent(int eventCode) {
    // Played before the scene is built, so the press is heard even when the event cannot be
    // opened.
    eng::AudioEngine::shared().playEffect(kLobbyButtonSound);
    auto scene = MakeEventScene(CreateEventLayer(eventCode));
    if (!scene) {
        // Not in this build yet (or its pictures are missing): say so instead of leaving.
        eng::log("event %d could not be opened", eventCode);
        ShowMessage(kComingSoon);
        return;
    }
    eng::Director::shared().replaceScene(std::move(scene));
}

// Like the other five event callbacks, it takes its code from kEventButtons, so the layout table
// alone decides which event opens.
void GameView::menuSoccerCallback(eng::MenuItem*) {
    OpenEvent(kEventButtons[BUTTON_GOAL_KICK].eventCode);
}
void GameView::menuBaseballCallback(eng::MenuItem*) {
    OpenEvent(kEventButtons[BUTTON_CAN_KNOCK_DOWN].eventCode);
}
void GameView::menuBasketballCallback(eng::MenuItem*) {
    OpenEvent(kEventButtons[BUTTON_BASKETBALL].eventCode);
}
void GameView::menuGolfCallback(eng::MenuItem*) {
    OpenEvent(kEventButtons[BUTTON_GOLF].eventCode);
}
void GameView::menuShootingCallback(eng::MenuItem*) {
    OpenEvent(kEventButtons[BUTTON_SHOOTING].eventCode);
}
void GameView::menuSoccer2Callback(eng::MenuItem*) {
    OpenEvent(kEventButtons[BUTTON_HEADING].eventCode);
}

// Never reaches OpenEvent, so the 0 in this button's table row is not used as an event code.
void GameView::menuEmpty1Callback(eng::MenuItem*) {
    eng::AudioEngine::shared().playEffect(kLobbyButtonSound);
    ShowMessage(kComingSoon);
}
void GameView::menuEmpty2Callback(eng::MenuItem*) {
    eng::AudioEngine::shared().playEffect(kLobbyButtonSound);
    ShowMessage(kComingSoon);
}

// One handler serves both buttons and tells them apart by tag; another tag does nothing beyond the
// sound.
void GameView::menuRankingCallback(eng::MenuItem* sender) {
    eng::AudioEngine::shared().playEffect(kLobbyButtonSound);
    if (!sender) return;
    if (sender->tag() == RANKING_TAG_LEADERBOARDS) NativeUtils::showLeaderboards();
    if (sender->tag() == RANKING_TAG_ACHIEVEMENTS) NativeUtils::showAchievements();
}

// ---- messages and input ----

void GameView::ShowMessage(const char* text) {
    m_MessageBox->SetText(text);
    OpenOverLobbyMenu(*m_MessageBox);
}

void GameView::OpenOverLobbyMenu(TesaMessageBox& box) {
    // A box whose picture failed to load in CreateBoxes is never opened, since the player could
    // not see it to close it.
    if (!box.GetBoxSprite()) return;
    // A reply that arrives after the lobby was left must not pause the scene the player is in
    // with a box nobody can see.
    if (!isRunning()) return;
    // The lobby menu is handed to the box and disabled so that the buttons behind it do not react.
    // While the menu is hidden, the box opens without one.
    if (m_LobbyMenu->isVisible()) {
        box.TesaBoxOpen(m_LobbyMenu);
        m_LobbyMenu->setEnabled(false);
    } else {
        box.TesaBoxOpen(nullptr);
    }
}

// A disabled button runs no callback, so the raw touch is tested against its area instead.
// Positions are centres: a button at x 400 and 100 wide covers 350 to 450. A rule without a
// message shows nothing and the search goes on.
bool GameView::TouchesLockedButton(eng::Vec2 point) {
    for (LobbyButton button : {BUTTON_GOLF, BUTTON_SHOOTING, BUTTON_HEADING}) {
        const eng::MenuItemImage& item = *m_EventButton[button];
        if (item.isEnabled()) continue;
        const eng::Size size = item.contentSize();
        const eng::Rect area(item.position().x - size.width / 2,
                             item.position().y - size.height / 2, size.width, size.height);
        if (!area.contains(point)) continue;
        for (const UnlockRule& rule : UnlockRules()) {
            if (rule.button != button || !rule.lockedMessage) continue;
            ShowMessage(IsKorean() ? rule.lockedMessageKr : rule.lockedMessage);
            return true;
        }
    }
    return false;
}

void GameView::onTouchesEnded(const eng::TouchSet& touches) {
    for (const eng::Touch& touch : touches) {
        // Checked again for each touch, because the first one may open a message and the rest must
        // then be ignored.
        if (m_ExitBox->TesaBoxIsOpen() || m_MessageBox->TesaBoxIsOpen()) return;
        if (m_iLobbyMode != LOBBY_MODE_LOBBY || !m_LobbyMenu->isVisible()) return;
        TouchesLockedButton(touch.location);
    }
}

void GameView::onTouchesCancelled(const eng::TouchSet& touches) {
    onTouchesEnded(touches);
}

void GameView::onBackKey() {
    // In the shop each press undoes one layer: the exit box, then the message box, then the shop
    // itself.
    if (m_iLobbyMode == LOBBY_MODE_SHOP) {
        if (m_ExitBox->TesaBoxIsOpen()) {
            m_ExitBox->TesaBoxClose();
        } else if (m_MessageBox->TesaBoxIsOpen()) {
            m_MessageBox->TesaBoxClose();
        } else {
            menuBackCallback(nullptr);
        }
        return;
    }
    // Opening it again would count a second open that only one close takes back.
    if (!m_ExitBox->TesaBoxIsOpen()) OpenOverLobbyMenu(*m_ExitBox);
}

void GameView::doNotification(const std::string& object) {
    // While the shop is open the host's notifications are dropped, so neither the pause nor the
    // exit box happens.
    if (m_iLobbyMode == LOBBY_MODE_SHOP) return;
    if (!IsValueOne(object)) {
        eng::Director::shared().pause();
        eng::AudioEngine::shared().pauseBackgroundMusic();
        return;
    }
    if (!m_ExitBox->TesaBoxIsOpen()) OpenOverLobbyMenu(*m_ExitBox);
}
