/*
 * Builds a message box from the layout row for its type, opens and closes it, and follows a store
 * purchase through to the server's reply. CreateMessageBox must succeed before there is anything
 * to show, and the sprite's visibility is itself the open state. Opening pauses the director;
 * closing resumes it once no live box is open. PurchaseCheck is meant to be called repeatedly: it
 * sends a store result to the server or gives up after a wait, and the outcome is left in
 * m_iPurchaseOutcome.
 */
#include "TesaMessageBox.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "NativeUtils.h"
#include "eng/AudioEngine.h"
#include "eng/Director.h"
#include "eng/Platform.h"
#include "eng/Settings.h"
#include "shared/GameConfig.h"
#include "shared/Globals.h"
#include "shared/PurchaseHandOver.h"
#include "shared/ServerReply.h"
#include "shared/ServerRequest.h"
#include "shared/SettingsKeys.h"
#include "shared/WeakCallback.h"

// One row per range of box types. Pictures are drawn from the folder of `pictureType` (0 = the
// type itself); the background's %d adds `backgroundOffset` to that number.
struct TesaBoxLayout {
    enum class Buttons { YesOnly, NoYes, NoYesMain };
    enum class YesPlace { Fraction, TopRightCorner };
    struct Fraction {
        float x = 0, y = 0;
    };

    // Both ends are included. A type outside every range, such as 18 or 25, has no layout and gets
    // no box.
    int firstType, lastType;
    const char* background;
    // For types 5 to 12 the offset of -4 gives how1.png to how8.png.
    int backgroundOffset;
    int pictureType;
    const char* yesNormal;
    const char* yesSelected;
    Buttons buttons;
    YesPlace yesPlace;
    // Button positions as shares of the box's own size. `yes` is ignored for a corner button and
    // `no` for a box without a No button.
    Fraction yes, no;
    eng::Color3 textColour;
};

namespace {

using Buttons = TesaBoxLayout::Buttons;
using YesPlace = TesaBoxLayout::YesPlace;

constexpr const char* kBoxBackground = "Messagebox/type%d/Messagebox.png";
constexpr const char* kYesOn = "Messagebox/type%d/yeson.png";
constexpr const char* kYesOff = "Messagebox/type%d/yesoff.png";

// clang-format off
const TesaBoxLayout kLayouts[] = {
    // types  background                         bg+  pics  yes pictures                          buttons             yes placed at              yes            no             text
    {1,  1,  kBoxBackground,                     0,   0,    kYesOn, kYesOff,                      Buttons::NoYes,     YesPlace::Fraction,        {1.f/4, 1.f/5}, {3.f/4, 1.f/5}, eng::kBlack},
    {2,  2,  kBoxBackground,                     0,   0,    kYesOn, kYesOff,                      Buttons::NoYes,     YesPlace::Fraction,        {1.f/4, 1.f/7}, {3.f/4, 1.f/7}, eng::kWhite},
    // The one-button notice borrows the lobby exit box's pictures.
    {3,  3,  kBoxBackground,                     0,   1,    kYesOn, kYesOff,                      Buttons::YesOnly,   YesPlace::Fraction,        {1.f/2, 1.f/5}, {},             eng::kBlack},
    {4,  4,  kBoxBackground,                     0,   0,    kYesOn, kYesOff,                      Buttons::YesOnly,   YesPlace::Fraction,        {1.f/2, 1.f/7}, {},             eng::kWhite},
    {5,  12, "Messagebox/howtoplay/how%d.png",   -4,  0,    "Button/close.png", "Button/closeon.png", Buttons::YesOnly, YesPlace::TopRightCorner, {},           {},             eng::kBlack},
    {13, 17, kBoxBackground,                     0,   0,    kYesOn, kYesOff,                      Buttons::YesOnly,   YesPlace::TopRightCorner,  {},             {},             eng::kBlack},
    {19, 20, kBoxBackground,                     0,   0,    kYesOn, kYesOff,                      Buttons::NoYes,     YesPlace::Fraction,        {1.f/4, 1.f/5}, {3.f/4, 1.f/5}, eng::kBlack},
    {30, 30, kBoxBackground,                     0,   0,    kYesOn, kYesOff,                      Buttons::NoYesMain, YesPlace::Fraction,        {1.f/2, 1.f/5}, {1.f/2, 4.f/5}, eng::kBlack},
};
// clang-format on

constexpr int kPauseBoxType = 30;
// The share of the box's width its text may take: the rest is the frame and its margin.
constexpr float kTextWidthShare = 0.92f;

const TesaBoxLayout* FindLayout(int type) {
    for (const auto& layout : kLayouts)
        if (type >= layout.firstType && type <= layout.lastType) return &layout;
    return nullptr;
}

std::string Format(const char* format, int number) {
    // A longer name would be cut to 127 characters; snprintf still terminates it.
    char name[128];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

// Only the pause box has Korean button pictures.
std::string ButtonPicture(const char* format, int number, bool korean) {
    std::string name = Format(format, number);
    // Inserts before a four-character extension, so "yeson.png" becomes "yeson_kr.png". The name
    // must therefore end in a dot and three letters.
    if (korean) name.insert(name.size() - 4, "_kr");
    return name;
}

constexpr const char* kButtonSound = "Sounds/button.ogg";

// Unloaded in this order when the player quits from a box.
constexpr const char* kQuitUnloadOrder[] = {
    "Sounds/effect2.ogg", "Sounds/006-System06.ogg", "Sounds/button.ogg",
    "Sounds/Chime2.ogg",  "Sounds/throw.ogg",        "Sounds/shooting.ogg",
    "Sounds/golf.ogg",    "Sounds/Crash.ogg",        "Sounds/can.ogg",
};

constexpr const char* kOneCoinPackProduct = "item001";

// Every constructed box, open or not, as plain pointers that own nothing. The constructor adds and
// the destructor removes, which keeps AnyOpen() from reading a destroyed box.
std::vector<TesaMessageBox*>& Live() {
    static std::vector<TesaMessageBox*> boxes;
    return boxes;
}

}  // namespace

TesaMessageBox::TesaMessageBox() {
    Live().push_back(this);
}

TesaMessageBox::~TesaMessageBox() {
    std::erase(Live(), this);
}

// Returns a copy, which does not follow later changes: do not keep it past the life of a box.
std::vector<TesaMessageBox*> TesaMessageBox::LiveBoxes() {
    return Live();
}

bool TesaMessageBox::AnyOpen() {
    const auto boxes = Live();
    return std::any_of(boxes.begin(), boxes.end(),
                       [](const TesaMessageBox* box) { return box->TesaBoxIsOpen(); });
}

// Boxes must be held by a shared_ptr, because onHttpSendPurchase() calls shared_from_this().
std::shared_ptr<TesaMessageBox> TesaMessageBox::create() {
    return std::make_shared<TesaMessageBox>();
}

// Returns the hidden sprite for the caller to add to its scene, while the box keeps a share of it.
// Null means an unknown type or a missing background; a missing label or button picture does not
// fail the call.
std::shared_ptr<eng::Sprite> TesaMessageBox::CreateMessageBox(eng::Vec2 point, const char* text,
                                                              int type, float fontSize,
                                                              int fontStyle) {
    const TesaBoxLayout* layout = FindLayout(type);
    if (layout == nullptr) return nullptr;
    // Stored before AddButtons(), which reads it to choose the Korean pictures.
    m_iBoxType = type;
    m_fPurchaseWait = 0.0f;
    const int pictureNumber = layout->pictureType != 0 ? layout->pictureType : type;

    auto sprite =
        eng::Sprite::create(Format(layout->background, pictureNumber + layout->backgroundOffset));
    if (!sprite) return nullptr;
    sprite->setScale(g_fMainScale);
    sprite->setPosition(point);
    sprite->setVisible(false);
    m_pBoxSprite = sprite;

    AddLabel(text, fontSize, fontStyle, layout->textColour);
    AddButtons(*layout, pictureNumber);
    return sprite;
}

void TesaMessageBox::AddLabel(const char* text, float fontSize, int fontStyle, eng::Color3 colour) {
    auto label = eng::Label::create(text != nullptr ? text : "", "Arial", fontSize);
    // A box without a label still works: SetText() then does nothing and GetText() returns an
    // empty string.
    if (!label) return;
    if (fontStyle == 1) {
        label->setFontName("fonts/impact.ttf");
        // The stretch is remembered rather than applied here, so FitLabel() can start from it
        // again for each new text.
        m_fLabelScaleX = 2.0f;
    }
    label->setColor(colour);
    const eng::Size box = m_pBoxSprite->contentSize();
    // Two thirds of the way up, clear of the buttons in the lower part: y is 200 in a box 300
    // high.
    label->setPosition(box.width / 2, box.height - box.height / 3);
    m_pLabel = label.get();
    m_pBoxSprite->addChild(label, 100);
    FitLabel();
}

// Shrinks the text horizontally only when it would be too wide. In a box 600 wide the room is 552;
// a 400-wide text at stretch 2 needs 800, so its scale becomes 2 * 552 / 800 = 1.38. Working from
// the base stretch, not the current scale, lets a shorter text widen again. Needs a label.
void TesaMessageBox::FitLabel() {
    // The stretched font makes a long line (heading's round target) wider than the box.
    const float room = m_pBoxSprite->contentSize().width * kTextWidthShare;
    const float width = m_pLabel->contentSize().width * m_fLabelScaleX;
    m_pLabel->setScaleX(width > room ? m_fLabelScaleX * room / width : m_fLabelScaleX);
}

std::shared_ptr<eng::MenuItemImage> TesaMessageBox::MakeButton(
    const std::string& normal, const std::string& selected,
    void (TesaMessageBox::*handler)(eng::MenuItem*)) {
    return eng::MenuItemImage::create(normal, selected, WeakCallback(*this, handler));
}

void TesaMessageBox::AddButtons(const TesaBoxLayout& layout, int pictureNumber) {
    const float w = m_pBoxSprite->contentSize().width, h = m_pBoxSprite->contentSize().height;
    const bool korean = m_iBoxType == kPauseBoxType && g_NationCode == NATION_KOREAN;
    auto picture = [korean](const char* format, int number) {
        return ButtonPicture(format, number, korean);
    };

    auto yes = MakeButton(picture(layout.yesNormal, pictureNumber),
                          picture(layout.yesSelected, pictureNumber),
                          &TesaMessageBox::menuConfirmCallback);
    if (yes) {
        const eng::Size b = yes->contentSize();
        if (layout.yesPlace == YesPlace::TopRightCorner) {
            // The centre sits two thirds of the button's size in from the corner, leaving a gap of
            // one sixth: a 60-wide button in a 400-wide box is centred at x = 360 and ends at 390.
            yes->setPosition(w - 2 * b.width / 3, h - 2 * b.height / 3);
        } else {
            // For type 1 in a 400 by 300 box, Yes goes to (100, 60) and No to (300, 60).
            yes->setPosition(w * layout.yes.x, h * layout.yes.y);
        }
        m_pYesItem = yes.get();
    }
    std::shared_ptr<eng::MenuItemImage> no, main;
    if (layout.buttons != Buttons::YesOnly) {
        no = MakeButton(picture("Messagebox/type%d/noon.png", pictureNumber),
                        picture("Messagebox/type%d/nooff.png", pictureNumber),
                        &TesaMessageBox::menuCancleCallback);
        if (no) no->setPosition(w * layout.no.x, h * layout.no.y);
        m_pNoItem = no.get();
    }
    if (layout.buttons == Buttons::NoYesMain) {
        main = MakeButton(picture("Messagebox/type%d/mainon.png", kPauseBoxType),
                          picture("Messagebox/type%d/mainoff.png", kPauseBoxType),
                          &TesaMessageBox::menuMainCallback);
        if (main) main->setPosition(w / 2, h / 2);
        m_pMainItem = main.get();
    }

    std::vector<std::shared_ptr<eng::MenuItem>> items = {yes};
    if (layout.buttons == Buttons::NoYes) items = {no, yes};
    if (layout.buttons == Buttons::NoYesMain) items = {no, yes, main};
    auto menu = eng::Menu::create(items);
    // With the menu at the box's origin, the item positions computed above are the box's own
    // coordinates.
    menu->setPosition(0, 0);
    m_pMenu = menu.get();
    m_pBoxSprite->addChild(menu, 100);
}

// The menu passed in is only remembered, to be enabled again on closing; disabling it is the
// caller's job. Null leaves an earlier remembered menu in place. Each open adds to
// g_OpenMessageboxCount even if the box is already open, so opens and closes must be paired. The
// result is 1 in every case.
int TesaMessageBox::TesaBoxOpen(eng::Menu* menu) {
    if (m_pBoxSprite) m_pBoxSprite->setVisible(true);
    if (menu != nullptr) m_pRememberedMenu = menu;
    eng::Director::shared().pause();
    eng::AudioEngine::shared().pauseBackgroundMusic();
    ++g_OpenMessageboxCount;
    return 1;
}

void TesaMessageBox::TesaBoxClose() {
    // Must come before the AnyOpen() test, or this box would count itself as open and the director
    // would stay paused.
    if (m_pBoxSprite) m_pBoxSprite->setVisible(false);
    // A box still open on top (a network error over the round box) keeps the game stopped
    // beneath it: only the last box to close lets the director run again.
    if (!AnyOpen()) eng::Director::shared().resume();
    eng::AudioEngine::shared().rewindBackgroundMusic();
    if (m_pRememberedMenu != nullptr) {
        m_pRememberedMenu->setEnabled(true);
        // Forgotten after use, so a later open and close without a menu does not enable this one
        // by surprise.
        m_pRememberedMenu = nullptr;
    }
    --g_OpenMessageboxCount;
}

bool TesaMessageBox::TesaBoxIsOpen() const {
    return m_pBoxSprite && m_pBoxSprite->isVisible();
}

void TesaMessageBox::SetText(const char* text) {
    if (m_pLabel == nullptr) return;
    // The new string has a new width, so the scale must be fitted again afterwards.
    m_pLabel->setString(text != nullptr ? text : "");
    FitLabel();
}

std::string TesaMessageBox::GetText() const {
    return m_pLabel != nullptr ? m_pLabel->string() : std::string();
}

// What Yes does depends on the type: 1, 2 and the pause box quit the application, 19 deals with
// buying, 20 opens the store page, and the rest just close.
void TesaMessageBox::menuConfirmCallback(eng::MenuItem*) {
    eng::AudioEngine::shared().playEffect(kButtonSound);
    switch (m_iBoxType) {
        case 1:
        case 2:
        case kPauseBoxType:
            QuitApplication();
            return;
        case 19:
            TesaBoxClose();
            // A type 19 box has two uses. With g_iBuyState at 1, Yes only moves it to 2 for other
            // code to act on; with another value it starts a store purchase directly.
            if (g_iBuyState == 1) {
                g_iBuyState = 2;
            } else {
                // A non-zero index marks the purchase as pending, which is what lets
                // PurchaseCheck() count the wait.
                g_iSelectPurchaseIndex = 1;
                NativeUtils::Buy(kOneCoinPackProduct);
            }
            return;
        case 20:
            eng::platform::openURL(gameConfig().storePageUrl);
            TesaBoxClose();
            return;
        default:
            TesaBoxClose();
            return;
    }
}

void TesaMessageBox::menuCancleCallback(eng::MenuItem*) {
    eng::AudioEngine::shared().playEffect(kButtonSound);
    // Only type 19 reports a refusal, as state 3, whatever the state was before; elsewhere No
    // simply closes the box.
    if (m_iBoxType == 19) g_iBuyState = 3;
    TesaBoxClose();
}

void TesaMessageBox::menuMainCallback(eng::MenuItem*) {
    eng::AudioEngine::shared().playEffect(kButtonSound);
    // State 4 is how the pause box's third button is told apart from No, since both close the box.
    if (m_iBoxType == kPauseBoxType) g_iBuyState = 4;
    TesaBoxClose();
}

// The box stays as it is: the director's end stops everything that would draw it.
void TesaMessageBox::QuitApplication() {
    auto& audio = eng::AudioEngine::shared();
    for (const char* effect : kQuitUnloadOrder) audio.unloadEffect(effect);
    audio.stopBackgroundMusic(true);
    audio.end();
    eng::Director::shared().end();
}

// Meant to run about every 0.2 seconds, because the wait grows by that fixed amount per call
// instead of by measured time. A result that has arrived is handled before the wait is looked at.
void TesaMessageBox::PurchaseCheck() {
    TakePurchaseResult();
    if (!stringPurchaseData.empty()) {
        // The store's failure is noted here, yet the request is still sent, with "error" as its
        // purchase data.
        if (stringPurchaseData == "error") m_iPurchaseOutcome = PURCHASE_STORE_ERROR;
        // Must run before the three resets below: the request is built from both strings and the
        // pending index.
        onHttpSendPurchase();
        stringPurchaseData.clear();
        stringDataSignature.clear();
        g_iSelectPurchaseIndex = 0;
    } else if (g_iSelectPurchaseIndex != 0) {
        m_fPurchaseWait += 0.2f;
        // Passed after roughly 25 calls, about five seconds. Clearing the index then lets the
        // player start another purchase.
        if (m_fPurchaseWait > 5.0f) {
            g_iSelectPurchaseIndex = 0;
            m_fPurchaseWait = 0.0f;
            // A store that never answers is a purchase that did not happen: an event waiting
            // for it goes on to its results instead of leaving the player on an empty pitch.
            GiveUpPurchase();
        }
    }
}

void TesaMessageBox::onHttpSendPurchase() {
    // The nickname comes from the saved settings, so the purchase goes to the stored account and
    // not to a name still being typed.
    const wire::ServerRequest wireRequest = wire::PurchaseRequest(
        eng::Settings::shared().getString(KEY_NICKNAME), g_iSelectPurchaseIndex, stringPurchaseData,
        stringDataSignature, g_iGameMoney);
    auto request = std::make_shared<eng::HttpRequest>();
    request->url = gameConfig().serverBaseUrl + wireRequest.path;
    request->tag = wireRequest.tag;
    request->setBody(wireRequest.body);
    request->target = shared_from_this();
    request->onComplete = WeakCallback(*this, &TesaMessageBox::onHttpRequestCompleted);
    eng::HttpClient::shared().send(request);
}

void TesaMessageBox::GiveUpPurchase() {
    // Only an undecided purchase becomes an error; an outcome already set is kept.
    if (m_iPurchaseOutcome == PURCHASE_NONE) m_iPurchaseOutcome = PURCHASE_STORE_ERROR;
}

void TesaMessageBox::onHttpRequestCompleted(eng::HttpResponse& response) {
    if (!response.succeeded) {
        // No balance will come for this purchase; the same way out as a store "error".
        GiveUpPurchase();
        return;
    }
    // A reply without a balance leaves both the coins and the outcome as they were.
    if (auto money = wire::ParsePurchaseReply(wire::ReplyText(response.data)).gameMoney) {
        // The server's figure is the whole new balance, so it replaces the local one instead of
        // being added to it.
        g_iGameMoney = *money;
        if (m_iPurchaseOutcome == PURCHASE_NONE) {
            m_iPurchaseOutcome = PURCHASE_COINS_ARRIVED;
        } else if (m_iPurchaseOutcome == PURCHASE_STORE_ERROR) {
            m_iPurchaseOutcome = PURCHASE_NONE;
        }
    }
    // Saved after the update above, so a new balance outlives the session.
    eng::Settings::shared().setInt(KEY_GAMEMONEY, g_iGameMoney);
}
