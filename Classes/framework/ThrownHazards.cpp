// Objects thrown from the stands: a warning mark blinks where the throw will come from, then a
// water bottle, a can or the chicken falls onto the pitch and deflects the balls until it touches
// the bounds or leaves on the left. The numbers are the event's table (EventValues::hazards).

#include <algorithm>

#include "eng/Actions.h"
#include "eng/AudioEngine.h"
#include "eng/Texture.h"
#include "framework/EventLayer.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace {

constexpr ScreenPlace kMarkHome{0.5f, 0.95f};
constexpr float kMarkHeight = 0.95f;  // fraction of h
constexpr float kStandsEdge = 0.9f;   // the top edge of the pitch, fraction of h

constexpr const char* kMarkPicture = "Image/goalpost/exclamationmark.png";
constexpr const char* kCanPictures[] = {
    "Image/goalpost/can-blue.png", "Image/goalpost/can-green.png", "Image/goalpost/can-grey.png",
    "Image/goalpost/can-orange.png", "Image/goalpost/can-red.png"};
constexpr const char* kBottlePicture = "Image/goalpost/waterbottle.png";
constexpr const char* kChickenPicture = "Image/goalpost/chicken.png";

// Towards the goal side, harder from the right.
const HazardThrow& ThrowFor(const ThrownHazards& hazards, float x, float w) {
    if (x > 0.7f * w) return hazards.right;
    if (x >= 0.5f * w) return hazards.middle;
    if (x < 0.2f * w) return hazards.left;
    return hazards.centre;
}

bool IsHazardTag(int tag) {
    return tag == TAG_BOTTLE || tag == TAG_CAN;
}

}  // namespace

bool EventLayer::CreateHazardMark() {
    m_WarningSprite = AddScaledSprite(kMarkPicture, kMarkHome, 0, false);
    return m_WarningSprite != nullptr;
}

void EventLayer::ThrowHazardWhenDue() {
    if (!m_bPlaying) return;
    const bool throwNow = EventRandom() > 1.0f - m_Values.hazards.chance;
    if (!throwNow || m_iHazardState != kHazardNone || !m_WarningSprite) return;
    m_iHazardState = kHazardWarned;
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

void EventLayer::callBackwaterbottle(eng::Node* /*node*/) {
    // A round end in between has cleared the pitch; nothing is thrown into the next round.
    if (m_iHazardState != kHazardWarned || !m_WarningSprite) return;
    const ThrownHazards& hazards = m_Values.hazards;
    const float x = m_WarningSprite->position().x;
    const char* picture = kBottlePicture;
    int kind = KIND_WATER_BOTTLE;
    if (EventRandom() * 2 - 1 <= 0) {
        kind = KIND_CAN_OR_CHICKEN;
        const float s = EventRandom() * 2 - 1;
        picture = s >= 0 ? kCanPictures[std::min(int(s * 5), 4)] : kChickenPicture;
    }
    auto texture = eng::TextureCache::shared().load(picture);
    const bool fromEdge = kind == KIND_WATER_BOTTLE && hazards.bottleAtStandsEdge;
    const float height = texture && !fromEdge ? float(texture->height()) : 0;
    const float y = kStandsEdge * m_ScreenSize.height - height * g_fMainScale;
    b2Body* hazard = addNewSpriteAtPosition({x, y}, texture, kind, hazards.density,
                                            hazards.friction, hazards.restitution, false);
    if (!hazard) {
        // Without its picture nothing was thrown; later throws may still come.
        m_iHazardState = kHazardNone;
        return;
    }
    const HazardThrow& t = ThrowFor(hazards, x, m_ScreenSize.width);
    hazard->SetLinearVelocity(g_fMainScale * t.velocity);
    hazard->SetAngularVelocity(t.spin);
}

void EventLayer::RemoveSpentHazard() {
    if (m_pHazardBody && (m_iHazardState == kHazardSpent || m_pHazardBody->GetPosition().x < 0))
        RemoveHazard();
}

void EventLayer::PostSolve(b2Contact* contact, const b2ContactImpulse* /*impulse*/) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    // Between two circles (balls) or two polygons (hazard and figure) no rule applies.
    if (a->GetType() == b->GetType() &&
        (a->GetType() == b2Shape::e_circle || a->GetType() == b2Shape::e_polygon))
        return;
    const int tagA = FixtureTag(a);
    const int tagB = FixtureTag(b);
    if (tagA == 0 || tagB == 0) return;
    if ((tagA == TAG_BOUNDS && IsHazardTag(tagB)) || (tagB == TAG_BOUNDS && IsHazardTag(tagA)))
        m_iHazardState = kHazardSpent;
}
