/*
 * Sets up the court that the shared event layer plays on: scenery, static edges, and a hoop whose
 * art and collision outline are picked by screen height. The net is a bare sprite with no body, so
 * physics never carries it along; HangNet has to place it again whenever the hoop may have moved.
 * It stays hidden until PrepareGoalForGame shows it, and ClearPitch hides it again.
 */
#include "GameBasketball.h"

#include "eng/Actions.h"
#include "eng/ShapeCache.h"
#include "eng/Texture.h"
#include "shared/Globals.h"

using namespace basketball;

namespace {

using GB = GameBasketball;

// The hoop and the defenders are kinematic: they move at the velocity they are given, and neither
// gravity nor a ball's hit pushes them.
constexpr BodyKind kBasketballKinds[] = {
    {GB::KIND_BALL, BodyShape::Circle, b2_dynamicBody, BodyRole::Ball, TAG_BALL},
    {GB::KIND_BONUS_BALL, BodyShape::Circle, b2_dynamicBody, BodyRole::Ball, TAG_BALL},
    {KIND_WATER_BOTTLE, BodyShape::Box, b2_dynamicBody, BodyRole::Hazard, TAG_BOTTLE},
    {GB::KIND_HOOP, BodyShape::ShapeCache, b2_kinematicBody, BodyRole::Goal, 0},
    {GB::KIND_DEFENDER, BodyShape::Box, b2_kinematicBody, BodyRole::Obstacle, 0},
    {KIND_CAN_OR_CHICKEN, BodyShape::Box, b2_dynamicBody, BodyRole::Hazard, TAG_CAN},
};

constexpr int kNetZ = 8;  // over the balls (6): a basket drops behind the net's strands

}  // namespace

std::shared_ptr<GameBasketball> GameBasketball::create() {
    return createEvent<GameBasketball>();
}

GameBasketball::GameBasketball() : EventLayer(BasketballValues()) {}

std::span<const BodyKind> GameBasketball::BodyKinds() const {
    return kBasketballKinds;
}

// Uses the same height lookup as the hoop's picture, so outline and picture match: a screen 800
// points high gets basket720 for both. Kinds that take no outline from the shape list get an empty
// name.
std::string GameBasketball::ShapeName(int kind) const {
    if (kind != KIND_HOOP) return {};
    return HoopArtForHeight(m_ScreenSize.height).shape;
}

// A missing background or shooter fails the scene, since later steps use m_Shooter without a null
// check; a missing stand is tolerated.
bool GameBasketball::CreateScenery() {
    m_Background = AddBackground("Image/Basketball/basketball-back.png");
    if (!m_Background) return false;
    AddSpectators();
    AddScaledSprite("Image/Basketball/stand.png", {0.5f, 0.885f}, 0, true);
    m_Shooter = AddScaledSprite("Image/kitty/basketballmotion1.png", {0.9f, 0}, 0, false);
    if (!m_Shooter) return false;
    // He stands on the bottom edge of the screen.
    m_Shooter->setPosition(m_Shooter->position().x,
                           m_Shooter->contentSize().height * 0.5f * m_Shooter->scale());
    return true;
}

void GameBasketball::CreateGround() {
    const float w = m_ScreenSize.width / PTM_RATIO;
    const float h = m_ScreenSize.height / PTM_RATIO;
    // The default definition is a static body at the origin, so the edges below are in world
    // metres.
    b2BodyDef def;
    m_pGroundBody = m_pWorld->CreateBody(&def);
    // No floor under the hoop's half and no ceiling: a missed ball falls out of the screen.
    const b2Vec2 edges[][2] = {
        {{w / 2, 0}, {w, 0}},
        {{w, 0}, {w, h}},
    };
    for (const auto& edge : edges) {
        b2EdgeShape shape;
        shape.SetTwoSided(edge[0], edge[1]);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 0;
        fixture.friction = 0.2f;
        fixture.restitution = 0;
        fixture.userData.pointer = TagData(TAG_BOUNDS);
        m_pGroundBody->CreateFixture(&fixture);
    }
}

bool GameBasketball::CreatePermanentBodies() {
    const HoopArt art = HoopArtForHeight(m_ScreenSize.height);
    if (auto net = eng::Sprite::create(art.net)) {
        net->setVisible(false);
        // The raw pointer outlives this shared_ptr and relies on the parent keeping its child.
        m_NetSprite = net.get();
        addChild(net, kNetZ);
    }
    // A broken list leaves the hoop without a body; the scene still plays its menu.
    if (!eng::ShapeCache::shared().addShapesWithFile(kShapeList)) return true;
    auto texture = eng::TextureCache::shared().load(art.hoop);
    if (!texture) return true;
    const eng::Size picture{float(texture->width()), float(texture->height())};
    addNewSpriteAtPosition(HoopPlace(m_ScreenSize, picture), texture, KIND_HOOP, 1.0f, 0.5f, 0.2f,
                           false);
    HangNet();
    return true;
}

// Does nothing until both hoop and net exist. A 100 by 200 hoop picture at (100, 360) puts the net
// at (108, 292).
void GameBasketball::HangNet() {
    eng::Sprite* hoop = SpriteOf(m_pGoalBody);
    if (!hoop || !m_NetSprite) return;
    m_NetSprite->setPosition(NetPlace(hoop->position(), hoop->contentSize()));
}

void GameBasketball::PrepareGoalForGame() {
    EventLayer::PrepareGoalForGame();
    // Comes after the base step, so the net follows the place where that step leaves the hoop.
    HangNet();
    if (m_NetSprite) m_NetSprite->setVisible(true);
}

void GameBasketball::ClearPitch() {
    EventLayer::ClearPitch();
    if (m_NetSprite) m_NetSprite->setVisible(false);
}
