#include "GameSoccer.h"

#include <vector>

#include "eng/Actions.h"
#include "eng/ShapeCache.h"
#include "eng/Texture.h"
#include "shared/Globals.h"

namespace {

constexpr BodyKind kHeadingKinds[] = {
    {KIND_HEADING_BALL, BodyShape::Circle, b2_dynamicBody, BodyRole::Ball, TAG_HEADING_BALL},
    {KIND_HEADING_OBSTACLE, BodyShape::Box, b2_kinematicBody, BodyRole::Obstacle, 0},
    {KIND_POST, BodyShape::Box, b2_kinematicBody, BodyRole::Other, 0},
    // Only the first fixture of the character is tagged; the factory would tag them all.
    {KIND_CHARACTER, BodyShape::ShapeCache, b2_kinematicBody, BodyRole::Other, 0},
};

// Per-resolution art: the smallest screen height a character picture and shape were drawn for.
struct CharacterBand {
    float minHeight;
    CharacterArt art;
};
constexpr CharacterBand kCharacterBands[] = {
    {900, {"Image/Soccer/1080/", "kitty1080"}},
    {600, {"Image/Soccer/720/", "kitty720"}},
    {0, {"Image/Soccer/480/", "kitty480"}},
};

constexpr int kRunFrames = 5;
constexpr double kRunFrameSeconds = 0.3;
constexpr int kCharacterZ = 6;

std::string RunFrame(const char* folder, int frame) {
    return std::string(folder) + "motion" + std::to_string(frame) + ".png";
}

}  // namespace

CharacterArt CharacterArtForHeight(float screenHeight) {
    for (const CharacterBand& band : kCharacterBands)
        if (screenHeight >= band.minHeight) return band.art;
    return kCharacterBands[std::size(kCharacterBands) - 1].art;
}

std::shared_ptr<GameSoccer> GameSoccer::create() {
    return createEvent<GameSoccer>();
}

GameSoccer::GameSoccer() : EventLayer(HeadingValues()) {}

std::span<const BodyKind> GameSoccer::BodyKinds() const {
    return kHeadingKinds;
}

std::string GameSoccer::ShapeName(int kind) const {
    if (kind != KIND_CHARACTER) return {};
    return CharacterArtForHeight(m_ScreenSize.height).shape;
}

bool GameSoccer::CreateScenery() {
    m_Background = AddBackground("Image/Soccer/heading-back.png");
    if (!m_Background) return false;
    m_WindSprite = AddScaledSprite("Image/Soccer/wind.png", {0.2f, 0.8f}, 0, false);
    if (auto label = eng::Label::create("", "Arial", 20 * g_fMainScale)) {
        label->setColor(eng::kBlack);
        label->setAnchorPoint({0, 1});
        label->setPosition(0.15f * m_ScreenSize.width, 0.89f * m_ScreenSize.height);
        label->setVisible(false);
        m_WindLabel = label.get();
        addChild(label, 1);
    }
    return true;
}

void GameSoccer::CreateGround() {
    // Until the first round builds its ground the world holds only this empty anchor.
    b2BodyDef def;
    m_pGroundBody = m_pWorld->CreateBody(&def);
    b2PolygonShape point;
    point.SetAsBox(0, 0);
    b2FixtureDef fixture;
    fixture.shape = &point;
    fixture.density = 0;
    fixture.friction = 0.2f;
    fixture.restitution = 0;
    m_pGroundBody->CreateFixture(&fixture);
}

bool GameSoccer::CreatePermanentBodies() {
    // A broken list leaves the cat without a body; the scene still shows its menu.
    if (!eng::ShapeCache::shared().addShapesWithFile(kShapeList)) return true;
    const CharacterArt art = CharacterArtForHeight(m_ScreenSize.height);
    auto texture = eng::TextureCache::shared().load(RunFrame(art.folder, 1));
    if (!texture) return false;
    const eng::Vec2 at{m_ScreenSize.width / 2,
                       float(texture->height()) * 0.5f + m_ScreenSize.height / 10};
    m_pCharBody = addNewSpriteAtPosition(at, texture, KIND_CHARACTER, 100.0f, 0.1f, 1.0f, false);
    if (!m_pCharBody) return true;
    // The list's last fixture comes first in the body's list: that one carries the tag.
    m_pCharBody->GetFixtureList()->GetUserData().pointer = TagData(TAG_CHARACTER);
    m_CharSprite = SpriteOf(m_pCharBody);
    m_CharSprite->setZOrder(kCharacterZ);
    m_CharSprite->setVisible(false);
    m_Shooter = m_CharSprite;
    StartCharacterRun();
    return true;
}

void GameSoccer::StartCharacterRun() {
    if (!m_CharSprite) return;
    const CharacterArt art = CharacterArtForHeight(m_ScreenSize.height);
    std::vector<std::string> files;
    for (int frame = 1; frame <= kRunFrames; ++frame) files.push_back(RunFrame(art.folder, frame));
    auto animation = eng::Animation::create(files, kRunFrameSeconds);
    if (!animation) return;
    m_CharSprite->stopAllActions();
    m_CharSprite->runAction(eng::RepeatForever::create(eng::Animate::create(std::move(animation))));
}

bool GameSoccer::IsPlayReady() const {
    return m_CharSprite && m_CharSprite->isVisible();
}

void GameSoccer::PrepareGoalForGame() {
    m_bNeedBall = true;
    m_bHeaded = false;
    m_pGoalBody = nullptr;
    m_pDropBall = nullptr;
    if (m_iGameMode != MODE_RANKING) return;
    // Ranking mode has no round announcement: its one long round is built here.
    CreateGround(m_iRound);
    AddWindAndField(m_iRound);
}

void GameSoccer::AddEventState(std::vector<EventStateEntry>& state) const {
    state.push_back({"m_bNeedBall", m_bNeedBall});
    state.push_back({"m_bHeaded", m_bHeaded});
    state.push_back({"m_bDropBall", m_pDropBall != nullptr});
}

void GameSoccer::ClearPitch() {
    EventLayer::ClearPitch();
    m_pDropBall = nullptr;
    if (m_WindSprite) m_WindSprite->setVisible(false);
    if (m_WindLabel) m_WindLabel->setVisible(false);
    // The clean-up stops the hidden cat's actions; its run must be going when the next game shows
    // it.
    StartCharacterRun();
}
