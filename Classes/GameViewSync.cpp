// The lobby's server traffic: the account request, the item download and upload, the game data,
// and what each reply does to the account panel, the globals and the saved state. The server is
// the authority: a value present in a reply replaces the local one.

#include "GameView.h"
#include "eng/Log.h"
#include "eng/Settings.h"
#include "shared/GameRequest.h"
#include "shared/Globals.h"
#include "shared/SavedState.h"
#include "shared/ServerReply.h"
#include "shared/ServerRequest.h"
#include "shared/SettingsKeys.h"
#include "shared/WeakCallback.h"

namespace {

constexpr const char* kTagCheck = "POST1";
constexpr const char* kTagLogin = "LOGIN";
constexpr const char* kFreeCoins = "Get 10000 free coins \n and save items \n after set nickname";
constexpr const char* kFreeCoinsKr = "닉네임 설정시 \n 10000코인 무료증정 및 \n 아이템 저장가능";

void ApplyItemsAndCoins(const wire::AccountReply& reply) {
    if (reply.gameMoney) g_iGameMoney = *reply.gameMoney;
    for (std::size_t k = 0; k < reply.items.size(); ++k)
        if (reply.items[k]) g_Itemcount[k] = *reply.items[k];
    if (!reply.itemEmpty) return;
    for (int k = 0; k < kItemKindCount; ++k) g_Itemcount[k] = 0;
    SaveItemCounts();
}

void ApplyRecords(const wire::GameDataReply& reply) {
    auto& settings = eng::Settings::shared();
    // The reply's records land together or not at all.
    eng::Settings::Batch records;
    for (int n = 0; n < kRecordSlotCount; ++n) {
        const auto slot = static_cast<std::size_t>(n);
        if (reply.point[slot]) {
            g_GamePoint[n] = *reply.point[slot];
            records.setInt(kGamePointKeys[n], g_GamePoint[n]);
        }
        if (reply.round[slot]) {
            g_GameRound[n] = *reply.round[slot];
            records.setInt(kGameRoundKeys[n], g_GameRound[n]);
        }
    }
    if (!records.empty()) settings.commit(records);
    for (int n = 0; n < kRecordSlotCount; ++n) {
        g_GamePoint[n] = settings.getInt(kGamePointKeys[n]);
        g_GameRound[n] = settings.getInt(kGameRoundKeys[n]);
    }
}

}  // namespace

void GameView::onHttpSend(int type) {
    const bool login = type == 2;
    SendGameRequest(wire::AccountRequest(login, m_strNickname, m_strPassword, g_iGameMoney),
                    shared_from_this(), WeakCallback(*this, &GameView::onHttpRequestCompleted));
    m_LobbyMenu->setEnabled(false);
    // The player sees that something is under way until the reply re-enables the menu.
    m_ConnectingLabel->setVisible(true);
}

void GameView::onHttpSendGameData() {
    m_strStoredNickname = eng::Settings::shared().getString(KEY_NICKNAME);
    SendGameRequest(wire::GameDataRequest(m_strStoredNickname), shared_from_this(),
                    WeakCallback(*this, &GameView::onHttpGameDataRequestCompleted));
}

void GameView::onHttpSendItemData(int type) {
    const std::string nickname = eng::Settings::shared().getString(KEY_NICKNAME);
    const wire::ServerRequest request =
        type == 1 ? wire::ItemUploadRequest(nickname, g_iGameMoney,
                                            wire::SentItems(g_Itemcount, wire::kSentItemCount))
                  : wire::ItemDownloadRequest(nickname);
    SendGameRequest(request, shared_from_this(),
                    WeakCallback(*this, &GameView::onHttpRequestCompleted));
}

void GameView::onHttpRequestCompleted(eng::HttpResponse& response) {
    const std::string tag = response.request ? response.request->tag : std::string();
    eng::log("%s completed", tag.c_str());
    if (tag == kTagLogin || tag == kTagCheck) {
        m_LobbyMenu->setEnabled(true);
        m_ConnectingLabel->setVisible(false);
    }
    if (tag == kTagCheck && m_strStoredNickname.empty() && g_iGameViewAccess == 1)
        ShowMessage(IsKorean() ? kFreeCoinsKr : kFreeCoins);
    if (!response.succeeded) {
        if (tag == kTagCheck) {
            m_MessageBox->SetText("NetWork error");
            if (m_ShopMenu->isVisible() && !m_LobbyMenu->isVisible() && isRunning()) {
                // Disabled rather than hidden, so closing the box gives the shop its buttons back.
                m_MessageBox->TesaBoxOpen(m_ShopMenu);
                m_ShopMenu->setEnabled(false);
            } else {
                OpenOverLobbyMenu(*m_MessageBox);
            }
        }
        g_bInternetOn = false;
        if (!m_strNickname.empty()) {
            SetNicknameLabel(m_strNickname);
            CollapseAccountPanel(false);
        }
        return;
    }
    g_bInternetOn = true;
    const wire::AccountReply reply = wire::ParseAccountReply(wire::ReplyText(response.data));
    // Taken before the code's actions: a new nickname's upload must carry the balance the server
    // just credited, or it would store the old one over the free coins.
    ApplyItemsAndCoins(reply);
    switch (reply.code) {
        case wire::LoginCode::WrongPassword:
            ShowMessage("Incorrect password");
            m_strPassword.clear();
            m_PasswordEdit->setText("");
            break;
        case wire::LoginCode::LoggedIn:
            LogIn(false);
            break;
        case wire::LoginCode::Created:
            ShowMessage("Log In Succeed");
            LogIn(true);
            break;
        case wire::LoginCode::CreateFailed:
            ShowMessage("Fail to create nickname");
            m_strNickname.clear();
            m_strPassword.clear();
            m_NicknameEdit->setText("");
            m_PasswordEdit->setText("");
            eng::Settings::shared().setString(KEY_NICKNAME, "");
            SavePassword("");
            break;
        case wire::LoginCode::None:
            break;
    }
}

void GameView::LogIn(bool created) {
    eng::Settings::shared().setString(KEY_NICKNAME, m_strNickname);
    SavePassword(m_strPassword);
    m_NicknameEdit->setText(m_strNickname);
    m_PasswordEdit->setText(m_strPassword);
    SetNicknameLabel(m_strNickname);
    CollapseAccountPanel(true);
    g_bLogIn = true;
    if (created) {
        // The device's items become the new account's.
        onHttpSendItemData(1);
    } else {
        onHttpSendItemData(2);
        onHttpSendGameData();
    }
}

void GameView::onHttpGameDataRequestCompleted(eng::HttpResponse& response) {
    eng::log("%s completed", response.request ? response.request->tag.c_str() : "");
    // A failed request reads as an empty reply, which sets no record.
    const std::string_view text =
        response.succeeded ? wire::ReplyText(response.data) : std::string_view{};
    ApplyRecords(wire::ParseGameDataReply(text));
    ApplyUnlockRules();
}
