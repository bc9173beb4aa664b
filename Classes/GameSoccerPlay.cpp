// Heading's play: the ball service, the contact rule, the per-frame scoring and loss of balls,
// and the round clock with its clear and game-over order.

#include <vector>

#include "GameSoccer.h"
#include "GameSoccerRules.h"
#include "eng/Actions.h"
#include "eng/AudioEngine.h"
#include "eng/Texture.h"
#include "framework/EventRandom.h"
#include "framework/HudText.h"
#include "shared/Globals.h"

namespace {

constexpr int kMaxBallsInPlay = 10;
constexpr int kMaxMarksPerFrame = 10;
constexpr float kFirstServeAfter = 0.5f;  // seconds of play
constexpr float kServeHeight = 0.8f;      // of h
constexpr float kLostLeft = -0.1f;        // of w
constexpr float kLostRight = 1.2f;        // of w
constexpr float kWindRedrawChance = 0.2f;
constexpr int kWarningBelow = 5;

}  // namespace

void GameSoccer::gameballCreatetick(float /*dt*/) {
    if (!IsPlayReady() || !m_bPlaying || m_iBall < 1) return;
    if (m_fTouchTime < kFirstServeAfter || !m_bNeedBall) return;
    PlaceCharacter(m_ScreenSize.width / 2);
    const float dx = ServeOffset(EventRandom(), m_ScreenSize.width);
    if (m_iBallOnField >= kMaxBallsInPlay) return;
    const HeadingBall ball = Round().ball;
    const float random = ball == HeadingBall::Random ? EventRandom() : 0;
    auto texture = eng::TextureCache::shared().load(HeadingBallPicture(ball, random));
    const eng::Vec2 at{m_ScreenSize.width / 2 + dx, kServeHeight * m_ScreenSize.height};
    // A failed creation leaves m_bNeedBall set, so a later tick tries the serve again.
    if (!AddBody(at, texture, KIND_HEADING_BALL, 25.0f, 0.1f, 1.0f)) return;
    ++m_iBallSerial;
    ++m_iBallOnField;
    m_bNeedBall = false;
    // The run is reset at the serve, not when a ball is lost, so until then gametimetick can still
    // see a reached target on an empty field.
    m_iPoint = 0;
}

void GameSoccer::PostSolve(b2Contact* contact, const b2ContactImpulse* /*impulse*/) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (a->GetType() == b->GetType() &&
        (a->GetType() == b2Shape::e_circle || a->GetType() == b2Shape::e_polygon))
        return;
    // Either fixture may be the ball, so both orders are tried. Box2D locks the world during this
    // callback, so a dropped ball is only remembered here and MarkSpentBalls deletes it later.
    for (auto [ball, other] : {std::pair{a, b}, std::pair{b, a}}) {
        if (FixtureTag(ball) != TAG_HEADING_BALL) continue;
        if (other->GetBody() == m_pCharBody) m_bHeaded = true;
        if (FixtureTag(other) == TAG_GROUND) m_pDropBall = ball->GetBody();
    }
}

void GameSoccer::EventPlayStep(float dt) {
    m_fTouchTime += dt;
    TurnObstacles();
    // Runs before the check below because a ball lost in this frame sets m_bNeedBall, which brings
    // the cat back to the centre at once.
    MarkSpentBalls();
    if (m_bNeedBall) PlaceCharacter(m_ScreenSize.width / 2);
}

void GameSoccer::MarkSpentBalls() {
    const float w = m_ScreenSize.width;
    const float h = m_ScreenSize.height;
    std::vector<int> marks;
    // Serials are gathered during the loop and deleted after it, so a removal cannot disturb the
    // walk over m_BallMap.
    auto lose = [&](int serial) {
        marks.push_back(serial);
        m_bNeedBall = true;
        m_bHeaded = false;
        --m_iBall;
    };
    for (const auto& [body, ball] : m_BallMap) {
        if (int(marks.size()) >= kMaxMarksPerFrame) break;
        if (body == m_pDropBall) {
            lose(ball.serial);
            m_pDropBall = nullptr;
            continue;
        }
        eng::Sprite* sprite = SpriteOf(body);
        if (!sprite) continue;
        const eng::Vec2 p = sprite->position();
        // A header scores only once the ball is above half the screen height; repeated touches
        // before that just leave the same flag set and earn one point.
        if (m_bHeaded && p.y > h / 2) {
            ++m_iPoint;
            m_bHeaded = false;
            // The point is counted first, so points 1 to 9 pay 2 coins each and the tenth pays 3.
            if (m_iGameMode == MODE_STAGE) m_iEarnCoin += CoinsForPoint(m_iPoint);
        }
        if (p.x < kLostLeft * w || p.x > kLostRight * w) lose(ball.serial);
    }
    for (int serial : marks) {
        DeleteBody(serial);
        --m_iBallOnField;
    }
}

void GameSoccer::gametimetick(float /*dt*/) {
    if (!IsPlayReady() || !m_bPlaying) return;
    const bool stage = m_iGameMode == MODE_STAGE;
    SetHudText(m_TimeLabel, "Time : %d", m_iTime);
    if (m_iTime < 1) {
        TimeUp();
    } else {
        --m_iTime;
        if (m_iTime < kWarningBelow) WarnTimeRunningOut();
        // Tested before the loss below, so a player whose last ball falls after reaching the
        // target clears the round. While a ball is still in play the round goes on and the run can
        // grow.
        if (stage && m_iPoint >= RoundTarget(m_iRound) && m_BallMap.empty()) {
            m_bPlaying = false;
            EndStageRound();
        } else if (m_iBall <= 0) {
            GameOver(kGameLost);
        }
    }
    // m_bPlaying is read again because the branches above may have ended play.
    if (m_bPlaying && EventRandom() < kWindRedrawChance) SetGravity();
}

void GameSoccer::EndStageRound() {
    m_bPlaying = false;
    if (m_iPoint < RoundTarget(m_iRound)) {
        GameOver(kGameLost);
        return;
    }
    // The bonus depends on the finished round's number and its leftover balls, so it must be added
    // before both are overwritten below.
    if (Values().roundClearCoins) m_iEarnCoin += Values().roundClearCoins(m_iRound, m_iBall);
    m_iTime = Values().stageSeconds;
    ++m_iRound;
    m_iBall = Values().stageBalls;
    m_iShownBall = 0;
    m_iPoint = 0;
    m_iUseItem = 0;
    DestroyBall();
    DestroyDefender();
    m_pDropBall = nullptr;
    m_bHeaded = false;
    // A round cleared by the clock takes the ball still in play: the next round serves anew.
    m_bNeedBall = true;
    // m_iRound has already advanced, so this holds right after round kRoundCount is cleared.
    if (m_iRound > kRoundCount) {
        GameOver(kGameAllClear);
    } else {
        StartRound();
    }
}
