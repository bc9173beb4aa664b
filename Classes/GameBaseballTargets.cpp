// The can knock-down's targets: building a layout from its plan, the watch that scores fallen
// cans and fails on fallen boxes, and the hopping targets of rounds 6, 9 and 10.

#include "GameBaseball.h"
#include "GameBaseballLayout.h"
#include "data/BaseballLayouts.h"
#include "eng/Actions.h"
#include "eng/AudioEngine.h"
#include "eng/Texture.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

namespace {

constexpr float kDensity = 1.0f;
constexpr float kFriction = 0.1f;
constexpr float kRestitution = 0.3f;
// The box picture has a lid and a shadow above and below the crate itself.
constexpr float kBoxBodyShare = 0.8f;
constexpr int kFlowerParticle = 6;

// Bodies the targets keep may lose their sprite only with the body itself.
WatchedBody Watch(b2Body* body, double line) {
    // Without a body or a sprite the result is not present, so WatchTarget neither scores nor
    // fails on it.
    eng::Sprite* sprite = SpriteOf(body);
    if (!body || !sprite) return {};
    return {true, BelowLine(sprite->position(), line), body->IsAwake()};
}

// Replaces the factory's full-picture box with the crate's own height.
void ShrinkToCrate(b2Body* body, float halfWidth, float halfHeight) {
    b2Fixture* full = body->GetFixtureList();
    b2FixtureDef def;
    // The material and user data must be copied before DestroyFixture frees the old fixture. The
    // user data carries over what the factory attached, so the crate is still recognised in
    // contacts.
    def.density = full->GetDensity();
    def.friction = full->GetFriction();
    def.restitution = full->GetRestitution();
    def.userData = full->GetUserData();
    b2PolygonShape crate;
    crate.SetAsBox(halfWidth, halfHeight);
    def.shape = &crate;
    body->DestroyFixture(full);
    // Box2D clones the shape, so the local polygon may go out of scope; the body's mass is worked
    // out again from the smaller crate.
    body->CreateFixture(&def);
}

}  // namespace

void GameBaseball::CreateTarget(int round) {
    auto& cache = eng::TextureCache::shared();
    // Loads the pictures ahead of the plan, which needs their heights. One that cannot be loaded
    // counts as height 0 in the lambda below.
    for (const char* picture : kBaseballTargetPictures) (void)cache.load(picture);
    LayoutScreen screen{m_ScreenSize.width, m_ScreenSize.height, g_fMainScale,
                        [&cache](const char* picture) {
                            auto texture = cache.load(picture);
                            return texture ? float(texture->height()) : 0.0f;
                        }};
    const LayoutPlan plan = PlanLayout(round, screen, [] { return EventRandom(); });
    for (const PlannedTarget& planned : plan.targets) {
        targetbody record;
        record.iState = planned.state;
        for (const PlannedBody& body : planned.bodies) {
            // The new body comes back through the m_pLast field of its kind, from which the switch
            // fills the record. Both can kinds share one field.
            MakeTargetBody(body.kind, body.picture, body.at);
            switch (body.kind) {
                case BODY_RACK:
                    record.pRack = m_pLastRack;
                    break;
                case BODY_CAN:
                case BODY_REDCAN:
                    record.pCan = m_pLastCan;
                    break;
                case BODY_BOX:
                    record.pBox = m_pLastBox;
                    break;
                case BODY_TOPBOX:
                    record.pTopBox = m_pLastTopBox;
                    break;
            }
        }
        // A missing picture builds no rack; a target without one has nothing to stand on.
        if (record.pRack) m_Targets.push_back(record);
    }
}

b2Body* GameBaseball::MakeTargetBody(int kind, const char* picture, eng::Vec2 at) {
    auto texture = eng::TextureCache::shared().load(picture);
    b2Body* body =
        addNewSpriteAtPosition(at, texture, kind, kDensity, kFriction, kRestitution, false);
    if (!body) return nullptr;
    const float s = g_fMainScale;
    switch (kind) {
        case BODY_RACK:
            m_pLastRack = body;
            break;
        case BODY_CAN:
        case BODY_REDCAN:
            m_pLastCan = body;
            break;
        case BODY_BOX:
        case BODY_TOPBOX:
            // SetAsBox takes half sizes in metres. A picture 100 points high at scale 1 gives a
            // crate 80 high, so a half height of 40 before the division by PTM_RATIO.
            ShrinkToCrate(body, float(texture->width()) * 0.5f * s / PTM_RATIO,
                          float(texture->height()) * kBoxBodyShare * 0.5f * s / PTM_RATIO);
            (kind == BODY_BOX ? m_pLastBox : m_pLastTopBox) = body;
            break;
    }
    return body;
}

void GameBaseball::DestroyTarget() {
    std::vector<targetbody> targets;
    // The member list is empty before the first body goes, so it holds no record of a destroyed
    // body. A second call finds nothing to remove.
    targets.swap(m_Targets);
    for (const targetbody& t : targets)
        for (b2Body* body : {t.pRack, t.pCan, t.pBox, t.pTopBox}) RemoveBodyAndSprite(body);
    // These pointed into the bodies just destroyed.
    m_pLastCan = nullptr;
    m_pLastRack = nullptr;
    m_pLastBox = nullptr;
}

// Judges each target against a line taken from its own rack, so racks at different heights have
// different lines. Scored targets are still visited, because their boxes must stay up.
void GameBaseball::WatchTargets() {
    const double h = m_ScreenSize.height;
    for (targetbody& t : m_Targets) {
        eng::Sprite* rack = SpriteOf(t.pRack);
        if (!rack) continue;
        // Half the rack's drawn height: a picture 40 high at scale 0.75 gives 15.
        const double rackHalf = double(rack->contentSize().height) * 0.5 * double(rack->scale());
        const double line = DropLine(m_iRound, rackHalf, double(t.pRack->GetPosition().y), h);
        WatchedTarget seen;
        seen.state = t.iState;
        seen.can = Watch(t.pCan, line);
        // The fixture's tag decides what is a red can, not the picture shown.
        seen.redCan = t.pCan && FixtureTag(t.pCan->GetFixtureList()) == cantag::REDCAN;
        seen.box = Watch(t.pBox, line);
        seen.topBox = Watch(t.pTopBox, line);
        const WatchVerdict verdict = WatchTarget(seen);
        if (verdict.kind == WatchVerdict::Kind::Score) ScoreCan(t, verdict.points);
        if (verdict.kind == WatchVerdict::Kind::Fail) {
            // Must leave the loop at once: in ranking mode FailTarget empties m_Targets, and t
            // would refer to a record that is gone.
            FailTarget();
            return;
        }
    }
}

void GameBaseball::ScoreCan(targetbody& target, int points) {
    m_iPoint += points;
    // Coins are a fixed amount per can, whatever its points, and only in stage mode.
    if (m_iGameMode == MODE_STAGE) m_iEarnCoin += Values().coinsNormal;
    if (eng::Sprite* can = SpriteOf(target.pCan))
        show_particle(can->position(), kFlowerParticle, 2.0f, 0.1f, nullptr);
    // Shown, so the player sees each can count.
    PlayGoalBanner();
    // Keeps the same can from scoring again on the next frame, since its body stays in the world
    // below the line. It also lets TargetsCleared pass over this target.
    target.iState = TARGET_CLEAR;
    eng::AudioEngine::shared().playEffect("Sounds/Chime2.ogg");
}

void GameBaseball::FailTarget() {
    if (m_iGameMode == MODE_STAGE) {
        GameOver(kGameLost);
        return;
    }
    // Ranking mode: a point off and a fresh layout at the next once-a-second check.
    m_iPoint -= 1;
    DestroyBall();
    // An empty list counts as cleared in TargetsCleared, and that is what makes gametimetick build
    // the new layout.
    DestroyTarget();
}

void GameBaseball::HopTargets() {
    // Paused bodies have no vertical speed and would be launched again. With no balls left the
    // hops must end too: a hopping can stays awake, TargetsSettling stays true and CheckRound
    // could not report OutOfBalls.
    if (m_fPauseTime != 0 || m_iBall <= 0) return;
    const std::optional<HopRule> rule = HopRuleOf(m_iRound);
    if (!rule) return;
    const float s = g_fMainScale;
    auto hop = [](b2Body* body, float speed) {
        // Zero vertical speed stands for a body at rest on something, so one in mid-hop is left
        // alone. Any sideways speed is dropped at take-off.
        if (body->GetLinearVelocity().y == 0) body->SetLinearVelocity({0, speed});
    };
    for (targetbody& t : m_Targets) {
        if (t.pCan) {
            // Round 10 scales each can's hop: a draw of 0.5 at scale 0.8 gives 0.5 * 15 * 0.8 = 6
            // m/s. Rounds 6 and 9 use the full speed and take no draw for the can.
            const float share = rule->canDraws ? EventRandom() : 1.0f;
            hop(t.pCan, share * rule->canSpeed * s);
        }
        // The draw is made before hop looks at the body, so it is used up even while the box is in
        // the air.
        if (t.pBox && rule->boxSpeed > 0) hop(t.pBox, EventRandom() * rule->boxSpeed * s);
    }
}
