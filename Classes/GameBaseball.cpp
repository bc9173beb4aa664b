/*
 * Sets up the can knock-down's stage for the framework: its body kinds, pictures, ground and
 * contact sounds. The tags given in the kinds table come back in PostSolve, which picks a sound by
 * what the ball hit. Targets are only counted and released here; their records in m_Targets are
 * filled and changed by the target and round code.
 */
#include "GameBaseball.h"

#include "GameBaseballValues.h"

#include "data/BaseballLayouts.h"
#include "eng/AudioEngine.h"

namespace {

// The rack is the only static kind and has tag 0, which keeps it silent in PostSolve. Red cans
// have their own tag so that WatchTargets can score them higher, while both box kinds share one
// and sound alike.
constexpr BodyKind kCanKnockDownKinds[] = {
    {BODY_BALL, BodyShape::Circle, b2_dynamicBody, BodyRole::Ball, cantag::BALL},
    {BODY_CAN, BodyShape::Box, b2_dynamicBody, BodyRole::Other, cantag::CAN},
    {BODY_REDCAN, BodyShape::Box, b2_dynamicBody, BodyRole::Other, cantag::REDCAN},
    {BODY_RACK, BodyShape::Box, b2_staticBody, BodyRole::Other, 0},
    {BODY_BOX, BodyShape::Box, b2_dynamicBody, BodyRole::Other, cantag::BOX},
    {BODY_TOPBOX, BodyShape::Box, b2_dynamicBody, BodyRole::Other, cantag::BOX},
};

bool IsBall(int tag) {
    return tag == cantag::BALL;
}

}  // namespace

std::shared_ptr<GameBaseball> GameBaseball::create() {
    return createEvent<GameBaseball>();
}

GameBaseball::GameBaseball() : EventLayer(BaseballValues()) {}

// Runs before the base class is torn down, so the world the bodies live in still exists.
GameBaseball::~GameBaseball() {
    DestroyTarget();
}

std::span<const BodyKind> GameBaseball::BodyKinds() const {
    return kCanKnockDownKinds;
}

bool GameBaseball::CreateScenery() {
    m_Background = AddBackground("Image/Baseball/baseball-back.png");
    if (!m_Background) return false;
    m_Shooter = AddScaledSprite("Image/kitty/baseballmotion1.png", {0.9f, 1.0f / 3}, 0, false);
    return m_Shooter != nullptr;
}

void GameBaseball::CreateGround() {
    // Box2D works in metres, so the screen size in points is divided by PTM_RATIO.
    const float w = m_ScreenSize.width / PTM_RATIO;
    const float h = m_ScreenSize.height / PTM_RATIO;
    b2BodyDef def;
    m_pGroundBody = m_pWorld->CreateBody(&def);
    // No left wall and no ceiling: balls and knocked cans leave the range to the left.
    const b2Vec2 edges[][2] = {{{0, 0}, {w, 0}}, {{w, 0}, {w, h}}};
    for (const auto& edge : edges) {
        b2EdgeShape shape;
        shape.SetTwoSided(edge[0], edge[1]);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.friction = 0.2f;
        m_pGroundBody->CreateFixture(&fixture);
    }
}

void GameBaseball::AddEventState(std::vector<EventStateEntry>& state) const {
    int withCan = 0;
    // The comparison adds 0 or 1: five targets with two scored report 5 and 3.
    for (const targetbody& t : m_Targets) withCan += t.iState == TARGET_CAN;
    state.push_back({"m_Targets", int(m_Targets.size())});
    state.push_back({"m_Targets.TARGET_CAN", withCan});
}

// gametimetick returns early while this is false, so a hidden thrower also holds the clock.
bool GameBaseball::IsPlayReady() const {
    return m_Shooter && m_Shooter->isVisible();
}

void GameBaseball::PostSolve(b2Contact* contact, const b2ContactImpulse* /*impulse*/) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    const bool aCircle = a->GetType() == b2Shape::e_circle;
    const bool bCircle = b->GetType() == b2Shape::e_circle;
    const bool aPolygon = a->GetType() == b2Shape::e_polygon;
    const bool bPolygon = b->GetType() == b2Shape::e_polygon;
    // The ball is the only circle kind, so this drops ball against ball, and cans, boxes and racks
    // against each other.
    if ((aCircle && bCircle) || (aPolygon && bPolygon)) return;
    const int tagA = FixtureTag(a);
    const int tagB = FixtureTag(b);
    // The ground is an edge shape and passes the test above; its missing tag stops it here, as it
    // does for the racks.
    if (tagA == 0 || tagB == 0) return;
    if (!IsBall(tagA) && !IsBall(tagB)) return;
    const int other = IsBall(tagA) ? tagB : tagA;
    if (other == cantag::CAN || other == cantag::REDCAN) {
        eng::AudioEngine::shared().playEffect("Sounds/can.ogg");
    } else if (other == cantag::BOX) {
        eng::AudioEngine::shared().playEffect("Sounds/effect2.ogg");
    }
}
