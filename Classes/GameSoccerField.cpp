// The heading field: the ground of each round with its background, the cat standing on it, the
// posts at the screen edges and the obstacles in the air.

#include "GameSoccer.h"
#include "GameSoccerGround.h"
#include "eng/Texture.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace {

constexpr const char* kPostPicture = "Image/Soccer/post.png";
constexpr float kTurnSpeed = 1.5f;  // rad/s
constexpr int kBodyZ = 5;

}  // namespace

float GameSoccer::MovePoint(float x) const {
    return HeadingGroundHeight(Round().ground, x * PTM_RATIO, m_ScreenSize) / PTM_RATIO;
}

void GameSoccer::PlaceCharacter(float x) {
    if (!m_pCharBody || !m_CharSprite) return;
    const float metres = x / PTM_RATIO;
    const float half = m_CharSprite->contentSize().height * 0.5f / PTM_RATIO;
    m_pCharBody->SetTransform({metres, MovePoint(metres) + half}, 0);
    // The sprite follows now, not at the next step: a second move in the same frame starts
    // from where the first one left the cat.
    const b2Vec2 p = m_pCharBody->GetPosition();
    m_CharSprite->setPosition(p.x * PTM_RATIO, p.y * PTM_RATIO);
    m_CharSprite->setRotation(0);
}

void GameSoccer::CreateGround(int round) {
    RemoveBodyAndSprite(m_pGroundBody);
    b2BodyDef def;
    m_pGroundBody = m_pWorld->CreateBody(&def);
    const HeadingGround ground = HeadingRoundOf(round).ground;
    const std::vector<eng::Vec2> vertices = HeadingGroundVertices(ground, m_ScreenSize);
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i)
        AddGroundEdge({vertices[i].x / PTM_RATIO, vertices[i].y / PTM_RATIO},
                      {vertices[i + 1].x / PTM_RATIO, vertices[i + 1].y / PTM_RATIO}, TAG_GROUND);
    const float random = ground == HeadingGround::Flat ? EventRandom() : 0;
    if (m_Background && m_Background->setPicture(HeadingBackground(ground, random))) {
        const eng::Size size = m_Background->contentSize();
        m_Background->setScaleX(m_ScreenSize.width / size.width);
        m_Background->setScaleY(m_ScreenSize.height / size.height);
    }
}

void GameSoccer::CreateDefender(int round) {
    CreateGround(round);
}

void GameSoccer::FinishRoundStart() {
    AddWindAndField(m_iRound);
}

void GameSoccer::AddWindAndField(int round) {
    SetGravity();
    DestroyDefender();
    const HeadingRound& r = HeadingRoundOf(round);
    const float w = m_ScreenSize.width;
    const float h = m_ScreenSize.height;
    if (r.postHeight >= 0) AddPostPair(r.postHeight * h);
    if (!r.obstaclePicture) return;
    auto texture = eng::TextureCache::shared().load(r.obstaclePicture);
    for (int i = 0; i < r.obstacleCount; ++i) {
        const HeadingPlace place = r.obstacles[static_cast<std::size_t>(i)];
        AddBody({place.x * w, place.y * h}, texture, KIND_HEADING_OBSTACLE, 1.0f, 0.1f, 0.3f);
    }
}

void GameSoccer::AddPostPair(float y) {
    // Posts join no list, so no clean-up takes them: each round start adds a pair to those
    // already standing, for the life of the scene.
    auto texture = eng::TextureCache::shared().load(kPostPicture);
    if (!texture) return;
    const float inset = float(texture->width()) * 0.5f * g_fMainScale;
    for (float x : {inset, m_ScreenSize.width - inset})
        AddBody({x, y}, texture, KIND_POST, 1.0f, 0.1f, 0.3f);
}

b2Body* GameSoccer::AddBody(eng::Vec2 at, const std::shared_ptr<eng::Texture>& texture, int kind,
                            float density, float friction, float restitution) {
    b2Body* body = addNewSpriteAtPosition(at, texture, kind, density, friction, restitution, false);
    // Below the cat: a ball on its head passes behind its ears.
    if (body)
        if (eng::Sprite* sprite = SpriteOf(body)) sprite->setZOrder(kBodyZ);
    return body;
}

void GameSoccer::TurnObstacles() {
    if (!Round().turningObstacles) return;
    bool first = true;
    for (b2Body* obstacle : m_Defenders) {
        if (obstacle->GetAngularVelocity() == 0) {
            obstacle->SetAngularVelocity(first ? kTurnSpeed : -kTurnSpeed);
            obstacle->SetAwake(true);
        }
        first = false;
    }
}
