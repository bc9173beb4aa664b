/*
 * Builds the shooting scene and turns bullet contacts into score. CreateScenery places the
 * background, the cat and the gun, CreateGround lays the floor, and the kinds table gives each
 * body the shape and tag that PostSolve later reads back. PostSolve runs inside the Box2D step,
 * where bodies must not be destroyed, so it books the points and only marks the struck record; a
 * later sweep from EventPlayStep removes body and sprite.
 */
#include "GameShooting.h"

#include "GameShootingHits.h"
#include "GameShootingValues.h"
#include "eng/AudioEngine.h"
#include "eng/Particles.h"
#include "shared/Globals.h"

using namespace shooting;

namespace {

// Only the bullet is a circle. PostSolve drops contacts between equal shapes, so a target kind
// made a circle would no longer score.
constexpr BodyKind kShootingKinds[] = {
    {BODY_BULLET, BodyShape::Circle, b2_dynamicBody, BodyRole::Ball, TAG_BULLET},
    {BODY_TARGET, BodyShape::Box, b2_dynamicBody, BodyRole::Other, TAG_TARGET},
    {BODY_BONUS_TARGET, BodyShape::Box, b2_dynamicBody, BodyRole::Other, TAG_BONUS_TARGET},
    {BODY_BOMB, BodyShape::Box, b2_dynamicBody, BodyRole::Other, TAG_BOMB},
    {BODY_BOMB2, BodyShape::Box, b2_dynamicBody, BodyRole::Other, TAG_BOMB2},
};

}  // namespace

std::shared_ptr<GameShooting> GameShooting::create() {
    return createEvent<GameShooting>();
}

GameShooting::GameShooting() : EventLayer(ShootingValues()) {}

GameShooting::~GameShooting() {
    // The records hold bodies of the world the base destroys after this.
    DestroyTarget();
}

void GameShooting::AddEventState(std::vector<EventStateEntry>& state) const {
    state.push_back({"m_fShotTime", m_fShotTime});
    state.push_back({"m_bLastObstacle", m_bLastObstacle});
    // Counts hit records too until the next sweep takes them out.
    state.push_back({"m_Targets", int(m_Targets.size())});
}

std::span<const BodyKind> GameShooting::BodyKinds() const {
    return kShootingKinds;
}

bool GameShooting::CreateScenery() {
    const float w = m_ScreenSize.width;
    m_Background = AddBackground("Image/Shooting/shooting-back.png");
    if (!m_Background) return false;
    m_Shooter = AddScaledSprite("Image/kitty/shootingmotion1.png", {0.5f, 0}, 0, false);
    if (!m_Shooter) return false;
    const float shooterScale = m_Shooter->scale();
    // The cat stands on the bottom edge: its centre a third of its height up.
    m_Shooter->setPosition(w / 2, m_Shooter->contentSize().height / 3 * shooterScale);
    m_Gun = AddScaledSprite("Image/Shooting/gun.png", {0.5f, 0}, 2, false);
    // The background and the cat are required, the gun is not: without it the scene still opens,
    // but gameballCreatetick refuses each tap.
    if (!m_Gun) return true;
    // The anchor is also the pivot Shoot turns the gun about.
    m_Gun->setAnchorPoint({0.5f, 0.4f});
    // A quarter of the cat's width left of the middle. With the anchor at 0.4 and the centre line
    // at 0.43 of the height, a gun 100 points tall has its lower edge 3 points above the screen's
    // bottom.
    m_Gun->setPosition(w / 2 - m_Shooter->contentSize().width * 0.25f * shooterScale,
                       m_Gun->contentSize().height * 0.43f * m_Gun->scale());
    return true;
}

void GameShooting::CreateGround() {
    const float w = m_ScreenSize.width / PTM_RATIO;
    const float h = m_ScreenSize.height / PTM_RATIO;
    b2BodyDef def;
    // A default definition gives a static body at the origin, so the edge's coordinates are world
    // metres.
    m_pGroundBody = m_pWorld->CreateBody(&def);
    // One screen height below the bottom edge: missed targets come to rest out of sight.
    b2EdgeShape floor;
    floor.SetTwoSided({0, -h}, {w, -h});
    b2FixtureDef fixture;
    fixture.shape = &floor;
    fixture.density = 0;
    fixture.friction = 0.2f;
    fixture.restitution = 0;
    m_pGroundBody->CreateFixture(&fixture);
}

void GameShooting::PostSolve(b2Contact* contact, const b2ContactImpulse* /*impulse*/) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    // A bullet against a target is a circle against a box, so equal shapes cannot be a hit.
    if (a->GetType() == b->GetType()) return;
    const int tagA = FixtureTag(a);
    const int tagB = FixtureTag(b);
    if (tagA == 0 || tagB == 0) return;
    const int tag = HitTargetTag(tagA, tagB);
    const HitRule* rule = HitRuleFor(tag);
    if (!rule) return;
    // A rule was found, so exactly one fixture is the bullet and the other body is the target.
    b2Body* hit = tagA == TAG_BULLET ? b->GetBody() : a->GetBody();
    m_iPoint += rule->points;
    if (m_iGameMode == MODE_STAGE) m_iEarnCoin += rule->coins;
    const b2Vec2 p = hit->GetPosition();
    ShowHitParticle({p.x * PTM_RATIO, p.y * PTM_RATIO}, rule->particle, rule->particleScale,
                    rule->particleSeconds);
    eng::AudioEngine::shared().playEffect("Sounds/Crash.ogg");
    DeleteTarget(hit);
}

void GameShooting::ShowHitParticle(eng::Vec2 at, int kind, float scale, float seconds) {
    if (kind != kExplodingRingParticle) {
        show_particle(at, kind, scale, seconds, nullptr);
        return;
    }
    auto ring = eng::ParticleSystem::createFromFile(kExplodingRingFile);
    // Without the file only the effect is lost; PostSolve has booked the points by now.
    if (!ring) return;
    ring->setDuration(seconds);
    ring->setScale(scale);
    ring->setPosition(at);
    ring->setAutoRemoveOnFinish(true);
    addChild(ring, 5);
}
