// The lobby's account panel: its labels and edit boxes, the login button, what typing in them
// does, and the hidden test fields for the start round and points.

#include <algorithm>

#include "GameView.h"
#include "eng/AudioEngine.h"
#include "eng/Director.h"
#include "eng/Settings.h"
#include "shared/GameConfig.h"
#include "shared/Globals.h"
#include "shared/SavedState.h"
#include "shared/ServerReply.h"
#include "shared/SettingsKeys.h"

namespace {

constexpr eng::Color3 kRed{255, 0, 0};
constexpr const char* kHint = "*Only numbers and alphabets(10 characters orless)";
constexpr const char* kHintKr = "*숫자와 영문만 가능합니다. (10자 이내)";

// Explicit ASCII ranges keep the result independent of the locale and reject every byte of a
// Korean character. Empty text passes, so editBoxTextChanged tests for that first.
bool IsNicknameText(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// A label that is never null, so the panel's code needs no checks: without its font it shows
// nothing, which the log reports.
std::shared_ptr<eng::Label> MakeLabel(const char* text, const char* font, float size) {
    auto label = eng::Label::create(text, font, size);
    return label ? label : std::make_shared<eng::Label>();
}

std::shared_ptr<eng::EditBox> MakeEditBox(eng::Size size, const char* placeholder) {
    auto box = eng::EditBox::create(size, kEditBoxBackground);
    if (!box) return nullptr;
    box->setFontSize(25);
    box->setFontColor(eng::kBlack);
    // The nickname's limit applies to each box made here, so the password and the two test fields
    // share it.
    box->setMaxLength(kNicknameMaxLength);
    box->setReturnType(eng::ReturnKey::Done);
    box->setPlaceholder(placeholder);
    return box;
}

}  // namespace

bool GameView::CreateAccountPanel() {
    const eng::Size size = eng::Director::shared().windowSize();
    const float s = g_fMainScale;
    // Anchored at the left edge so the text grows to the right when SetNicknameLabel appends the
    // name. The x offset scales with the window: 1280 wide at scale 1 gives 857.6 - 225 = 632.6.
    auto titled = [&](const char* text, float y) {
        auto label = MakeLabel(text, kImpactFont, 35 * s);
        label->setScaleX(1.5f);
        label->setColor(eng::kBlack);
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(0.67f * size.width - 225 * s, y * size.height);
        eng::Label* node = label.get();
        addChild(std::move(label), kLobbyLabelZ);
        return node;
    };
    m_NicknameLabel = titled("NickName:", 0.9f);
    m_PasswordLabel = titled("Password:", 0.83f);

    auto hint = MakeLabel(IsKorean() ? kHintKr : kHint, "Arial", 25 * s);
    hint->setColor(kRed);
    hint->setPosition(0.75f * size.width, 0.96f * size.height);
    m_HintLabel = hint.get();
    addChild(std::move(hint), kLobbyLabelZ);

    const eng::Size boxSize{size.width / 4, size.height / 15};
    auto nickname = MakeEditBox(boxSize, "Input nickname");
    auto password = MakeEditBox(boxSize, "Input password");
    // Tested before the members are set, so after a failure they stay null and the destructor
    // skips them.
    if (!nickname || !password) return false;
    nickname->setPosition(0.8f * size.width, 0.9f * size.height);
    password->setPosition(0.8f * size.width, 0.83f * size.height);
    password->setInputFlag(eng::InputFlag::Password);
    for (auto* box : {nickname.get(), password.get()}) box->setDelegate(this);
    m_NicknameEdit = nickname.get();
    m_PasswordEdit = password.get();
    addChild(std::move(nickname), kLobbyLabelZ);
    addChild(std::move(password), kLobbyLabelZ);

    auto login = MakeButton(kLoginNormal, kLoginSelected, nullptr, &GameView::menuLoginCallback);
    if (!login) return false;
    // contentSize ignores the item's scale, hence the factor s. The button's right edge ends 1% of
    // the width from the window's: with 1280 wide, a 200 wide button and scale 1, the centre is at
    // 1167.2 and the edge at 1267.2.
    login->setPosition(size.width - (login->contentSize().width * s / 2 + 0.01f * size.width),
                       0.86f * size.height);
    m_LoginButton = login.get();
    // As part of the lobby menu, the login button is disabled with the event buttons when a box
    // opens over it.
    m_LobbyMenu->addItem(std::move(login));
    return true;
}

// Must run before init fills the nickname and password inputs and before CreateTestFields, which
// reads the stored nickname.
void GameView::LoadAccount() {
    const SavedAccount account = LoadSavedState();
    m_strStoredNickname = account.nickname;
    m_strPassword = account.password;
}

void GameView::CreateConnectingLabel() {
    const eng::Size size = eng::Director::shared().windowSize();
    auto label =
        MakeLabel(IsKorean() ? "접속중입니다" : "Connecting Server", "Arial", 35 * g_fMainScale);
    label->setColor(eng::kBlack);
    // Anchored at the lower left, so added dots extend the text to the right without shifting it.
    label->setAnchorPoint({0, 0});
    label->setPosition(0.4f * size.width, 0.15f * size.height);
    m_ConnectingLabel = label.get();
    addChild(std::move(label), kLobbyLabelZ);
}

void GameView::CreateTestFields() {
    const eng::Size size = eng::Director::shared().windowSize();
    const eng::Size fieldSize{size.width / 10, size.height / 15};
    m_StartRoundField = MakeEditBox(fieldSize, "Input");
    m_StartPointField = MakeEditBox(fieldSize, "Input");
    // Unlike the account inputs, these boxes are optional: without them the lobby is still built.
    if (!m_StartRoundField || !m_StartPointField) return;
    m_StartRoundField->setTag(TAG_START_ROUND_FIELD);
    m_StartPointField->setTag(TAG_START_POINT_FIELD);
    m_StartRoundField->setPosition(0.1f * size.width, 0.9f * size.height);
    m_StartPointField->setPosition(0.1f * size.width, 0.8f * size.height);
    m_StartRoundField->setDelegate(this);
    m_StartPointField->setDelegate(this);
    if (!IsTestFieldAccessCode(m_strStoredNickname)) return;
    addChild(m_StartRoundField, kLobbyLabelZ);
    addChild(m_StartPointField, kLobbyLabelZ);
}

void GameView::SetNicknameLabel(const std::string& nickname) {
    m_NicknameLabel->setString("NickName: " + nickname);
}

void GameView::CollapseAccountPanel(bool hideHint) {
    // The list type is spelled out because the four pointers have different types, from which no
    // common element type is deduced.
    for (eng::Node* node : std::initializer_list<eng::Node*>{m_NicknameEdit, m_LoginButton,
                                                             m_PasswordEdit, m_PasswordLabel})
        node->setVisible(false);
    if (hideHint) m_HintLabel->setVisible(false);
}

// Serves all four edit boxes and tells them apart by pointer. Accepted account text goes into
// m_strNickname and m_strPassword, which menuLoginCallback checks before it sends the request.
void GameView::editBoxTextChanged(eng::EditBox* box, const std::string& text) {
    if (box == m_NicknameEdit) {
        if (text.empty()) {
            ShowMessage("Input nickname");
        } else if (!IsNicknameText(text)) {
            // Rejected text such as "ab!" is replaced in the box by the nickname in the settings;
            // m_strNickname keeps its last accepted value.
            box->setText(eng::Settings::shared().getString(KEY_NICKNAME));
        } else {
            // Cut here as well, so the buffer keeps its limit whatever the box delivers:
            // "abcdefghijkl" becomes "abcdefghij".
            m_strNickname = text.substr(0, kNicknameMaxLength);
            // A new nickname needs its own password.
            m_strPassword.clear();
        }
    } else if (box == m_PasswordEdit) {
        if (m_strNickname.empty() && m_strStoredNickname.empty()) {
            ShowMessage("Input nickname");
        } else if (text.empty()) {
            ShowMessage("Input password");
        } else {
            // A password typed without a new nickname belongs to the stored one, which is copied
            // so that the login has both parts.
            if (m_strNickname.empty()) m_strNickname = m_strStoredNickname;
            m_strPassword = text;
        }
    } else if (box == m_StartRoundField.get()) {
        g_iStartRound = wire::ParseDecimal(text);
    } else if (box == m_StartPointField.get()) {
        g_iStartPoint = wire::ParseDecimal(text);
    }
}

void GameView::menuLoginCallback(eng::MenuItem* /*sender*/) {
    eng::AudioEngine::shared().playEffect(kLobbyButtonSound);
    // The nickname is asked for first. Since a changed nickname clears the password, logging in
    // with it asks for the password again.
    if (m_strNickname.empty()) {
        ShowMessage("Input Nickname");
    } else if (m_strPassword.empty()) {
        ShowMessage("Input password");
    } else {
        onHttpSend(2);
    }
}
