// The lobby's side panel and coin-shop panel: opening and leaving the shop, and the coin packs.

#include "GameView.h"
#include "NativeUtils.h"
#include "eng/AudioEngine.h"
#include "eng/Director.h"
#include "eng/Settings.h"
#include "shared/Globals.h"
#include "shared/SavedState.h"
#include "shared/SettingsKeys.h"

bool GameView::CreateShopPanel() {
    // Builds the side panel first, then the hidden shop menu, and returns false at the first
    // picture that fails to load, leaving what was already added in place. m_LobbyMenu must exist
    // beforehand: the three side buttons join it, so hiding the lobby menu hides them too.
    const eng::Size size = eng::Director::shared().windowSize();
    const float s = g_fMainScale;
    auto panel = eng::Sprite::create(kSidePanel.picture);
    if (!panel) return false;
    panel->setScale(s);
    panel->setPosition(kSidePanel.x * size.width, kSidePanel.y * size.height);
    m_SidePanel = panel.get();
    addChild(std::move(panel), 0);

    auto place = [&](const PanelButtonLayout& layout, void (GameView::*handler)(eng::MenuItem*)) {
        auto item = MakeButton(layout.normal, layout.selected, nullptr, handler);
        if (!item) return false;
        item->setPosition(layout.x * size.width, layout.y * size.height);
        item->setTag(layout.tag);
        m_LobbyMenu->addItem(std::move(item));
        return true;
    };
    if (!place(kRankingButton, &GameView::menuRankingCallback) ||
        !place(kShopButton, &GameView::menuShopCallback) ||
        !place(kTrophyButton, &GameView::menuRankingCallback))
        return false;

    auto shopMenu = eng::Menu::create();
    auto back =
        MakeButton(kShopBackNormal, kShopBackSelected, nullptr, &GameView::menuBackCallback);
    if (!back) return false;
    const eng::Size backSize = back->contentSize();
    // Half the scaled button plus a 3% margin gives the centre. In a 1000 by 600 window, a 100 by
    // 80 picture at scale 1 lands at (80, 542), its edges 30 from the left and 18 from the top.
    back->setPosition(backSize.width * s / 2 + 0.03f * size.width,
                      size.height - (backSize.height * s / 2 + 0.03f * size.height));
    shopMenu->addItem(std::move(back));
    using Handler = void (GameView::*)(eng::MenuItem*);
    // Entry p handles row p of kCoinPacks, so the order must follow the rows: entry 2 is
    // menu10CashCallback, which calls Buy(2).
    static constexpr Handler kPackHandlers[COIN_PACK_COUNT] = {
        &GameView::menu1CashCallback, &GameView::menu5CashCallback, &GameView::menu10CashCallback,
        &GameView::menu30CashCallback, &GameView::menu50CashCallback};
    const bool korean = IsKorean();
    for (std::size_t p = 0; p < kCoinPacks.size(); ++p) {
        const CoinPackLayout& pack = kCoinPacks[p];
        auto item = MakeButton(korean ? pack.normalKr : pack.normal,
                               korean ? pack.selectedKr : pack.selected, nullptr, kPackHandlers[p]);
        if (!item) return false;
        item->setPosition(pack.x * size.width, pack.y * size.height);
        shopMenu->addItem(std::move(item));
    }
    shopMenu->setVisible(false);
    // The plain pointer is taken before the move empties shopMenu.
    m_ShopMenu = shopMenu.get();
    addChild(std::move(shopMenu), kLobbyMenuZ);
    return true;
}

void GameView::CreateCoinsLabel() {
    const eng::Size size = eng::Director::shared().windowSize();
    const float s = g_fMainScale;
    auto label = eng::Label::create("TOTAL COINS : 0", kImpactFont, 35 * s);
    // An empty label stands in when creation fails, so the shop callbacks can use m_CoinsLabel
    // without a null check.
    if (!label) label = std::make_shared<eng::Label>();
    label->setScaleX(1.2f);
    label->setColor(eng::kBlack);
    label->setPosition(0.87f * size.width - 225 * s, 0.9f * size.height);
    label->setVisible(false);
    m_CoinsLabel = label.get();
    addChild(std::move(label), kLobbyLabelZ);
}

void GameView::menuShopCallback(eng::MenuItem* /*sender*/) {
    eng::AudioEngine::shared().playEffect(kLobbyButtonSound);
    m_iLobbyMode = LOBBY_MODE_SHOP;
    // The open check matters: TesaBoxClose lowers g_OpenMessageboxCount whenever it runs, even on
    // a closed box.
    if (m_ExitBox->TesaBoxIsOpen()) m_ExitBox->TesaBoxClose();
    if (m_MessageBox->TesaBoxIsOpen()) m_MessageBox->TesaBoxClose();
    for (eng::Node* node : std::initializer_list<eng::Node*>{
             m_NicknameLabel, m_PasswordLabel, m_HintLabel, m_NicknameEdit, m_PasswordEdit,
             m_LobbyMenu, m_SidePanel})
        node->setVisible(false);
    for (eng::Node* node :
         std::initializer_list<eng::Node*>{m_ShopMenu, m_CoinsLabel, m_CoinBackground})
        node->setVisible(true);
    // Buy refuses while this is non-zero, so an index left from earlier would make the packs dead.
    g_iSelectPurchaseIndex = 0;
    if (g_bInternetOn && g_bLogIn) onHttpSendItemData(2);
}

void GameView::menuBackCallback(eng::MenuItem* /*sender*/) {
    eng::AudioEngine::shared().playEffect(kLobbyButtonSound);
    m_ShopMenu->setVisible(false);
    m_CoinsLabel->setVisible(false);
    m_NicknameLabel->setVisible(true);
    // The fields stay collapsed for a logged-in player and for an offline one with a stored
    // nickname. A player who is online but not logged in gets them back even if a nickname is
    // stored.
    if (g_bLogIn || (!g_bInternetOn && !m_strStoredNickname.empty())) {
        CollapseAccountPanel(true);
    } else {
        // The login button keeps whatever visibility it had.
        for (eng::Node* node : std::initializer_list<eng::Node*>{m_PasswordLabel, m_HintLabel,
                                                                 m_NicknameEdit, m_PasswordEdit})
            node->setVisible(true);
    }
    m_LobbyMenu->setVisible(true);
    m_SidePanel->setVisible(true);
    m_CoinBackground->setVisible(false);
    // Type 1 uploads, where opening the shop used type 2 to download; the local save below happens
    // even without a connection.
    if (g_bInternetOn && g_bLogIn) onHttpSendItemData(1);
    SaveItemsAndCoins();
    m_iLobbyMode = LOBBY_MODE_LOBBY;
}

// `pack` is a position in kCoinPacks, 0 to 4, and is not range-checked. The click sounds even when
// a pending purchase makes the tap do nothing.
void GameView::Buy(int pack) {
    eng::AudioEngine::shared().playEffect(kLobbyButtonSound);
    // One purchase at a time.
    if (g_iSelectPurchaseIndex != 0) return;
    const CoinPackLayout& layout = kCoinPacks[static_cast<std::size_t>(pack)];
    // Set before the store is called, so the purchase counts as pending from the start;
    // TesaMessageBox::PurchaseCheck puts it back to 0.
    g_iSelectPurchaseIndex = layout.index;
    NativeUtils::Buy(layout.productId);
}

// Handlers receive only the sender, so each pack has its own; the number passed is the row, not
// the figure in the name.
void GameView::menu1CashCallback(eng::MenuItem*) {
    Buy(0);
}
void GameView::menu5CashCallback(eng::MenuItem*) {
    Buy(1);
}
void GameView::menu10CashCallback(eng::MenuItem*) {
    Buy(2);
}
void GameView::menu30CashCallback(eng::MenuItem*) {
    Buy(3);
}
void GameView::menu50CashCallback(eng::MenuItem*) {
    Buy(4);
}
