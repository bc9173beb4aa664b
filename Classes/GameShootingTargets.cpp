// The shooting event's sky: the launch tick with its bomb alternation, the bodies made from the
// launch plans, the target records and their removal.

#include "GameShooting.h"
#include "eng/Texture.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

using namespace shooting;

namespace {

constexpr float kTargetDensity = 1;
constexpr float kTargetFriction = 0.1f;
constexpr float kTargetRestitution = 0.3f;

// Targets and bombs share a negative group, so they pass through each other; bullets and the
// floor still stop them.
b2Filter TargetFilter() {
    b2Filter filter;
    filter.categoryBits = 0x0100;
    filter.maskBits = 0x01FF;
    filter.groupIndex = -1;
    return filter;
}

}  // namespace

void GameShooting::gameTargetCreatetick(float /*dt*/) {
    if (!m_Shooter || !m_Shooter->isVisible() || !m_bPlaying) return;
    if (!TickTriesBomb(EventRandom(), m_bLastObstacle)) {
        CreateTarget(m_iRound);
        m_bLastObstacle = false;
    } else {
        CreateObstacle(m_iRound);
        m_bLastObstacle = true;
    }
}

void GameShooting::CreateTarget(int round) {
    const auto plan = PlanTarget(round, EventRandom, m_ScreenSize, g_fMainScale);
    if (plan) LaunchBody(*plan);
}

void GameShooting::CreateObstacle(int round) {
    const auto plan = PlanObstacle(round, m_fClearTime, EventRandom, m_ScreenSize, g_fMainScale);
    if (plan) LaunchBody(*plan);
}

void GameShooting::LaunchBody(const Launch& launch) {
    auto texture = eng::TextureCache::shared().load(launch.picture);
    m_pLastTarget = addNewSpriteAtPosition(launch.point, texture, launch.kind, kTargetDensity,
                                           kTargetFriction, kTargetRestitution, false);
    if (!m_pLastTarget) return;
    DrawAtBodyDepth(m_pLastTarget);
    for (b2Fixture* f = m_pLastTarget->GetFixtureList(); f; f = f->GetNext())
        f->SetFilterData(TargetFilter());
    m_pLastTarget->SetLinearVelocity(launch.velocity);
    if (launch.spin != 0) m_pLastTarget->SetAngularVelocity(launch.spin);
    m_Targets.push_back({int(m_Targets.size()) + 1, m_pLastTarget, TARGET_LIVE});
    m_pLastTarget = nullptr;
}

void GameShooting::DrawAtBodyDepth(b2Body* body) {
    // The shared factory draws bodies over the scenery at z 6; here they fly among the labels at
    // z 1 and a bullet leaves from under the gun's muzzle (z 2).
    constexpr int kBodyZ = 1;
    if (eng::Sprite* sprite = SpriteOf(body)) reorderChild(sprite, kBodyZ);
}

void GameShooting::DeleteTarget(b2Body* body) {
    for (targetbody& record : m_Targets) {
        if (record.pBody != body) continue;
        record.iState = TARGET_HIT;
        return;
    }
}

void GameShooting::DestroyTarget() {
    for (const targetbody& record : m_Targets) RemoveBodyAndSprite(record.pBody);
    m_Targets.clear();
    m_pLastTarget = nullptr;
}

void GameShooting::SweepHitTargets() {
    std::erase_if(m_Targets, [this](const targetbody& record) {
        if (record.iState != TARGET_HIT) return false;
        RemoveBodyAndSprite(record.pBody);
        return true;
    });
}

void GameShooting::SweepBullets() {
    constexpr std::size_t kMaxMarksPerFrame = 10;
    std::vector<int> marks;
    for (const auto& [body, ball] : m_BallMap) {
        if (marks.size() >= kMaxMarksPerFrame) break;
        if (ball.kind != BODY_BULLET) continue;
        const eng::Sprite* sprite = SpriteOf(body);
        if (!sprite) continue;
        const float x = sprite->position().x;
        if (x < 0 || x > m_ScreenSize.width) marks.push_back(ball.serial);
    }
    for (int serial : marks) {
        DeleteBody(serial);
        --m_iBallOnField;
    }
}
