// The can knock-down's throws: grabbing the ball in the cat's hand, the throw from the swipe,
// the ball supply and the sweep of spent balls.

#include <vector>

#include "GameBaseball.h"
#include "eng/Actions.h"
#include "eng/AudioEngine.h"
#include "eng/Log.h"
#include "eng/Texture.h"
#include "shared/Globals.h"

namespace {

constexpr int kMaxMarksPerFrame = 10;
constexpr int kMaxBallsInPlay = 10;
constexpr float kThrowSpin = 3;  // rad/s
constexpr const char* kBallPicture = "Image/baseball.png";

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.minX() <= b.maxX() && b.minX() <= a.maxX() && a.minY() <= b.maxY() &&
           b.minY() <= a.maxY();
}

std::shared_ptr<eng::Action> ThrowFrames() {
    std::vector<std::string> files;
    for (int frame : {1, 2, 3, 4, 1})
        files.push_back("Image/kitty/baseballmotion" + std::to_string(frame) + ".png");
    auto animation = eng::Animation::create(files, 0.03);
    return animation ? eng::Animate::create(std::move(animation)) : nullptr;
}

}  // namespace

void GameBaseball::ThrowBall(const Swipe& swipe) {
    b2Body* ball = swipe.body;
    ball->SetAwake(true);
    m_fTouchTime = swipe.seconds;
    const eng::Vec2 delta{swipe.end.x - swipe.start.x, swipe.end.y - swipe.start.y};
    m_vKick = ThrowVelocity(delta, swipe.seconds, m_ScreenSize.width, g_fMainScale);
    eng::log(swipe.lifted ? "ENDSPEED:%0.2f" : "MOVESPEED:%0.2f", double(m_vKick.x));
    ball->SetLinearVelocity(m_vKick);
    if (ball->GetType() != b2_staticBody) {
        ball->SetAwake(true);
        ball->SetAngularVelocity(kThrowSpin);
    }
    ball->SetGravityScale(1);
    --m_iBall;
    m_iShotState = kShotThrown;
    if (auto frames = ThrowFrames()) m_Shooter->runAction(std::move(frames));
    eng::AudioEngine::shared().playEffect("Sounds/throw.ogg");
}

void GameBaseball::gameballCreatetick(float /*dt*/) {
    if (!IsPlayReady() || !m_bPlaying || m_iBall <= 0) return;
    if (m_iBallOnField == 0 && m_iShotState == kShotNone) m_iShotState = kShotReady;
    if (m_iShotState != kShotClear || m_iBallOnField > kMaxBallsInPlay - 1) return;
    // Gravity scale 0 from the factory: the ball hangs in the cat's hand until thrown.
    auto texture = eng::TextureCache::shared().load(kBallPicture);
    addNewSpriteAtPosition(m_Shooter->position(), texture, BODY_BALL, 5.0f, 0.1f, 0.3f, false);
    ++m_iBallSerial;
    ++m_iBallOnField;
    m_iShotState = kShotReady;
}

void GameBaseball::SweepBalls() {
    const eng::Rect cat = m_Shooter->boundingBox();
    int marks[kMaxMarksPerFrame];
    int markCount = 0;
    bool atCat = false;
    for (const auto& [body, ball] : m_BallMap) {
        if (ball.kind != BODY_BALL) continue;
        eng::Sprite* sprite = SpriteOf(body);
        if (!sprite) continue;
        if (Overlap(cat, sprite->boundingBox())) atCat = true;
        // One mark per ball: a ball counted twice would take two off the balls in play. A ball
        // past the frame's limit waits for a later frame.
        if (markCount == kMaxMarksPerFrame) continue;
        const eng::Vec2 p = sprite->position();
        if (BallSpent(p.x, body->GetLinearVelocity().x, body->IsAwake(), m_ScreenSize.width))
            marks[markCount++] = ball.serial;
    }
    if (!atCat) m_iShotState = kShotClear;
    for (int i = 0; i < markCount; ++i) {
        DeleteBody(marks[i]);
        --m_iBallOnField;
    }
}
