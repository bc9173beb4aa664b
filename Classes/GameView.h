#pragma once
// The lobby: the eight event buttons and their unlock rules, the side panel (shop, ranking,
// trophies), the account panel and its sync with the server, and the coin-shop panel that takes
// the lobby's place while open. Rebuilt from scratch on every visit; it loads the saved state.
//
// Build order and behaviour live in GameView.cpp; the account panel in GameViewAccount.cpp, the
// shop panel in GameViewShop.cpp, the server replies in GameViewSync.cpp.

#include <array>
#include <memory>
#include <string>

#include "GameViewLayout.h"
#include "TesaMessageBox.h"
#include "eng/EditBox.h"
#include "eng/HttpClient.h"
#include "eng/Label.h"
#include "eng/Layer.h"
#include "eng/Menu.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"

inline constexpr int LOBBY_MODE_LOBBY = 1;
inline constexpr int LOBBY_MODE_SHOP = 2;

class GameView : public eng::Layer, public eng::EditBoxDelegate {
  public:
    /// A new scene holding a new lobby; null when the lobby cannot be built.
    [[nodiscard]] static std::shared_ptr<eng::Scene> scene();
    /// A built lobby, or null when a picture it needs is missing.
    [[nodiscard]] static std::shared_ptr<GameView> create();

    GameView() = default;
    ~GameView() override;

    /// Builds the lobby (counts the visit, loads the saved state, may send the account request).
    /// Call once, on a lobby held by a shared_ptr.
    bool init();

    /// Every 0.2 s: the coin total, the connecting label's dots, the purchase check.
    void gametimetick(float dt);

    void menuSoccerCallback(eng::MenuItem* sender);
    void menuBaseballCallback(eng::MenuItem* sender);
    void menuBasketballCallback(eng::MenuItem* sender);
    void menuGolfCallback(eng::MenuItem* sender);
    void menuShootingCallback(eng::MenuItem* sender);
    void menuSoccer2Callback(eng::MenuItem* sender);
    void menuEmpty1Callback(eng::MenuItem* sender);
    void menuEmpty2Callback(eng::MenuItem* sender);
    void menuShopCallback(eng::MenuItem* sender);
    void menuBackCallback(eng::MenuItem* sender);
    /// The ranking (tag 1) and trophy (tag 2) buttons.
    void menuRankingCallback(eng::MenuItem* sender);
    void menu1CashCallback(eng::MenuItem* sender);
    void menu5CashCallback(eng::MenuItem* sender);
    void menu10CashCallback(eng::MenuItem* sender);
    void menu30CashCallback(eng::MenuItem* sender);
    void menu50CashCallback(eng::MenuItem* sender);
    void menuLoginCallback(eng::MenuItem* sender);

    /// The host's "notification": 1 asks for the exit box, anything else pauses.
    void doNotification(const std::string& object);

    /// The account request: type 1 the check at build ("POST1"), type 2 the login button.
    void onHttpSend(int type);
    void onHttpSendGameData();
    /// Type 1 uploads the coins and items, type 2 downloads them.
    void onHttpSendItemData(int type);
    /// Completion of the account request and of both item requests.
    void onHttpRequestCompleted(eng::HttpResponse& response);
    void onHttpGameDataRequestCompleted(eng::HttpResponse& response);

    void onTouchesEnded(const eng::TouchSet& touches) override;
    void onTouchesCancelled(const eng::TouchSet& touches) override;
    void onBackKey() override;
    void editBoxTextChanged(eng::EditBox* box, const std::string& text) override;

    // ---- state the tests and the runner read ----
    [[nodiscard]] int LobbyMode() const { return m_iLobbyMode; }
    [[nodiscard]] TesaMessageBox& ExitBox() const { return *m_ExitBox; }
    [[nodiscard]] TesaMessageBox& MessageBox() const { return *m_MessageBox; }
    [[nodiscard]] eng::Menu* LobbyMenu() const { return m_LobbyMenu; }
    [[nodiscard]] eng::Menu* ShopMenu() const { return m_ShopMenu; }
    [[nodiscard]] eng::MenuItemImage* EventButton(LobbyButton button) const {
        return m_EventButton[button];
    }
    [[nodiscard]] eng::MenuItemImage* LoginButton() const { return m_LoginButton; }
    [[nodiscard]] eng::Label* NicknameLabel() const { return m_NicknameLabel; }
    [[nodiscard]] eng::Label* PasswordLabel() const { return m_PasswordLabel; }
    [[nodiscard]] eng::Label* HintLabel() const { return m_HintLabel; }
    [[nodiscard]] eng::Label* ConnectingLabel() const { return m_ConnectingLabel; }
    [[nodiscard]] eng::Label* CoinsLabel() const { return m_CoinsLabel; }
    [[nodiscard]] eng::EditBox* NicknameEdit() const { return m_NicknameEdit; }
    [[nodiscard]] eng::EditBox* PasswordEdit() const { return m_PasswordEdit; }
    [[nodiscard]] eng::EditBox* StartRoundField() const { return m_StartRoundField.get(); }
    [[nodiscard]] eng::EditBox* StartPointField() const { return m_StartPointField.get(); }
    [[nodiscard]] eng::Sprite* SidePanel() const { return m_SidePanel; }
    [[nodiscard]] eng::Sprite* CoinBackground() const { return m_CoinBackground; }
    [[nodiscard]] const std::string& StoredNickname() const { return m_strStoredNickname; }
    [[nodiscard]] const std::string& NicknameBuffer() const { return m_strNickname; }
    [[nodiscard]] const std::string& Password() const { return m_strPassword; }

  private:
    // build steps (GameView.cpp and the panel files)
    bool CreateBackgrounds();
    void CreateBoxes();
    bool CreateEventButtons();
    bool CreateShopPanel();
    bool CreateAccountPanel();
    void LoadAccount();
    void CreateConnectingLabel();
    void CreateTestFields();
    void CreateCoinsLabel();
    void PreloadSounds();
    std::shared_ptr<eng::MenuItemImage> MakeButton(const char* normal, const char* selected,
                                                   const char* disabled,
                                                   void (GameView::*handler)(eng::MenuItem*));

    // behaviour shared by the panels
    void ApplyUnlockRules();
    void OpenEvent(int eventCode);
    void ShowMessage(const char* text);
    void OpenOverLobbyMenu(TesaMessageBox& box);
    /// The five coin-pack buttons' one way into the purchase flow (`pack` indexes kCoinPacks).
    void Buy(int pack);
    void AnimateConnectingLabel();
    void SetNicknameLabel(const std::string& nickname);
    /// Hides the inputs, the login button and the password label; the hint too when asked.
    void CollapseAccountPanel(bool hideHint);
    void LogIn(bool created);
    /// Shows the locked message of a locked button under `point`; false when there is none.
    bool TouchesLockedButton(eng::Vec2 point);

    std::shared_ptr<TesaMessageBox> m_ExitBox = TesaMessageBox::create();
    std::shared_ptr<TesaMessageBox> m_MessageBox = TesaMessageBox::create();
    eng::Menu* m_LobbyMenu = nullptr;
    eng::Menu* m_ShopMenu = nullptr;
    std::array<eng::MenuItemImage*, LOBBY_BUTTON_COUNT> m_EventButton{};
    eng::MenuItemImage* m_LoginButton = nullptr;
    eng::Label* m_NicknameLabel = nullptr;
    eng::Label* m_PasswordLabel = nullptr;
    eng::Label* m_HintLabel = nullptr;
    eng::EditBox* m_NicknameEdit = nullptr;
    eng::EditBox* m_PasswordEdit = nullptr;
    // Held here because they join the tree only for an access code.
    std::shared_ptr<eng::EditBox> m_StartRoundField;
    std::shared_ptr<eng::EditBox> m_StartPointField;
    eng::Label* m_ConnectingLabel = nullptr;
    eng::Label* m_CoinsLabel = nullptr;
    eng::Sprite* m_SidePanel = nullptr;
    eng::Sprite* m_CoinBackground = nullptr;
    eng::Sprite* m_Background = nullptr;
    std::string m_strStoredNickname;
    std::string m_strPassword;
    std::string m_strNickname;  // the nickname the account requests send; at most 10 characters
    int m_iLobbyMode = LOBBY_MODE_LOBBY;
};
