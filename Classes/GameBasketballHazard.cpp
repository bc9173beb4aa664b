// Things thrown from the stands: a warning mark blinks where the throw will come from, then a
// water bottle, a can or the chicken flies flat across the court and may knock balls aside.

#include "GameBasketball.h"
#include "eng/Actions.h"
#include "eng/AudioEngine.h"
#include "eng/Texture.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace {

constexpr float kMarkHeight = 0.95f;  // fraction of h
constexpr float kStandsEdge = 0.9f;   // where thrown things appear, fraction of h

}  // namespace

void GameBasketball::EventSecondStep() {
    if (!m_bPlaying) return;
    const bool throwNow = EventRandom() > 1.0f - Values().hazardChance;
    if (!throwNow || m_iHazardState != 0 || !m_WarningSprite) return;
    m_iHazardState = 1;
    const float w = m_ScreenSize.width;
    m_WarningSprite->setPosition(EventRandom() * 0.8f * w + 0.1f * w,
                                 kMarkHeight * m_ScreenSize.height);
    m_WarningSprite->setVisible(true);
    m_WarningSprite->runAction(eng::Sequence::create({
        eng::FadeIn::create(0.5),
        eng::FadeOut::create(0.5),
        eng::FadeIn::create(0.5),
        eng::FadeOut::create(0.5),
        eng::CallFunc::create([this](eng::Node* node) { callBackwaterbottle(node); }),
    }));
    eng::AudioEngine::shared().playEffect("Sounds/shout.ogg");
}

void GameBasketball::callBackwaterbottle(eng::Node* /*node*/) {
    // A round end in between has cleared the court; nothing is thrown into the next round.
    if (m_iHazardState != 1 || !m_WarningSprite) return;
    const float x = m_WarningSprite->position().x;
    const float r = EventRandom() * 2 - 1;
    const float s = r >= 0 ? 0 : EventRandom() * 2 - 1;
    const HazardPick pick = PickHazard(r, s);
    auto texture = eng::TextureCache::shared().load(pick.picture);
    // The bottle appears at the stands' edge; a can or the chicken a picture's height below.
    const float drop = pick.bottle || !texture ? 0 : float(texture->height()) * g_fMainScale;
    const float y = kStandsEdge * m_ScreenSize.height - drop;
    const int kind = pick.bottle ? KIND_WATER_BOTTLE : KIND_CAN_OR_CHICKEN;
    b2Body* hazard = addNewSpriteAtPosition({x, y}, texture, kind, 10.0f, 0.5f, 0.2f, false);
    if (!hazard) {
        // Without its picture nothing was thrown; later throws may still come.
        m_iHazardState = 0;
        return;
    }
    const HazardThrow t = HazardThrowFor(x, m_ScreenSize.width);
    hazard->SetLinearVelocity(g_fMainScale * t.velocity);
    hazard->SetAngularVelocity(t.spin);
}
