// The per-frame message step: hand-overs to the lobby, the centre message with the item
// countdowns, the menu counters, the coin label and the result panel's coin count-up.

#include "GameItem.h"
#include "eng/Label.h"
#include "framework/EventLayer.h"
#include "framework/HudText.h"
#include "shared/Globals.h"

namespace {

constexpr int kBuyStateGoToShop = 2;
constexpr int kBuyStateDeclined = 3;
constexpr int kBuyStateToLobby = 4;
constexpr int kResultCoinsTag = 3;

// Bigger wins count up faster so the panel never takes long.
struct CountUpStep {
    int upTo;
    float step;
};
constexpr CountUpStep kCountUpSteps[] = {{100, 0.5f}, {300, 1}, {500, 2}};
constexpr float kCountUpTopStep = 5;

float CountUpStepFor(int coins) {
    for (const CountUpStep& band : kCountUpSteps)
        if (coins <= band.upTo) return band.step;
    return kCountUpTopStep;
}

}  // namespace

void EventLayer::gameMsgtick(float dt) {
    if (g_iBuyState == kBuyStateGoToShop) {
        unschedule("gameMsgtick");
        menuBackCallback(nullptr);
        return;
    }
    if (g_iBuyState == kBuyStateDeclined) {
        g_iBuyState = 0;
        m_bContinue = false;
    }
    if (g_iBuyState == kBuyStateToLobby) {
        unschedule("gameMsgtick");
        menuBackCallback(nullptr);
        g_iBuyState = 0;
        return;
    }
    RefreshMessageLabel(dt);
    const bool inMenu = m_MenuBack && m_MenuBack->isVisible();
    // The menu's counts are hidden in play; its first frame back shows them again.
    for (std::size_t slot = 0; inMenu && slot < m_MenuItemCountLabel.size(); ++slot) {
        if (m_MenuItemCard[slot])
            SetHudText(m_MenuItemCountLabel[slot], "%d", m_MenuItemCard[slot]->GetCount());
    }
    SetHudText(m_CoinLabel, "     %d  ", inMenu ? g_iGameMoney : m_iEarnCoin);
    CountUpResultCoins();
    PurchaseFollowUp(dt);
}

void EventLayer::RefreshMessageLabel(float dt) {
    if (!m_MsgLabel) return;
    if (m_fMsgTime > 0 && m_bPlaying) {
        m_fMsgTime -= dt;
        if (m_fPauseTime != 0) SetHudText(m_MsgLabel, "PAUSE : %d", int(m_fPauseTime));
        if (m_fClearTime != 0) {
            const char* clear = m_Values.clearCountdownText;
            SetHudText(m_MsgLabel, clear ? clear : "Clear : %d", int(m_fClearTime));
        }
    } else if (m_MsgLabel->isVisible()) {
        m_MsgLabel->setString("");
        m_MsgLabel->setVisible(false);
    }
}

void EventLayer::CountUpResultCoins() {
    if (!m_ResultPanel || !m_ResultPanel->isVisible()) return;
    auto* label = dynamic_cast<eng::Label*>(m_ResultPanel->getChildByTag(kResultCoinsTag));
    if (m_fShownCoin < float(m_iEarnCoin)) {
        m_fShownCoin += CountUpStepFor(m_iEarnCoin);
        SetHudText(label, "COINS : %d", int(m_fShownCoin));
    } else {
        SetHudText(label, "COINS : %d", m_iEarnCoin);
    }
}
