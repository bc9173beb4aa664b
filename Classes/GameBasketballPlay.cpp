// The basketball's per-frame play: the hoop and defenders move, a hazard the net swallowed or
// that left the screen goes, a ball dropping into the net scores, spent balls are removed, and
// the pause item refuses a hoop that stands.

#include <array>

#include "GameBasketball.h"
#include "eng/AudioEngine.h"
#include "shared/Globals.h"

using namespace basketball;

namespace {

constexpr int kMaxMarksPerFrame = 10;
constexpr float kRefusalSeconds = 2;
constexpr EventText kNoPauseTarget{"No target to pause", "일시정지 대상 없음"};

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.minX() <= b.maxX() && b.minX() <= a.maxX() && a.minY() <= b.maxY() &&
           b.minY() <= a.maxY();
}

}  // namespace

void GameBasketball::EventPlayStep(float dt) {
    MoveGoalpost();
    CleanUpHazard();
    RemoveSpentBalls(dt);
}

void GameBasketball::CleanUpHazard() {
    // The bounds contact and the left edge are the shared hazard rules, already applied.
    if (!m_pHazardBody) return;
    const b2Vec2 m = m_pHazardBody->GetPosition();
    const eng::Vec2 p{m.x * PTM_RATIO, m.y * PTM_RATIO};
    const bool inNet = m_NetSprite && m_NetSprite->boundingBox().contains(p);
    if (inNet || p.x < 0 || p.y < 0 || p.y > m_ScreenSize.height) RemoveHazard();
}

void GameBasketball::RemoveSpentBalls(float dt) {
    const eng::Rect basket =
        m_NetSprite ? BasketRect(m_NetSprite->boundingBox()) : eng::Rect{-1, -1, 0, 0};
    const float netVy = m_pGoalBody ? m_pGoalBody->GetLinearVelocity().y : 0;
    const eng::Rect shooter = m_Shooter->boundingBox();
    std::array<int, kMaxMarksPerFrame> marks{};
    int marked = 0;
    bool atShooter = false;
    for (const auto& [body, ball] : m_BallMap) {
        if (ball.kind != KIND_BALL && ball.kind != KIND_BONUS_BALL) continue;
        eng::Sprite* sprite = SpriteOf(body);
        if (!sprite) continue;
        const eng::Rect box = sprite->boundingBox();
        if (Overlap(shooter, box)) atShooter = true;
        const b2Vec2 v = body->GetLinearVelocity();
        const eng::Vec2 top =
            BallTopPoint(sprite->position(), box, sprite->contentSize().height, sprite->scale());
        const bool basketed =
            m_NetSprite && DropsIntoBasket(basket, top, (v.y - netVy) * PTM_RATIO * dt);
        const bool spent =
            basketed || IsSpentBall({sprite->position(), v.x, !body->IsAwake()}, m_ScreenSize);
        // A ball past the frame's limit waits, and so does its basket: it must not count twice.
        if (!spent || marked >= kMaxMarksPerFrame) continue;
        marks[std::size_t(marked++)] = ball.serial;
        if (basketed) ScoreBasket(ball.kind);
    }
    if (!atShooter) m_iShotState = kShotClear;
    for (int i = 0; i < marked; ++i) {
        const int serial = marks[std::size_t(i)];
        if (serial <= 0) continue;
        DeleteBody(serial);
        --m_iBallOnField;
    }
}

void GameBasketball::ScoreBasket(int kind) {
    const EventValues& v = Values();
    const bool bonus = kind == KIND_BONUS_BALL;
    m_iPoint += bonus ? v.pointsBonus : v.pointsNormal;
    if (m_iGameMode == MODE_STAGE) m_iEarnCoin += bonus ? v.coinsBonus : v.coinsNormal;
    PlayGoalBanner();
    eng::AudioEngine::shared().playEffect("Sounds/Chime2.ogg");
}

bool GameBasketball::ApplyItem(int kind) {
    // A hoop that stands has nothing to pause; the defenders only come with a moving hoop.
    if (kind == ITEM_PAUSE && !HoopMoves()) {
        ShowItemMessage(TextFor(kNoPauseTarget, IsKorean()), kRefusalSeconds);
        return false;
    }
    return EventLayer::ApplyItem(kind);
}
