// Objects thrown from the stands: a warning mark blinks where the throw will come from, then a
// water bottle, a can or the chicken falls onto the pitch and deflects the balls.

#include <algorithm>

#include "GameScene.h"
#include "eng/Actions.h"
#include "eng/AudioEngine.h"
#include "eng/Texture.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace {

constexpr float kMarkHeight = 0.95f;  // fraction of h
constexpr float kStandsEdge = 0.9f;   // the top edge of the pitch, fraction of h

constexpr const char* kCanPictures[] = {
    "Image/goalpost/can-blue.png", "Image/goalpost/can-green.png", "Image/goalpost/can-grey.png",
    "Image/goalpost/can-orange.png", "Image/goalpost/can-red.png"};
constexpr const char* kBottlePicture = "Image/goalpost/waterbottle.png";
constexpr const char* kChickenPicture = "Image/goalpost/chicken.png";

// How a hazard is thrown from where it appears: towards the goal side, harder from the right.
struct Throw {
    b2Vec2 velocity;  // times g_fMainScale, m/s
    float spin;       // rad/s
};

Throw ThrowFor(float x, float w) {
    if (x > 0.7f * w) return {{-10, -5}, 5};
    if (x >= 0.5f * w) return {{-5, -5}, 3};
    if (x < 0.2f * w) return {{2, -5}, -3};
    return {{-2, -5}, 3};
}

}  // namespace

void GameScene::EventSecondStep() {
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

void GameScene::callBackwaterbottle(eng::Node* /*node*/) {
    // A round end in between has cleared the pitch; nothing is thrown into the next round.
    if (m_iHazardState != 1 || !m_WarningSprite) return;
    const float x = m_WarningSprite->position().x;
    const char* picture = kBottlePicture;
    int kind = KIND_WATER_BOTTLE;
    if (EventRandom() * 2 - 1 <= 0) {
        kind = KIND_CAN_OR_CHICKEN;
        const float s = EventRandom() * 2 - 1;
        picture = s >= 0 ? kCanPictures[std::min(int(s * 5), 4)] : kChickenPicture;
    }
    auto texture = eng::TextureCache::shared().load(picture);
    const float height = texture ? float(texture->height()) : 0;
    const float y = kStandsEdge * m_ScreenSize.height - height * g_fMainScale;
    b2Body* hazard = addNewSpriteAtPosition({x, y}, texture, kind, 10.0f, 0.7f, 0.3f, false);
    if (!hazard) {
        // Without its picture nothing was thrown; later throws may still come.
        m_iHazardState = 0;
        return;
    }
    const Throw t = ThrowFor(x, m_ScreenSize.width);
    hazard->SetLinearVelocity(g_fMainScale * t.velocity);
    hazard->SetAngularVelocity(t.spin);
}
