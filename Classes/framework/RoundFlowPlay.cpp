// The framework's part of the per-frame play step: item timers, HUD texts, the item box that
// drops coins and the big ball-count digit. The event's own play runs in the middle of it.

#include <string>
#include <vector>

#include "GameItem.h"
#include "eng/Actions.h"
#include "eng/AudioEngine.h"
#include "eng/Log.h"
#include "framework/EventLayer.h"
#include "framework/EventRandom.h"
#include "framework/HudText.h"
#include "shared/Globals.h"

namespace {

constexpr float kCoinMessageSeconds = 2.0f;

std::shared_ptr<eng::Action> Frames(const std::vector<std::string>& files, double delay) {
    auto animation = eng::Animation::create(files, delay);
    if (!animation) return nullptr;
    return eng::Animate::create(std::move(animation));
}

}  // namespace

void EventLayer::gameplaytick(float dt) {
    if (m_bPlaying && IsPlayReady()) {
        if (m_bTouchBall) m_fTouchTime += dt;
        CountDownItemEffects(dt);
        for (std::size_t slot = 0; slot < m_PlayItemCard.size(); ++slot) {
            if (m_PlayItemCard[slot])
                SetHudText(m_PlayItemCountLabel[slot], "%d", m_PlayItemCard[slot]->GetCount());
        }
        if (m_Values.hazards.chance > 0) RemoveSpentHazard();
        EventPlayStep(dt);
        // An event's own play may end the game (a can knock-down box falling): what is left of
        // the step belongs to a running round, and would bring the item box back on the result.
        if (!m_bPlaying) return;
        if (m_iGameMode == MODE_STAGE && m_Values.hud.scoreShowsBalls) {
            SetHudText(m_ScoreLabel, "Round : %d  Point : %d / %d   Ball : %d", m_iRound, m_iPoint,
                       RoundTarget(m_iRound), m_iBall);
        } else if (m_iGameMode == MODE_STAGE && m_Values.roundTable) {
            SetHudText(m_ScoreLabel, "Round : %d  Point : %d / %d", m_iRound, m_iPoint,
                       RoundTarget(m_iRound));
        } else if (m_iGameMode == MODE_STAGE) {
            // Rounds won by another rule than points (the cans) have no target to show.
            SetHudText(m_ScoreLabel, "Round : %d  Point : %d ", m_iRound, m_iPoint);
        } else {
            SetHudText(m_ScoreLabel, "Point : %d", m_iPoint);
        }
        ShowItemboxWhenDue();
        CollectItembox();
        ShowBallDigit();
        return;
    }
    if (!m_bPlaying && m_iGameMode == MODE_STAGE) ShowContinueItem();
}

void EventLayer::ShowItemboxWhenDue() {
    if (m_iTime != m_iItemboxTime || m_bItembox || !m_Itembox) return;
    eng::log("ItemboxShow");
    m_bItembox = true;
    m_iItemboxTime = -1;
    const ItemboxArea& area = m_Values.itemboxArea;
    const float w = m_ScreenSize.width;
    const float h = m_ScreenSize.height;
    const float x = EventRandom() * area.xRange * w + area.xOffset * w;
    const float y = EventRandom() * area.yRange * h + area.yOffset * h;
    m_Itembox->setPosition(x, y);
    m_Itembox->setVisible(true);
    const float s = g_fMainScale;
    m_Itembox->runAction(eng::Sequence::create({
        eng::ScaleTo::create(1, 0.8f * s),
        eng::ScaleTo::create(1, s),
        eng::ScaleTo::create(1, 0.8f * s),
        eng::ScaleTo::create(1, s),
        eng::ScaleTo::create(1, 0.5f * s),
        eng::CallFunc::create([this](eng::Node* node) { callBackItembox(node); }),
    }));
}

void EventLayer::CollectItembox() {
    if (!m_Itembox || !m_Itembox->isVisible()) return;
    const eng::Rect box = m_Itembox->boundingBox();
    for (const auto& [body, ball] : m_BallMap) {
        eng::Sprite* sprite = SpriteOf(body);
        if (!m_bItembox || !sprite || !box.contains(sprite->position())) continue;
        // Only the first ball takes it; the flag keeps a second one in this frame out.
        m_bItembox = false;
        m_Itembox->stopAllActions();
        m_Itembox->runAction(eng::Sequence::create({
            Frames({"Item/Tbox1.png", "Item/Tbox2.png", "Item/Tbox3.png", "Item/Tbox4.png",
                    "Item/Tbox5.png"},
                   0.1),
            eng::DelayTime::create(0.5),
            Frames({"Item/Tbox5.png", "Item/Tbox4.png", "Item/Tbox3.png", "Item/Tbox2.png",
                    "Item/Tbox1.png"},
                   0.01),
            eng::CallFunc::create([this](eng::Node* node) { callBackItembox(node); }),
        }));
        eng::AudioEngine::shared().playEffect("Sounds/coin+01.ogg");
        const int coins =
            int(EventRandom() * float(m_Values.itemboxCoinsPerRound) * float(m_iRound)) +
            m_Values.itemboxCoinsBase;
        m_iEarnCoin += coins;
        if (m_MsgLabel) {
            m_MsgLabel->setString(HudText("+ %d coins", coins));
            m_MsgLabel->setVisible(true);
        }
        m_fMsgTime = kCoinMessageSeconds;
    }
}

void EventLayer::ShowBallDigit() {
    if (m_iBall < 1 || m_iBall > 9 || m_iBall == m_iShownBall) return;
    m_iShownBall = m_iBall;
    eng::Sprite* digit = m_NumberSprite[static_cast<std::size_t>(m_iBall)];
    if (!digit) return;
    digit->setVisible(true);
    digit->runAction(eng::Sequence::create({
        eng::ScaleTo::create(0.5, 2.5f * g_fMainScale),
        eng::ScaleTo::create(0.3, g_fMainScale),
        eng::CallFunc::create([this](eng::Node* node) { callBackNumber(node); }),
    }));
}

void EventLayer::callBackNumber(eng::Node* /*node*/) {
    for (eng::Sprite* digit : m_NumberSprite) {
        if (!digit) continue;
        digit->setVisible(false);
        digit->setScale(g_fMainScale);
    }
}

void EventLayer::PlayGoalBanner() {
    if (!m_GoalSprite) return;
    m_GoalSprite->stopAllActions();
    m_GoalSprite->setScale(g_fMainScale);
    // The previous banner faded out; this one starts fully shown.
    m_GoalSprite->setOpacity(255);
    m_GoalSprite->setVisible(true);
    m_GoalSprite->runAction(eng::Sequence::create({
        eng::Spawn::create(
            {eng::ScaleTo::create(0.5, 0.5f * g_fMainScale), eng::FadeOut::create(0.5)}),
        eng::CallFunc::create([this](eng::Node* node) { callBackGoal(node); }),
    }));
}

void EventLayer::callBackGoal(eng::Node* /*node*/) {
    if (!m_GoalSprite) return;
    m_GoalSprite->setVisible(false);
    m_GoalSprite->setScale(g_fMainScale);
}

void EventLayer::callBackItembox(eng::Node* /*node*/) {
    if (!m_Itembox) return;
    m_Itembox->setVisible(false);
    m_Itembox->setScale(g_fMainScale);
}
