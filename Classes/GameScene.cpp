/*
 * Sets up the goal kick for the shared event framework: its body table, scenery, pitch edges and
 * the goal. The screen height selects a goal picture together with its shape name, and both the
 * body creation and ShapeName go through the same lookup, so the drawn goal and its outline match.
 * Scenery can fail the setup, while a missing shape list merely leaves the goal out.
 */
#include "GameScene.h"

#include "eng/Actions.h"
#include "eng/ShapeCache.h"
#include "eng/Texture.h"

namespace {

// Balls and thrown objects are dynamic, so gravity and collisions move them. The goal and figures
// are kinematic: they follow the velocity set on them and a ball cannot push them away.
constexpr BodyKind kGoalKickKinds[] = {
    {KIND_BALL, BodyShape::Circle, b2_dynamicBody, BodyRole::Ball, TAG_BALL},
    {KIND_BONUS_BALL, BodyShape::Circle, b2_dynamicBody, BodyRole::Ball, TAG_BALL},
    {KIND_WATER_BOTTLE, BodyShape::Box, b2_dynamicBody, BodyRole::Hazard, TAG_BOTTLE},
    {KIND_GOAL, BodyShape::ShapeCache, b2_kinematicBody, BodyRole::Goal, 0},
    {KIND_FIGURE, BodyShape::Box, b2_kinematicBody, BodyRole::Obstacle, 0},
    {KIND_CAN_OR_CHICKEN, BodyShape::Box, b2_dynamicBody, BodyRole::Hazard, TAG_CAN},
};

// Per-resolution art: the smallest height band a goal picture and shape were drawn for.
struct GoalBand {
    // Inclusive lower bound in screen height units. Bands must run from tallest to smallest, since
    // the first match wins: 720 fails 900, passes 600 and gets goalpost300.
    float minHeight;
    GoalShape goal;
};
constexpr GoalBand kGoalBands[] = {
    {900, {"Image/goalpost/1080/goalpost-1.png", "goalpost450"}},
    {600, {"Image/goalpost/720/goalpost-1.png", "goalpost300"}},
    {0, {"Image/goalpost/480/goalpost-1.png", "goalpost200"}},
};

}  // namespace

GoalShape GoalShapeForHeight(float screenHeight) {
    for (const GoalBand& band : kGoalBands)
        if (screenHeight >= band.minHeight) return band.goal;
    // Reached when no comparison holds, such as for a negative height; the smallest art is used.
    return kGoalBands[std::size(kGoalBands) - 1].goal;
}

std::shared_ptr<GameScene> GameScene::create() {
    return createEvent<GameScene>();
}

GameScene::GameScene() : EventLayer(GoalKickValues()) {}

std::span<const BodyKind> GameScene::BodyKinds() const {
    return kGoalKickKinds;
}

std::string GameScene::ShapeName(int kind) const {
    if (kind != KIND_GOAL) return {};
    return GoalShapeForHeight(m_ScreenSize.height).shape;
}

bool GameScene::CreateScenery() {
    m_Background = AddBackground("Image/goalpost/background.png");
    if (!m_Background) return false;
    AddSpectators();
    // The stand is decoration and its result is ignored, unlike the kicker, whose position and box
    // the ball code uses.
    AddScaledSprite("Image/goalpost/stand.png", {0.5f, 0.885f}, 0, true);
    m_Shooter = AddScaledSprite("Image/kitty/soccermotion1.png", {0.9f, 0.5f}, 0, false);
    if (!m_Shooter) return false;
    return true;
}

void GameScene::CreateGround() {
    // Edges are given in physics metres, so screen points are divided by PTM_RATIO. The upper edge
    // lies at 0.9 of the height, where the sliding goal of stage mode also turns back.
    const float w = m_ScreenSize.width / PTM_RATIO;
    const float h = m_ScreenSize.height / PTM_RATIO;
    b2BodyDef def;
    m_pGroundBody = m_pWorld->CreateBody(&def);
    // The left side stays open: missed balls and thrown objects leave the pitch there.
    const b2Vec2 edges[][2] = {
        {{0, 0}, {w, 0}},
        {{0, 0.9f * h}, {w, 0.9f * h}},
        {{w, 0}, {w, h}},
    };
    for (const auto& edge : edges) AddGroundEdge(edge[0], edge[1], TAG_BOUNDS);
}

bool GameScene::CreatePermanentBodies() {
    // A broken list leaves the goal without a body; the scene still plays its menu.
    if (!eng::ShapeCache::shared().addShapesWithFile(kShapeList)) return true;
    const GoalShape goal = GoalShapeForHeight(m_ScreenSize.height);
    auto texture = eng::TextureCache::shared().load(goal.picture);
    addNewSpriteAtPosition({m_ScreenSize.width / 20, m_ScreenSize.height / 2}, texture, KIND_GOAL,
                           1.0f, 0.7f, 0.3f, false);
    return true;
}
