// Items in play: the row of owned item cards laid out at each game start, the tap that uses one,
// the use limits and the goal kick's five effects (the framework's default form of them).

#include "GameItem.h"
#include "eng/AudioEngine.h"
#include "framework/EventLayer.h"
#include "framework/HudText.h"
#include "shared/Globals.h"

namespace {

constexpr int kUsesPerRound = 3;  // stage mode: per round; ranking mode: per game
constexpr float kRowStartFraction = 0.63f;
constexpr float kCardSpacing = 80;  // points, times g_fMainScale
constexpr float kCardScale = 0.6f;  // times g_fMainScale
constexpr int kSecondsAdded = 5;
constexpr int kBallsAdded = 3;
constexpr float kEffectSeconds = 5;
constexpr int kBonusBallsAdded = 5;
constexpr float kClearAwayMetres = 100;  // to the right while item 5 runs, back when it ends
constexpr float kEffectMessageSeconds = 5;
constexpr float kBonusMessageSeconds = 1;
constexpr float kRefusalMessageSeconds = 2;

}  // namespace

// Cards are kept between games: a later start moves them, refreshes their counts and hides the
// kinds not offered or not owned. With six kinds and two shown, firstCell is 4, so the cards take
// cells 4 and 5, at 320 and 400 points times g_fMainScale right of the row's start.
void EventLayer::LayoutPlayItemCards() {
    auto shown = [this](int kind) {
        return OffersInPlay(m_Values, kind) && g_Itemcount[kind - 1] > 0;
    };
    int cards = 0;
    for (int kind = 1; kind <= kItemKindCount; ++kind) cards += shown(kind) ? 1 : 0;
    // The row fills from its right end.
    const int firstCell = kItemKindCount - cards;
    int placed = 0;
    for (int kind = 1; kind <= kItemKindCount; ++kind) {
        const auto slot = static_cast<std::size_t>(kind - 1);
        std::shared_ptr<GameItem>& card = m_PlayItemCard[slot];
        if (!shown(kind)) {
            if (card && card->GetItemSprite()) card->GetItemSprite()->setVisible(false);
            continue;
        }
        const eng::Vec2 at{kRowStartFraction * m_ScreenSize.width +
                               float(firstCell + placed) * kCardSpacing * g_fMainScale,
                           m_Values.hud.itemCardRow * m_ScreenSize.height};
        ++placed;
        if (!card) {
            card = GameItem::create(kind, at);
            // A card without a picture is dropped at once, because HitPlayItemCard and the lines
            // below use the picture unchecked. Its cell stays empty, as placed has already moved
            // on, and the next layout tries again.
            if (!card || !card->GetItemSprite()) {
                card.reset();
                continue;
            }
            eng::Sprite& picture = *card->GetItemSprite();
            addChild(card->GetItemSprite(), 1);
            card->Scale(kCardScale * g_fMainScale);
            if (auto label = eng::Label::create("", "Arial", 25)) {
                label->setColor(eng::kBlack);
                label->setPosition(picture.contentSize().width - 18,
                                   picture.contentSize().height - 18);
                m_PlayItemCountLabel[slot] = label.get();
                picture.addChild(label, 1);
            }
        }
        card->SetCount(g_Itemcount[slot]);
        card->SetPosition(at);
        card->GetItemSprite()->setVisible(true);
    }
}

// True means the tap landed on a card, even when UseItem then refuses it, so ItemTouchesEnded does
// not pass the tap on to the menu. A card used up in play stays visible with count 0 and lets taps
// through.
bool EventLayer::HitPlayItemCard(eng::Vec2 point) {
    for (std::size_t slot = 0; slot < m_PlayItemCard.size(); ++slot) {
        GameItem* card = m_PlayItemCard[slot].get();
        if (!card || !card->GetItemSprite()->isVisible() || card->GetCount() == 0) continue;
        if (!card->GetItemSprite()->boundingBox().contains(point)) continue;
        UseItem(int(slot));
        return true;
    }
    return false;
}

// Runs in the order check, apply, charge: a refused use costs neither an item nor one of the
// allowed uses. The count is not tested here, so callers must pass a slot that still has items, as
// HitPlayItemCard does.
void EventLayer::UseItem(int slot) {
    if (slot < 0 || slot >= kItemKindCount) return;
    GameItem* card = m_PlayItemCard[static_cast<std::size_t>(slot)].get();
    if (!card) return;
    eng::AudioEngine::shared().playEffect("Sounds/button.ogg");
    // m_iUseItem is the number of uses so far: 0, 1 and 2 pass, and a fourth try is refused.
    // InitGameValue and a won stage round set it back to 0.
    if (m_iUseItem >= kUsesPerRound) {
        const bool stage = m_iGameMode == MODE_STAGE;
        const char* korean = stage ? "사용 개수 초과 \n 라운드마다 3개씩 사용가능합니다."
                                   : "사용 개수 초과 \n 3개의 아이템만 사용할 수 있습니다.";
        const char* english = !stage && m_Values.rankingItemLimitText
                                  ? m_Values.rankingItemLimitText
                                  : "exceed limit of use \n Only 3 items each round";
        ShowItemMessage(IsKorean() ? korean : english, kRefusalMessageSeconds);
        return;
    }
    if (!ApplyItem(card->GetKind())) return;
    --g_Itemcount[slot];
    card->SetCount(g_Itemcount[slot]);
    ++m_iUseItem;
}

// Returns false when no effect was applied, which tells UseItem not to charge for the item.
bool EventLayer::ApplyItem(int kind) {
    switch (kind) {
        case ITEM_ADD_TIME:
            m_iTime += kSecondsAdded;
            return true;
        case ITEM_ADD_BALL:
            m_iBall += kBallsAdded;
            return true;
        case ITEM_PAUSE:
            if (m_pGoalBody) m_pGoalBody->SetLinearVelocity({0, 0});
            for (b2Body* figure : m_Defenders) {
                figure->SetAngularVelocity(0);
                figure->SetLinearVelocity({0, 0});
            }
            // Uses add up: with 2.5 seconds left a second pause gives 7.5, and the message shows
            // the whole part, 7.
            m_fPauseTime += kEffectSeconds;
            ShowItemMessage(HudText("PAUSE : %d", int(m_fPauseTime)), kEffectMessageSeconds);
            return true;
        case ITEM_BONUS_BALL:
            m_iBonusBall += kBonusBallsAdded;
            ShowItemMessage(HudText("Bouns Ball : %d", m_iBonusBall), kBonusMessageSeconds);
            return true;
        case ITEM_CLEAR:
            if (m_Defenders.empty()) {
                ShowItemMessage(IsKorean() ? "제거할 장애물이 없습니다." : "No obstacle",
                                kRefusalMessageSeconds);
                return false;
            }
            MoveFigures(kClearAwayMetres);
            m_fClearTime += kEffectSeconds;
            ShowItemMessage(HudText("Clear : %d", int(m_fClearTime)), kEffectMessageSeconds);
            return true;
        default:
            return false;
    }
}

// Shifts x, keeps y and turns the figures to angle 0. Box2D refuses SetTransform while the world
// is stepping, so this must not be called from a contact callback.
void EventLayer::MoveFigures(float metres) {
    for (b2Body* figure : m_Defenders) {
        const b2Vec2 p = figure->GetPosition();
        figure->SetTransform({p.x + metres, p.y}, 0);
    }
}

void EventLayer::CountDownItemEffects(float dt) {
    if (m_fPauseTime > 0) {
        m_fPauseTime -= dt;
        // Clamped to exactly 0 because RefreshMessageLabel shows the countdown whenever the value
        // is not 0, so a negative rest would count as a running pause.
        if (m_fPauseTime < 0) m_fPauseTime = 0;
    }
    // Without this exit, calls made with no clear effect running would move the figures left.
    if (m_fClearTime <= 0) return;
    m_fClearTime -= dt;
    // Landing on exactly 0 must bring the figures back too, or they stay away.
    if (m_fClearTime > 0) return;
    m_fClearTime = 0;
    MoveFigures(-kClearAwayMetres);
}

// A new message replaces the running one and its time. RefreshMessageLabel counts the time down
// during play and then hides the label; while a pause or clear effect runs, it also overwrites the
// text with that countdown.
void EventLayer::ShowItemMessage(const std::string& text, float seconds) {
    m_fMsgTime = seconds;
    if (!m_MsgLabel) return;
    m_MsgLabel->setString(text);
    m_MsgLabel->setColor({255, 0, 0});
    m_MsgLabel->setVisible(true);
}
