// The paid continue after a lost stage game: the offer, the answer, paying and resuming at the
// failed round, the coin-shop detour when the coins are short, and the reply handler of the
// event's server requests.

#include "GameItem.h"
#include "eng/AudioEngine.h"
#include "eng/Log.h"
#include "eng/Settings.h"
#include "framework/CoinShopTexts.h"
#include "framework/EventLayer.h"
#include "framework/GameOverRules.h"
#include "framework/HudText.h"
#include "shared/Globals.h"
#include "shared/SavedState.h"
#include "shared/ServerRequest.h"
#include "shared/SettingsKeys.h"

namespace {

constexpr float kFailedPurchaseFadeSeconds = 0.1f;
constexpr int kLastRound = 15;
constexpr float kPurchaseCheckSeconds = 0.2f;

}  // namespace

void EventLayer::CreateContinueCard() {
    if (m_ContinueCard) return;
    auto card = GameItem::create(ITEM_INDEX_CONTINUE_CARD,
                                 {m_ScreenSize.width / 2, m_ScreenSize.height / 2});
    if (!card) return;
    if (card->GetBoxSprite()) addChild(card->GetBoxSprite(), 10);
    if (card->GetItemSprite()) {
        card->GetItemSprite()->setVisible(false);
        addChild(card->GetItemSprite(), 1);
    }
    m_ContinueCard = std::move(card);
}

void EventLayer::OfferContinue() {
    GameItem* card = m_ContinueCard.get();
    if (!card || m_iRound > kLastRound || card->GetKind() != ITEM_KIND_CONTINUE_CARD ||
        card->GetBoxState() != ITEMBOX_IDLE)
        return;
    card->BoxSetString(
        HudText(IsKorean() ? "MyCoins : %d \n\n %d 코인을 사용해서 \n 계속 하시겠습니까? "
                           : "MyCoins : %d \n\n Would you like to continue \n using %d coins? ",
                g_iGameMoney, ContinuePrice(m_iRound))
            .c_str());
    if (m_Menu) m_Menu->setVisible(false);
    card->BoxOpen(m_Menu);
    card->SetBoxState(ITEMBOX_OPEN);
}

void EventLayer::ShowContinueItem() {
    GameItem* card = m_ContinueCard.get();
    if (!card || card->GetKind() != ITEM_KIND_CONTINUE_CARD) return;
    if (card->GetBoxState() == ITEMBOX_NO) {
        card->SetBoxState(ITEMBOX_IDLE);
        return;
    }
    if (card->GetBoxState() != ITEMBOX_YES) return;
    card->SetBoxState(ITEMBOX_IDLE);
    m_bContinue = true;
    if (g_iGameMoney >= ContinuePrice(m_iRound)) {
        BuyContinue();
        return;
    }
    OpenNotice(*m_CoinShopBox, TextFor(kContinueShortOfCoinsText, IsKorean()));
}

void EventLayer::BuyContinue() {
    const int price = ContinuePrice(m_iRound);
    m_iContinueRound = m_iRound;
    g_iGameMoney -= price;
    m_iContinuePoint = m_iPoint;
    if (g_bInternetOn && g_bLogIn) {
        const wire::ServerRequest request = wire::ContinueRequest(
            eng::Settings::shared().getString(KEY_NICKNAME), LoadPassword(), price, g_iGameMoney,
            wire::SentItems(g_Itemcount, wire::kSentItemCount));
        SendEventRequest(request.path, request.tag, request.body);
    }
    SaveItemCounts();
    // Only a fade still running is to end silently; a continue bought after a coin purchase
    // has none left, and a flag kept set would swallow the next game's result panel.
    if (m_iGameoverFades == 0) m_bContinue = false;
    eng::AudioEngine::shared().playEffect("Sounds/button.ogg");
    StartFromMenu(MODE_STAGE);
}

void EventLayer::PurchaseFollowUp(float dt) {
    // The check gives a pending purchase 26 calls; at the lobby's 0.2 s that is the store's
    // 5 s, while once a frame it would drop the pack index before the store could answer.
    m_fPurchaseCheckTime += dt;
    if (m_fPurchaseCheckTime >= kPurchaseCheckSeconds) {
        m_fPurchaseCheckTime = 0;
        m_CoinShopBox->PurchaseCheck();
    }
    switch (m_CoinShopBox->GetPurchaseOutcome()) {
        case PURCHASE_COINS_ARRIVED: {
            GameItem* card = m_ContinueCard.get();
            if (!card || m_iRound > kLastRound || card->GetKind() != ITEM_KIND_CONTINUE_CARD ||
                card->GetBoxState() != ITEMBOX_IDLE)
                return;
            OfferContinue();
            m_CoinShopBox->SetPurchaseOutcome(PURCHASE_NONE);
            return;
        }
        case PURCHASE_STORE_ERROR:
            if (m_bPlaying) return;
            // With no fade pending, a flag left from the declined continue would hide the panel.
            if (m_iGameoverFades == 0) m_bContinue = false;
            StartGameoverFade(kFailedPurchaseFadeSeconds);
            m_CoinShopBox->SetPurchaseOutcome(PURCHASE_NONE);
            return;
        default:
            return;
    }
}

void EventLayer::onHttpRequestCompleted(eng::HttpResponse& response) {
    const std::string tag = response.request ? response.request->tag : std::string();
    if (!tag.empty()) eng::log("%s completed", tag.c_str());
    if (tag == "ItemContinue" && m_Menu) m_Menu->setVisible(false);
    if (tag == "Gameover" && m_Menu && !(m_ContinueCard && m_ContinueCard->BoxIsOpen()))
        m_Menu->setVisible(true);
    if (response.succeeded) return;
    OpenNotice(*m_NoticeBox, "NetWork error");
    eng::log("response failed");
    eng::log("error buffer: %s", response.error.c_str());
}
