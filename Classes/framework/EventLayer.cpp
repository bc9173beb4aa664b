/*
 * Runs what the events have in common, steered by the values table given to the constructor:
 * pictures and labels, message boxes, timers and the physics world. init builds these in order and
 * gives up when a required step fails. Bodies are made by addNewSpriteAtPosition, which attaches a
 * sprite if there is a picture and lets Track file the body by its role. tick then steps the world
 * and copies each body's place to its sprite. A body leaves through RemoveBodyAndSprite, and
 * whoever stored its handle must drop it too, because Box2D frees the body.
 */
#include "framework/EventLayer.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "eng/AudioEngine.h"
#include "eng/DebugDraw.h"
#include "eng/DebugDrawing.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/NotificationCenter.h"
#include "eng/ShapeCache.h"
#include "framework/CoinShopTexts.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace {

constexpr float kMetresPerPoint = 1.0f / PTM_RATIO;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr int kDigitCell = 71;
constexpr const char* kNotification = "notification";

b2Vec2 ToMetres(eng::Vec2 p) {
    return {p.x * kMetresPerPoint, p.y * kMetresPerPoint};
}

// The ready-made emitters in the order of the particle kinds 0..8.
constexpr eng::ParticleKind kParticleKinds[] = {
    eng::ParticleKind::Fire,   eng::ParticleKind::Spiral,    eng::ParticleKind::Meteor,
    eng::ParticleKind::Galaxy, eng::ParticleKind::Sun,       eng::ParticleKind::Smoke,
    eng::ParticleKind::Flower, eng::ParticleKind::Explosion, eng::ParticleKind::Fireworks};
constexpr int kFirstStarParticle = 6;

// Texts from the host are not ours to trust: anything but a clean integer is "another value".
bool IsValueOne(const std::string& text) {
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && *first == ' ') ++first;
    // from_chars reports where it stopped and skips no blanks itself. So "  1" passes, while "1x"
    // and "1 " stop short of the end and an empty text gives an error.
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && value == 1;
}

void DropCard(std::shared_ptr<GameItem>& card) {
    if (!card) return;
    // The picture is reached through the card, so it has to leave the tree before the card is
    // released.
    if (const auto& picture = card->GetItemSprite()) picture->removeFromParent(true);
    card.reset();
}

}  // namespace

EventLayer::EventLayer(const EventValues& values) : m_Values(values) {}

EventLayer::~EventLayer() {
    // Cards first: their pictures sit in this layer's tree, which goes last.
    for (std::size_t slot = 0; slot < m_PlayItemCard.size(); ++slot) {
        DropCard(m_PlayItemCard[slot]);
        DropCard(m_MenuItemCard[slot]);
    }
    m_ContinueCard.reset();
    // The observer's callback captures this layer and must not outlive it.
    eng::NotificationCenter::shared().removeObserver(this, kNotification);
    // Without a world there are no bodies to remove, as when init failed before it reached the
    // physics.
    if (!m_pWorld) return;
    // Bodies are removed one by one while the world still exists, since RemoveBodyAndSprite does
    // nothing without it and the sprites would stay behind.
    DestroyDefender();
    DestroyBall();
    RemoveBodyAndSprite(m_pGoalBody);
    m_pGoalBody = nullptr;
    RemoveBodyAndSprite(m_pGroundBody);
    m_pGroundBody = nullptr;
    if (m_pHazardBody) {
        if (eng::Sprite* sprite = SpriteOf(m_pHazardBody)) sprite->stopAllActions();
        RemoveBodyAndSprite(m_pHazardBody);
        m_pHazardBody = nullptr;
    }
    // The world holds a plain pointer to the debug drawer, so the world goes first.
    m_pWorld.reset();
    m_pDebugDraw.reset();
}

bool EventLayer::init() {
    if (const char* missing = MissingValue(m_Values)) {
        eng::log("event %d: its values table lacks %s", m_Values.eventCode, missing);
        return false;
    }
    // Seeded before anything is built, so that draws made during the set-up already come from the
    // new sequence.
    SeedEventRandom(NextEventSeed());
    m_ScreenSize = eng::Director::shared().windowSize();
    if (!CreateScenery()) return false;
    CreatePlayers();
    if (m_Values.hazards.chance > 0) CreateHazardMark();
    if (!CreateHudSprites()) return false;
    if (!CreateHudLabels()) return false;
    eng::NotificationCenter::shared().addObserver(
        this, kNotification, [this](const std::string& text) { doNotification(text); });
    CreateMessageBoxes();
    setBackKeyEnabled(true);
    setTouchEnabled(true);
    // Has to come before the tick timer and the permanent bodies: tick uses the world without
    // testing it.
    CreateBox2dWorld(true);
    // Scheduled ahead of the game timers, so in a frame the physics step runs first and they see
    // the bodies already moved.
    schedule("tick", [this](float dt) { tick(dt); });
    ScheduleGameTimers();
    if (!CreatePermanentBodies()) return false;
    CreateMenu();
    return true;
}

bool EventLayer::CreateHudSprites() {
    const float w = m_ScreenSize.width;
    const float h = m_ScreenSize.height;
    const HudPlacement& hud = m_Values.hud;
    m_GameoverSprite = AddScaledSprite("Image/gameover.png", {0.5f, 0.5f}, 0, false);
    m_GoalSprite = AddScaledSprite("Image/goal.png", hud.goalSprite, 0, false);
    if (!m_GameoverSprite || !m_GoalSprite) return false;
    // This picture may be missing without stopping the event; the goal, game over and round
    // pictures may not.
    m_Itembox = AddScaledSprite("Item/Tbox1.png", {0.5f, 0.5f}, 9, false);
    for (int round = 1; round <= kRoundCount; ++round) {
        char file[64];
        std::snprintf(file, sizeof file, "Image/round/round%d.png", round);
        eng::Sprite* sprite = AddScaledSprite(file, {0.5f, 0.5f}, 9, false);
        if (!sprite) return false;
        m_RoundSprite[static_cast<std::size_t>(round - 1)] = sprite;
    }
    if (!hud.hasDigits) return true;
    for (int digit = 0; digit < 10; ++digit) {
        // Number.png is a strip of square cells, so digit 7 is cut out from x = 7 x 71 = 497. All
        // ten sit hidden on the same spot, and showing a number means making one of them visible.
        auto cell = eng::Sprite::create(
            "Image/Number.png", eng::Rect(float(kDigitCell * digit), 0, kDigitCell, kDigitCell));
        if (!cell) return false;
        cell->setScale(g_fMainScale);
        cell->setPosition(hud.digits.x * w, hud.digits.y * h);
        cell->setVisible(false);
        m_NumberSprite[static_cast<std::size_t>(digit)] = cell.get();
        addChild(cell, 2);
    }
    return true;
}

bool EventLayer::CreateHudLabels() {
    const float w = m_ScreenSize.width;
    const float h = m_ScreenSize.height;
    const HudPlacement& hud = m_Values.hud;
    const float fontSize = hud.labelFontSize * g_fMainScale;
    // Anchors the label by its top left corner, so text grows to the right and down from the given
    // place. Returns null when the label cannot be made.
    auto topBar = [&](const std::string& text, ScreenPlace place) -> eng::Label* {
        auto label = eng::Label::create(text, "Arial", fontSize);
        if (!label) return nullptr;
        label->setAnchorPoint({0, 1});
        label->setPosition(place.x * w, place.y * h);
        label->setColor(hud.labelColor);
        eng::Label* raw = label.get();
        addChild(label, 1);
        return raw;
    };
    m_TimeLabel = topBar("", hud.timeLabel);
    m_ScoreLabel = topBar("", hud.scoreLabel);
    if (auto msg = eng::Label::create("", "Arial", 30 * g_fMainScale)) {
        msg->setPosition(0.5f * w, 0.75f * h);
        msg->setColor({255, 0, 0});
        m_MsgLabel = msg.get();
        addChild(msg, 1);
    }
    char coins[32];
    std::snprintf(coins, sizeof coins, "     %d  ", g_iGameMoney);
    m_CoinLabel = topBar(coins, hud.coinLabel);
    m_CoinIcon = nullptr;
    if (auto icon = eng::Sprite::create("Item/coin.png")) {
        icon->setAnchorPoint(hud.coinIconAnchor);
        icon->setPosition(hud.coinIcon.x * w, hud.coinIcon.y * h);
        icon->setScale(hud.coinIconScale * g_fMainScale);
        m_CoinIcon = icon.get();
        addChild(icon, 1);
    }
    // Only the coin icon decides the result; a label that could not be made just leaves its
    // pointer null.
    return m_CoinIcon != nullptr;
}

void EventLayer::CreateMessageBoxes() {
    const eng::Vec2 centre{m_ScreenSize.width / 2, m_ScreenSize.height / 2};
    const bool korean = g_NationCode == NATION_KOREAN;
    // A box whose sprite could not be built is left out of the tree, and the set-up goes on.
    auto add = [this](TesaMessageBox& box, eng::Vec2 point, const char* text, int type,
                      float fontSize, int style, int z) {
        if (auto sprite = box.CreateMessageBox(point, text, type, fontSize, style))
            addChild(sprite, z);
    };
    // One layer above the other boxes, so the pause box is drawn over them.
    add(*m_PauseBox, centre, "", 30, 40, 1, 11);
    add(*m_NoticeBox, centre, "NetWork error", 3, 30, 2, 10);
    add(*m_RoundBox, centre, "", 4, 30, korean ? 2 : 1, 10);
    add(*m_HowToBox, centre, "", m_Values.howToBoxType, 40, 1, 10);
    add(*m_CoinShopBox, {centre.x, 0.7f * m_ScreenSize.height}, TextFor(kCoinShopBoxText, korean),
        19, 30, 2, 10);
}

bool EventLayer::CreateBox2dWorld(bool debugDraw) {
    b2Vec2 gravity = m_Values.gravity;
    // Where the table asks for it, gravity grows with the pictures: -10 at a scale of 1.5 becomes
    // -15.
    if (m_Values.gravityTimesScale) gravity *= g_fMainScale;
    m_pWorld = std::make_unique<b2World>(gravity);
    m_pWorld->SetAllowSleeping(true);
    if (m_Values.hasContactListener) m_pWorld->SetContactListener(this);
    // Sweeps fast bodies along their path, so a ball does not pass through a thin ground edge
    // between two steps.
    m_pWorld->SetContinuousPhysics(true);
    if (debugDraw) {
        m_pDebugDraw = std::make_unique<eng::DebugDraw>(PTM_RATIO);
        m_pWorld->SetDebugDraw(m_pDebugDraw.get());
        m_pDebugDraw->SetFlags(b2Draw::e_shapeBit | b2Draw::e_jointBit);
    }
    m_bTouchBall = false;
    CreateGround();
    return true;
}

void EventLayer::ScheduleGameTimers() {
    // Timers of one target fire in the order they were scheduled, so the order is the rule.
    auto ballTimer = [this] {
        // An interval of 0 or less means that the event has no timed balls.
        if (m_Values.ballCreateInterval <= 0) return;
        schedule(
            "gameballCreatetick", [this](float dt) { gameballCreatetick(dt); },
            m_Values.ballCreateInterval);
    };
    schedule("gameplaytick", [this](float dt) { gameplaytick(dt); });
    if (m_Values.targetCreateInterval > 0) {
        schedule(
            "gameTargetCreatetick", [this](float dt) { gameTargetCreatetick(dt); },
            m_Values.targetCreateInterval);
    }
    // The flag moves just the ball timer. Unset, the order is play, target, ball, time, message;
    // set, the ball comes after the message.
    if (!m_Values.ballTimerLast) ballTimer();
    schedule(
        "gametimetick", [this](float dt) { gametimetick(dt); }, 1.0f);
    schedule("gameMsgtick", [this](float dt) { gameMsgtick(dt); });
    if (m_Values.ballTimerLast) ballTimer();
}

const BodyKind* EventLayer::FindKind(int kind) const {
    for (const BodyKind& entry : BodyKinds())
        if (entry.kind == kind) return &entry;
    return nullptr;
}

// Takes the point in screen points and gives the body its place in metres. A null result leaves
// nothing behind: no body in the world, no sprite in the tree and no entry in the lists.
b2Body* EventLayer::addNewSpriteAtPosition(eng::Vec2 point, std::shared_ptr<eng::Texture> texture,
                                           int kind, float density, float friction,
                                           float restitution, bool /*flag*/) {
    const BodyKind* entry = FindKind(kind);
    if (!entry || !m_pWorld) return nullptr;
    // A circle or box takes its size from the picture; without one it would be degenerate.
    if (!texture && entry->shape != BodyShape::ShapeCache) return nullptr;
    std::shared_ptr<eng::Sprite> sprite;
    if (texture) {
        sprite = eng::Sprite::createWithTexture(texture);
        sprite->setPosition(point);
        if (entry->shape != BodyShape::ShapeCache) sprite->setScale(g_fMainScale);
    }

    b2BodyDef def;
    def.type = entry->type;
    def.position = ToMetres(point);
    // The body keeps a plain pointer while the tree owns the sprite from addChild on. Removing a
    // sprite without its body would leave tick with a dangling pointer.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(sprite.get());
    b2Body* body = m_pWorld->CreateBody(&def);

    b2FixtureDef material;
    material.density = density;
    material.friction = friction;
    material.restitution = restitution;
    AddShape(*body, *entry, texture.get(), sprite.get(), material);
    // Happens when the shape cache does not know the name. The sprite is not in the tree yet, so
    // it goes away with its local pointer.
    if (!body->GetFixtureList()) {
        m_pWorld->DestroyBody(body);
        return nullptr;
    }
    if (sprite) addChild(sprite, entry->shape == BodyShape::ShapeCache ? 5 : 6);
    // Comes last, so a body that failed above never gets into a list.
    Track(body, *entry, sprite.get());
    return body;
}

void EventLayer::AddShape(b2Body& body, const BodyKind& kind, const eng::Texture* texture,
                          eng::Sprite* sprite, const b2FixtureDef& material) {
    b2FixtureDef fixture = material;
    // Tag 0 stands for no tag: the pointer stays null and FixtureTag reads it back as 0.
    if (kind.tag > 0) fixture.userData.pointer = TagData(kind.tag);
    switch (kind.shape) {
        case BodyShape::Circle: {
            b2CircleShape circle;
            // The radius comes from the width alone, so the picture should be square. A width of
            // 60 at scale 1.5 gives 60 x 0.5 x 1.5 = 45 points, then divided into metres.
            circle.m_radius = sprite->contentSize().width * 0.5f * sprite->scale() / PTM_RATIO;
            // The shape may live on the stack, because CreateFixture makes its own copy.
            fixture.shape = &circle;
            body.CreateFixture(&fixture);
            return;
        }
        case BodyShape::Box: {
            b2PolygonShape box;
            // SetAsBox takes half the width and half the height: a picture of 80 by 40 at scale 2
            // passes 80 and 40 points, in metres.
            box.SetAsBox(float(texture->width()) * 0.5f * g_fMainScale / PTM_RATIO,
                         float(texture->height()) * 0.5f * g_fMainScale / PTM_RATIO);
            fixture.shape = &box;
            body.CreateFixture(&fixture);
            return;
        }
        case BodyShape::ShapeCache: {
            const eng::ShapeCache& shapes = eng::ShapeCache::shared();
            const std::string name = ShapeName(kind.kind);
            if (!shapes.addFixturesToBody(&body, name)) return;
            // The cache creates the fixtures itself, so the caller's material and tag are written
            // over each of them afterwards.
            for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
                f->SetDensity(material.density);
                f->SetFriction(material.friction);
                f->SetRestitution(material.restitution);
                f->GetUserData().pointer = fixture.userData.pointer;
            }
            // SetDensity alone does not change a body's mass; it is worked out again here.
            body.ResetMassData();
            const b2Vec2 anchor = shapes.anchorPoint(name);
            // Lines the picture up with the origin that the cached outline was drawn around.
            if (sprite) sprite->setAnchorPoint({anchor.x, anchor.y});
            return;
        }
    }
}

void EventLayer::Track(b2Body* body, const BodyKind& kind, eng::Sprite* sprite) {
    switch (kind.role) {
        case BodyRole::Ball:
            body->SetGravityScale(m_Values.ballGravityScale);
            // The ball takes the current serial, and bodies created under the same serial are
            // later removed together by DeleteBody.
            m_BallMap[body] = Gameball{kind.kind, m_iBallSerial};
            return;
        case BodyRole::Obstacle:
            m_Defenders.push_back(body);
            return;
        case BodyRole::Hazard:
            m_pHazardBody = body;
            return;
        case BodyRole::Goal:
            m_pGoalBody = body;
            // The goal body still collides; only its picture is hidden.
            if (sprite) sprite->setVisible(false);
            return;
        case BodyRole::Other:
            return;
    }
}

void EventLayer::Untrack(b2Body* body) {
    // A touch that began on a ball must not keep the handle of a ball that is gone.
    if (m_pTouchBody == body) {
        m_pTouchBody = nullptr;
        m_bTouchBall = false;
    }
}

// Accepts null. The handle is dead afterwards, so the caller has to clear its own copy. Do not
// call it from a contact callback, since Box2D does not allow a body to be destroyed during a
// step.
void EventLayer::RemoveBodyAndSprite(b2Body* body) {
    if (!body || !m_pWorld) return;
    Untrack(body);
    if (eng::Sprite* sprite = SpriteOf(body)) sprite->removeFromParent(true);
    m_pWorld->DestroyBody(body);
}

// Takes metres, not points, and a tag of at least 1. The ground body must exist already.
void EventLayer::AddGroundEdge(b2Vec2 a, b2Vec2 b, int tag) {
    b2EdgeShape shape;
    shape.SetTwoSided(a, b);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 0;
    fixture.friction = 0.2f;
    fixture.restitution = 0;
    fixture.userData.pointer = TagData(tag);
    m_pGroundBody->CreateFixture(&fixture);
}

void EventLayer::tick(float dt) {
    m_pWorld->Step(dt, kVelocityIterations, kPositionIterations);
    for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext()) {
        eng::Sprite* sprite = SpriteOf(body);
        // Bodies made without a picture have nothing to move.
        if (!sprite) continue;
        const b2Vec2 p = body->GetPosition();
        sprite->setPosition(p.x * PTM_RATIO, p.y * PTM_RATIO);
        // Box2D counts radians counter-clockwise and the sprite counts degrees clockwise, hence
        // the sign: a quarter turn of 1.5708 becomes -90.
        sprite->setRotation(-(body->GetAngle() * kDegreesPerRadian));
    }
}

void EventLayer::DeleteBody(int serial) {
    for (auto it = m_BallMap.begin(); it != m_BallMap.end();) {
        if (it->second.serial != serial) {
            ++it;
            continue;
        }
        b2Body* body = it->first;
        // The entry is erased first, which also yields the next iterator, so the map never holds a
        // destroyed body. The loop goes on to the end because several bodies can share the serial.
        it = m_BallMap.erase(it);
        RemoveBodyAndSprite(body);
    }
}

void EventLayer::DestroyBall() {
    std::vector<b2Body*> balls;
    balls.reserve(m_BallMap.size());
    for (const auto& [body, ball] : m_BallMap) balls.push_back(body);
    // The map is emptied before the first body is destroyed, so nothing that runs during the
    // removal finds a dead handle in it.
    m_BallMap.clear();
    for (b2Body* body : balls) RemoveBodyAndSprite(body);
    m_iBallOnField = 0;
    // Serials start again at 1, so a serial remembered from before this call may match a new ball.
    m_iBallSerial = 1;
}

void EventLayer::DestroyDefender() {
    std::list<b2Body*> defenders;
    // The swap empties the member list before any body goes, for the same reason as in
    // DestroyBall.
    defenders.swap(m_Defenders);
    for (b2Body* body : defenders) RemoveBodyAndSprite(body);
}

b2Body* EventLayer::getBodyAtTap(eng::Vec2 point) const {
    if (!m_pWorld) return nullptr;
    const b2Vec2 p = ToMetres(point);
    for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() != b2_dynamicBody) continue;
        const b2Fixture* first = body->GetFixtureList();
        // Tests just the first fixture of a body, so a tap on another part of a compound body
        // misses. Box2D lists the newest body first, and that one wins where two overlap.
        if (first && first->TestPoint(p)) return body;
    }
    return nullptr;
}

eng::ParticleSystem* EventLayer::show_particle(eng::Vec2 point, int kind, float scale,
                                               float duration,
                                               std::shared_ptr<eng::Action> sequence) {
    // A kind outside 0 to 8 is refused here, before it is used as an index.
    if (kind < 0 || kind >= int(std::size(kParticleKinds))) return nullptr;
    auto system = eng::ParticleSystem::create(kParticleKinds[kind]);
    if (!system) return nullptr;
    // Kinds 0 to 5 use the fire picture; flower, explosion and fireworks use the stars.
    system->setTextureFile(kind < kFirstStarParticle ? "Particles/fire.png"
                                                     : "Particles/stars.png");
    system->setDuration(duration);
    system->setScale(scale);
    system->setPosition(point);
    // The system removes itself when it has finished, so the returned pointer must not be kept
    // beyond that.
    system->setAutoRemoveOnFinish(true);
    eng::ParticleSystem* raw = system.get();
    addChild(system, 5);
    if (sequence) raw->runAction(std::move(sequence));
    return raw;
}

bool EventLayer::AnyBoxOpen() const {
    return m_PauseBox->TesaBoxIsOpen() || m_NoticeBox->TesaBoxIsOpen() ||
           m_CoinShopBox->TesaBoxIsOpen() || m_RoundBox->TesaBoxIsOpen() ||
           m_HowToBox->TesaBoxIsOpen();
}

void EventLayer::onBackKey() {
    // A second open would count the box twice and one close would then never balance it.
    if (AnyBoxOpen()) return;
    // The menu is switched off while the pause box is open, so a tap cannot reach its items;
    // without a visible menu the box gets null.
    if (m_Menu && m_Menu->isVisible()) {
        m_PauseBox->TesaBoxOpen(m_Menu);
        m_Menu->setEnabled(false);
    } else {
        m_PauseBox->TesaBoxOpen(nullptr);
    }
}

// A text of 1 acts like the back key. Everything else, an empty text included, pauses the director
// and the music.
void EventLayer::doNotification(const std::string& text) {
    if (IsValueOne(text)) {
        onBackKey();
        return;
    }
    eng::Director::shared().pause();
    eng::AudioEngine::shared().pauseBackgroundMusic();
}

void EventLayer::draw(eng::Renderer& renderer, const eng::DrawState& state) {
    eng::Layer::draw(renderer, state);
    if (!m_pDebugDraw || !m_pWorld || !renderer.debugOutlinesShown()) return;
    // The drawer keeps one frame's outlines, drawn in this layer's slot under its pictures.
    m_pDebugDraw->clear();
    // This only collects the outlines in the drawer; the call below puts them on the screen.
    m_pWorld->DebugDraw();
    eng::drawDebugPrimitives(renderer, *m_pDebugDraw, state.transform);
}

eng::Sprite* EventLayer::AddBackground(const std::string& file) {
    auto sprite = eng::Sprite::create(file);
    if (!sprite) return nullptr;
    const eng::Size size = sprite->contentSize();
    sprite->setPosition(m_ScreenSize.width / 2, m_ScreenSize.height / 2);
    // Each axis is stretched on its own to fill the window: 480 by 320 in a window of 960 by 720
    // gives 2 and 2.25. A picture of size zero is left unscaled to avoid a division by zero.
    if (size.width > 0 && size.height > 0) {
        sprite->setScaleX(m_ScreenSize.width / size.width);
        sprite->setScaleY(m_ScreenSize.height / size.height);
    }
    eng::Sprite* raw = sprite.get();
    addChild(sprite, 0);
    return raw;
}

// The tree owns the sprite, so the returned pointer is good for as long as it stays a child of
// this layer. Null means the picture could not be made.
eng::Sprite* EventLayer::AddScaledSprite(const std::string& file, ScreenPlace place, int z,
                                         bool visible) {
    auto sprite = eng::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setScale(g_fMainScale);
    sprite->setPosition(place.x * m_ScreenSize.width, place.y * m_ScreenSize.height);
    sprite->setVisible(visible);
    eng::Sprite* raw = sprite.get();
    addChild(sprite, z);
    return raw;
}

// Tags count from 1, so tag 3 gives the address of element 2, and 0 would index far outside.
// Fixtures hold this address, so they must not outlive the layer.
std::uintptr_t EventLayer::TagData(int tag) {
    return reinterpret_cast<std::uintptr_t>(&m_iFixtureTag[static_cast<std::size_t>(tag - 1)]);
}

int EventLayer::FixtureTag(b2Fixture* fixture) {
    // The user data is the address of a tag, not the tag itself, and is null for a fixture without
    // one.
    const auto* tag = reinterpret_cast<const int*>(fixture->GetUserData().pointer);
    return tag ? *tag : 0;
}
