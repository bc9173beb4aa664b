#include "GameBasketball.h"

#include "eng/Actions.h"
#include "eng/ShapeCache.h"
#include "eng/Texture.h"
#include "shared/Globals.h"

namespace {

using GB = GameBasketball;

constexpr BodyKind kBasketballKinds[] = {
    {GB::KIND_BALL, BodyShape::Circle, b2_dynamicBody, BodyRole::Ball, GB::TAG_BALL},
    {GB::KIND_BONUS_BALL, BodyShape::Circle, b2_dynamicBody, BodyRole::Ball, GB::TAG_BALL},
    {GB::KIND_WATER_BOTTLE, BodyShape::Box, b2_dynamicBody, BodyRole::Hazard, GB::TAG_BOTTLE},
    {GB::KIND_HOOP, BodyShape::ShapeCache, b2_kinematicBody, BodyRole::Goal, 0},
    {GB::KIND_DEFENDER, BodyShape::Box, b2_kinematicBody, BodyRole::Obstacle, 0},
    {GB::KIND_CAN_OR_CHICKEN, BodyShape::Box, b2_dynamicBody, BodyRole::Hazard, GB::TAG_CAN},
};

constexpr int kNetZ = 8;  // over the balls (6): a basket drops behind the net's strands

EventValues MakeBasketballValues() {
    EventValues v;
    v.eventCode = 3;
    v.leaderboard = "LB_EVENT3";
    v.roundTable = &BasketballRoundPoint;
    v.gravity = {0, -30};
    v.gravityTimesScale = true;
    v.howToBoxType = 7;
    v.stageSeconds = 30;
    v.stageBalls = 15;
    v.pointsNormal = 2;
    v.pointsBonus = 3;
    v.coinsNormal = 2;
    v.coinsBonus = 5;
    v.roundClearCoins = StandardRoundClearCoins;
    v.itemboxTimeRange = 60;
    v.offeredItems = ItemBit(1) | ItemBit(2) | ItemBit(3) | ItemBit(4) | ItemBit(5);
    v.hazardChance = 0.05f;
    v.hud.digits = {0.75f, 0.9f};
    v.hud.goalSprite = {0.25f, 0.5f};
    return v;
}

// A bounds edge against a box hazard, in either order.
bool IsBoundsAgainstHazard(int a, int b) {
    auto hazard = [](int tag) { return tag == GB::TAG_BOTTLE || tag == GB::TAG_CAN; };
    return (a == GB::TAG_BOUNDS && hazard(b)) || (b == GB::TAG_BOUNDS && hazard(a));
}

eng::Sprite* SpriteOf(b2Body* body) {
    return body ? reinterpret_cast<eng::Sprite*>(body->GetUserData().pointer) : nullptr;
}

}  // namespace

const EventValues& BasketballValues() {
    static const EventValues values = MakeBasketballValues();
    return values;
}

std::shared_ptr<GameBasketball> GameBasketball::create() {
    return createEvent<GameBasketball>();
}

GameBasketball::GameBasketball() : EventLayer(BasketballValues()) {}

std::span<const BodyKind> GameBasketball::BodyKinds() const {
    return kBasketballKinds;
}

std::string GameBasketball::ShapeName(int kind) const {
    if (kind != KIND_HOOP) return {};
    return HoopArtForHeight(m_ScreenSize.height).shape;
}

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
    m_Players[0] =
        AddScaledSprite("Image/Basketball/player/charactermotion1-1.png", {0.6f, 0.65f}, 0, false);
    m_Players[1] =
        AddScaledSprite("Image/Basketball/player/charactermotion2-1.png", {0.5f, 0.15f}, 0, false);
    m_WarningSprite =
        AddScaledSprite("Image/goalpost/exclamationmark.png", {0.5f, 0.95f}, 0, false);
    return true;
}

void GameBasketball::AddSpectators() {
    eng::Sprite* crowd = AddScaledSprite("Image/goalpost/spectator.png", {0.5f, 0.93f}, 0, true);
    if (!crowd) return;
    const float w = m_ScreenSize.width;
    const float h = m_ScreenSize.height;
    const eng::Vec2 rest{0.5f * w, 0.93f * h};
    const eng::Vec2 up{0.5f * w, 0.934f * h};
    auto hop = [&] {
        return eng::Sequence::create(
            {eng::MoveTo::create(0.2, up), eng::MoveTo::create(0.3, rest)});
    };
    crowd->runAction(eng::RepeatForever::create(
        eng::Sequence::create({hop(), hop(), eng::DelayTime::create(2.0)})));
}

void GameBasketball::CreateGround() {
    const float w = m_ScreenSize.width / PTM_RATIO;
    const float h = m_ScreenSize.height / PTM_RATIO;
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

void GameBasketball::HangNet() {
    eng::Sprite* hoop = SpriteOf(m_pGoalBody);
    if (!hoop || !m_NetSprite) return;
    m_NetSprite->setPosition(NetPlace(hoop->position(), hoop->contentSize()));
}

void GameBasketball::PrepareGoalForGame() {
    EventLayer::PrepareGoalForGame();
    HangNet();
    if (m_NetSprite) m_NetSprite->setVisible(true);
}

void GameBasketball::ClearPitch() {
    EventLayer::ClearPitch();
    if (m_NetSprite) m_NetSprite->setVisible(false);
}

void GameBasketball::PostSolve(b2Contact* contact, const b2ContactImpulse* /*impulse*/) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    const bool aCircle = a->GetType() == b2Shape::e_circle;
    const bool bCircle = b->GetType() == b2Shape::e_circle;
    const bool aPolygon = a->GetType() == b2Shape::e_polygon;
    const bool bPolygon = b->GetType() == b2Shape::e_polygon;
    if ((aCircle && bCircle) || (aPolygon && bPolygon)) return;
    const int tagA = FixtureTag(a);
    const int tagB = FixtureTag(b);
    if (tagA == 0 || tagB == 0) return;
    if (IsBoundsAgainstHazard(tagA, tagB)) m_iHazardState = 2;
}
