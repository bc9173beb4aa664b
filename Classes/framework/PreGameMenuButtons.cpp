// The pre-game menu's buttons and card selection: starting a stage or ranking game, the
// how-to box, closing the result panel, buying an item, leaving for the lobby, and the upload
// of coins and item counts that goes with every start and every leave.

#include "GameItem.h"
#include "eng/AudioEngine.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Settings.h"
#include "framework/CoinShopTexts.h"
#include "framework/EventLayer.h"
#include "framework/HudText.h"
#include "framework/LobbyReturn.h"
#include "shared/GameConfig.h"
#include "shared/Globals.h"
#include "shared/SavedState.h"
#include "shared/ServerRequest.h"
#include "shared/SettingsKeys.h"
#include "shared/WeakCallback.h"

namespace {

constexpr const char* kButtonSound = "Sounds/button.ogg";
// These must match the tags in kMenuButtons and, for 4, the one given to the result panel's OK
// button.
constexpr int kTagStage = 1;
constexpr int kTagRanking = 2;
constexpr int kTagHowTo = 3;
constexpr int kTagResultOk = 4;
constexpr int kBuyStateShortOfCoins = 1;
// Slot 4 is kind 5; a higher slot gets the same notice as no selection.
constexpr int kLastBuyableSlot = 4;
// The touch conversion assumes backgrounds drawn 1280 pixels wide.
constexpr float kHalfDesignWidth = 640;

}  // namespace

void EventLayer::menuStartCallback(eng::MenuItem* sender) {
    eng::AudioEngine::shared().playEffect(kButtonSound);
    switch (sender ? sender->tag() : 0) {
        case kTagStage:
            StartFromMenu(MODE_STAGE);
            return;
        case kTagRanking: {
            const int index = m_Values.eventCode - 1;
            // Strictly greater, since the record holds the round reached: with an unlock round of
            // 5 a stored 5 is still locked, and 6, meaning five rounds cleared, opens ranking.
            const bool open = index >= 0 && index < kRecordSlotCount &&
                              g_GameRound[index] > m_Values.rankingUnlockRound;
            if (open) {
                StartFromMenu(MODE_RANKING);
            } else {
                OpenNotice(*m_NoticeBox, TextFor(m_Values.rankingLockText, IsKorean()));
            }
            return;
        }
        case kTagHowTo:
            OpenNotice(*m_HowToBox, nullptr);
            return;
        case kTagResultOk:
            if (m_ResultPanel) m_ResultPanel->setVisible(false);
            if (m_MenuBack) m_MenuBack->setVisible(true);
            return;
        default:
            return;
    }
}

// menuBuyCallback changes just the values in memory; the upload and save here and in
// menuBackCallback carry them further.
void EventLayer::StartFromMenu(int mode) {
    StartGame(mode);
    onHttpSendItemData();
    SaveItemsAndCoins();
}

void EventLayer::OpenNotice(TesaMessageBox& box, const char* text) {
    if (text) box.SetText(text);
    // A box opened during play has no menu to give back.
    if (m_Menu && m_Menu->isVisible()) {
        box.TesaBoxOpen(m_Menu);
        // Keeps the buttons under the box from taking taps.
        m_Menu->setEnabled(false);
    } else {
        box.TesaBoxOpen(nullptr);
    }
}

// Needs a card selected by SelectMenuItem. Having exactly the price is enough: 500 coins buy an
// item priced 500 and leave 0.
void EventLayer::menuBuyCallback(eng::MenuItem* /*sender*/) {
    eng::AudioEngine::shared().playEffect(kButtonSound);
    const bool selected = m_iSelectItem >= 0 && m_iSelectItem <= kLastBuyableSlot;
    GameItem* card =
        selected ? m_MenuItemCard[static_cast<std::size_t>(m_iSelectItem)].get() : nullptr;
    if (!card) {
        OpenNotice(*m_NoticeBox, IsKorean() ? "아이템을 선택하세요." : "Select item");
        return;
    }
    if (g_iGameMoney >= card->GetPrice()) {
        g_iGameMoney -= card->GetPrice();
        // The count lives twice: the menu shows the card's, while the next play row is laid out
        // from g_Itemcount, so both have to change together.
        card->SetCount();
        ++g_Itemcount[m_iSelectItem];
        return;
    }
    // The checks at the top of gameMsgtick react to states 2, 3 and 4, so 1 passes them until
    // another value replaces it.
    g_iBuyState = kBuyStateShortOfCoins;
    OpenNotice(*m_CoinShopBox, TextFor(kItemShortOfCoinsText, IsKorean()));
}

// Also called by gameMsgtick with a null sender, so the sender must stay unused. The upload and
// save come before the scene change, and they have been done even if no lobby can be built and the
// player stays here.
void EventLayer::menuBackCallback(eng::MenuItem* /*sender*/) {
    eng::AudioEngine::shared().playEffect(kButtonSound);
    onHttpSendItemData();
    SaveItemsAndCoins();
    auto lobby = MakeLobbyScene(m_Values.eventCode);
    if (!lobby) {
        eng::log("no scene to return to");
        return;
    }
    eng::Director::shared().replaceScene(std::move(lobby), eng::TransitionKind::RadialWipe, 0.5);
}

void EventLayer::onHttpSendItemData() {
    const std::string nickname = eng::Settings::shared().getString(KEY_NICKNAME);
    const wire::ServerRequest request = wire::ItemUploadRequest(
        nickname, g_iGameMoney, wire::SentItems(g_Itemcount, wire::kSentItemCount));
    SendEventRequest(request.path, request.tag, request.body);
}

void EventLayer::SendEventRequest(const std::string& path, const std::string& tag,
                                  const std::string& body) {
    // The shared_from_this below needs a layer already owned by a shared_ptr, so this cannot be
    // called from its constructor.
    auto request = std::make_shared<eng::HttpRequest>();
    request->url = gameConfig().serverBaseUrl + path;
    request->tag = tag;
    request->setBody(body);
    // The reply may come after the scene was left; the request keeps the layer alive till then.
    request->target = shared_from_this();
    request->onComplete = WeakCallback(*this, &EventLayer::onHttpRequestCompleted);
    eng::HttpClient::shared().send(request);
}

std::string EventLayer::CardText(const GameItem& card) const {
    const int kind = card.GetKind();
    if (kind < 1 || kind > kItemKindCount) return card.GetDescription();
    const EventText& text = m_Values.menuCardTexts[static_cast<std::size_t>(kind - 1)];
    // Needs both languages; a half-filled entry falls back to the card's own description rather
    // than handing out a null text.
    if (!text.english || !text.korean) return card.GetDescription();
    return TextFor(text, IsKorean());
}

// Tests the tap in the panel's own pixels, where the cards were placed. A miss returns false and
// leaves the earlier selection standing, so a tap beside the cards does not clear it.
bool EventLayer::SelectMenuItem(eng::Vec2 point) {
    if (!m_MenuBack || !m_MenuBack->isVisible()) return false;
    const eng::Size backdrop = m_Background ? m_Background->contentSize() : eng::Size{1280, 720};
    const float W = m_MenuBack->contentSize().width;
    // Undoes the panel's stretch, then shifts x to the panel's left edge. On a 2560 x 1440 screen
    // with a 1280 x 720 background and a panel 800 wide, a tap at (1280, 720) becomes x 640 - 240
    // = 400, the panel's middle, and y 360. There is no shift in y, which fits a panel as tall as
    // the background.
    const eng::Vec2 pixel{
        point.x * (backdrop.width / m_ScreenSize.width) - (kHalfDesignWidth - W / 2),
        point.y * (backdrop.height / m_ScreenSize.height)};
    for (std::size_t slot = 0; slot < m_MenuItemCard.size(); ++slot) {
        GameItem* card = m_MenuItemCard[slot].get();
        if (!card || !card->GetItemSprite() || !card->GetItemSprite()->isVisible()) continue;
        if (card->GetKind() == ITEM_CONTINUE || MenuCardLocked(m_Values, card->GetKind())) continue;
        const eng::Sprite& picture = *card->GetItemSprite();
        if (!picture.boundingBox().contains(pixel)) continue;
        if (m_SelectFrame) {
            m_SelectFrame->setPosition(picture.position());
            m_SelectFrame->setVisible(true);
        }
        if (m_ItemDescBox) m_ItemDescBox->setVisible(true);
        if (m_ItemDescLabel) {
            m_ItemDescLabel->setString(HudText(IsKorean() ? "%s\n  가격 : %d" : "%s\n  Price : %d",
                                               CardText(*card).c_str(), card->GetPrice()));
            m_ItemDescLabel->setVisible(true);
        }
        m_iSelectItem = int(slot);
        return true;
    }
    return false;
}

void EventLayer::ItemTouchesEnded(eng::Vec2 point) {
    // While a box is open, the cards behind it must not react.
    if (AnyBoxOpen() || (m_ContinueCard && m_ContinueCard->BoxIsOpen())) return;
    if (!HitPlayItemCard(point)) SelectMenuItem(point);
}
