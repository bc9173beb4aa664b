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

EventValues MakeHeadingValues() {
    EventValues v;
    v.eventCode = 6;
    v.leaderboard = "LB_EVENT6";
    v.roundTable = &SoccerRoundPoint;
    v.gravity = {0, -30};
    v.gravityTimesScale = true;
    v.ballGravityScale = 1;
    v.howToBoxType = 10;
    v.stageSeconds = 60;
    v.stageBalls = 3;
    v.rankingSeconds = 60;
    v.rankingRound = kHeadingRankingRound;
    v.rankingBalls = 1;
    v.roundClearCoins = StandardRoundClearCoins;
    v.roundTextEnglish = "Score more than %d \n without dropping the ball";
    v.roundTextKorean = "공을 떨어뜨리지 않고 \n %d점 이상 득점하세요";
    v.rankingUnlockRound = 5;
    v.itemboxTimeRange = 80;
    v.itemboxArea = {0.8f, 0.1f, 0.2f, 0.4f};
    v.offeredItems = ItemBit(1) | ItemBit(2) | ItemBit(3) | ItemBit(5);
    v.ballCreateInterval = 1.0f;
    v.hud.timeLabel = {0.6f, 0.99f};
    v.hud.scoreLabel = {0.1f, 0.99f};
    v.hud.coinLabel = {0.84f, 0.99f};
    v.hud.coinIcon = {0.84f, 0.96f};
    v.hud.coinIconScale = 1;
    v.hud.labelFontSize = 40;
    v.hud.labelColor = eng::kBlack;
    v.hud.hasDigits = false;
    v.hud.goalSprite = {0.5f, 0.5f};
    v.hud.itemCardRow = 0.85f;
    return v;
}

std::string RunFrame(const char* folder, int frame) {
    return std::string(folder) + "motion" + std::to_string(frame) + ".png";
}

}  // namespace

CharacterArt CharacterArtForHeight(float screenHeight) {
    for (const CharacterBand& band : kCharacterBands)
        if (screenHeight >= band.minHeight) return band.art;
    return kCharacterBands[std::size(kCharacterBands) - 1].art;
}

const EventValues& HeadingValues() {
    static const EventValues values = MakeHeadingValues();
    return values;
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
    m_CharSprite = reinterpret_cast<eng::Sprite*>(m_pCharBody->GetUserData().pointer);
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

void GameSoccer::ScheduleGameTimers() {
    // The clock is scheduled before the service: in a frame where both fall due, a lost ball's
    // run is judged before the next ball resets it.
    schedule("gameplaytick", [this](float dt) { gameplaytick(dt); });
    schedule(
        "gameTargetCreatetick", [this](float dt) { gameTargetCreatetick(dt); }, 1.0f);
    schedule(
        "gametimetick", [this](float dt) { gametimetick(dt); }, 1.0f);
    schedule("gameMsgtick", [this](float dt) { gameMsgtick(dt); });
    schedule(
        "gameballCreatetick", [this](float dt) { gameballCreatetick(dt); },
        Values().ballCreateInterval);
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
    CreateGround(kHeadingRankingRound);
    CreateDefender(m_iRound);
    SetGravity();
}

void GameSoccer::MovePlayer() {
    CreateGround(m_iRound);
    SetGravity();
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
