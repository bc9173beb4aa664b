/*
 * Implements a recording event layer and the fixture that runs it inside a test harness. The touch
 * hooks append text and the throw hook appends the swipe, so a test can read back exactly what the
 * base class handed over. The fixture pins the globals and the event seed first; Build then has to
 * succeed before the ball and stage helpers are called, because both work directly on the probe it
 * leaves behind.
 */
#include "ProbeEventSupport.h"

#include "eng/Texture.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace eventtest {

namespace {

constexpr BodyKind kProbeKinds[] = {
    {1, BodyShape::Circle, b2_dynamicBody, BodyRole::Ball, TAG_BALL},
    {KIND_WATER_BOTTLE, BodyShape::Box, b2_dynamicBody, BodyRole::Hazard, TAG_BOTTLE},
    {KIND_CAN_OR_CHICKEN, BodyShape::Box, b2_dynamicBody, BodyRole::Hazard, TAG_CAN},
};

// Coordinates are cut toward zero, not rounded: "down" at (12.9, 40.2) reads "down 12,40".
std::string At(const char* what, eng::Vec2 p) {
    return std::string(what) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
}

}  // namespace

bool ProbeEvent::CreateScenery() {
    m_Background = AddBackground("Image/goalpost/background.png");
    m_Shooter = AddScaledSprite("Image/kitty/soccermotion1.png", {0.9f, 0.5f}, 0, false);
    return m_Background && m_Shooter;
}

std::span<const BodyKind> ProbeEvent::BodyKinds() const {
    return kProbeKinds;
}

void ProbeEvent::OnTouchDown(eng::Vec2 at) {
    touches.push_back(At("down", at));
}

void ProbeEvent::OnTouchMoved(const Swipe& swipe, const eng::TouchSet& /*touches*/) {
    touches.push_back(At("moved", swipe.end));
}

void ProbeEvent::OnTouchLifted(const Swipe& swipe) {
    touches.push_back(At("lifted", swipe.end));
}

// Records the swipe and does the bookkeeping only; no body is moved here. The shot state goes to
// 2, from the 1 that BallAtThrower leaves.
void ProbeEvent::ThrowBall(const Swipe& swipe) {
    throws.push_back(swipe);
    --m_iBall;
    m_iShotState = 2;
}

void ProbeEvent::AddEventState(std::vector<EventStateEntry>& state) const {
    state.push_back({"m_iProbeCounter", probeCounter});
}

ProbeFixture::ProbeFixture() {
    ResetGlobals();
    g_fMainScale = 1.0f;
    SetEventSeedSource([] { return 99L; });
}

ProbeFixture::~ProbeFixture() {
    // The seed source outlives the fixture, so the fixed 99 is taken out again here.
    SetEventSeedSource({});
}

ProbeEvent* ProbeFixture::Build(const EventValues& values) {
    owned_ = std::make_shared<ProbeEvent>(values);
    if (!owned_->init()) {
        // A failed build leaves both pointers empty, so probe can't keep naming the layer of an
        // earlier Build.
        owned_.reset();
        probe = nullptr;
        return nullptr;
    }
    probe = owned_.get();
    harness.run(SceneWith(owned_));
    harness.frame();
    return probe;
}

b2Body* ProbeFixture::BallAtThrower() {
    auto texture = eng::TextureCache::shared().load("Image/soccerball.png");
    b2Body* ball = probe->addNewSpriteAtPosition(probe->m_Shooter->position(), texture, 1, 1.0f,
                                                 0.7f, 0.3f, false);
    if (!ball) return nullptr;
    // Counted only once the body exists, so a failed creation leaves the serial, the field count
    // and the shot state untouched.
    ++probe->m_iBallSerial;
    ++probe->m_iBallOnField;
    probe->m_iShotState = 1;
    return ball;
}

void ProbeFixture::PlayStage() {
    probe->StartGame(MODE_STAGE);
    if (probe->m_RoundBox->TesaBoxIsOpen()) probe->m_RoundBox->TesaBoxClose();
    harness.advance(1.05);
}

EventValues ThrowerProbeValues() {
    EventValues values = CompleteProbeValues();
    // The whole swipe member is replaced, so a field not named here falls back to its default.
    values.swipe = {.on = true, .moveDivisor = 3, .liftDivisor = 25};
    return values;
}

}  // namespace eventtest
