// The basketball's shots: the lob thrown from a swipe at the ball in the shooter's hands (it
// falls from then on) and the ball supply into his hands.

#include <string>
#include <vector>

#include "GameBasketball.h"
#include "eng/Actions.h"
#include "eng/AudioEngine.h"
#include "eng/Texture.h"
#include "shared/Globals.h"

using namespace basketball;

namespace {

constexpr int kMaxBallsInPlay = 10;
constexpr int kBonusEvery = 5;    // serials 5, 10, 15 ... are bonus balls
constexpr float kThrowSpin = -3;  // rad/s: backspin for a ball thrown to the left
constexpr float kThrownGravity = 1;

constexpr const char* kBallPicture[] = {"Image/basketball.png", "Image/eventball.png"};

// Ends on picture 1 again, so the shooter does not stay in the last throwing pose; six pictures at
// 0.05 s take 0.3 s. When this is null, ThrowBall still throws but leaves him still.
std::shared_ptr<eng::Action> ShooterFrames() {
    std::vector<std::string> files;
    for (int frame : {1, 2, 3, 4, 5, 1})
        files.push_back("Image/kitty/basketballmotion" + std::to_string(frame) + ".png");
    auto animation = eng::Animation::create(files, 0.05);
    return animation ? eng::Animate::create(std::move(animation)) : nullptr;
}

}  // namespace

void GameBasketball::ThrowBall(const Swipe& swipe) {
    m_vKick = ThrowVelocity({swipe.end.x - swipe.start.x, swipe.end.y - swipe.start.y},
                            swipe.seconds, m_ScreenSize.width, g_fMainScale);
    swipe.body->SetLinearVelocity(m_vKick);
    swipe.body->SetAngularVelocity(kThrowSpin);
    swipe.body->SetGravityScale(kThrownGravity);
    // A ball leaves the supply at the throw, though m_iBallOnField already rose when it reached
    // his hands. kShotThrown then holds back gameballCreatetick, which makes a ball only in
    // kShotClear.
    --m_iBall;
    m_iShotState = kShotThrown;
    if (m_Shooter) {
        if (auto frames = ShooterFrames()) m_Shooter->runAction(std::move(frames));
    }
    eng::AudioEngine::shared().playEffect("Sounds/throw.ogg");
}

void GameBasketball::gameballCreatetick(float /*dt*/) {
    if (!m_Shooter || !m_Shooter->isVisible() || !m_bPlaying || m_iBall <= 0) return;
    // An empty field with no shot state becomes kShotReady, which the next line turns away, so
    // this tick makes no ball.
    if (m_iBallOnField == 0 && m_iShotState == kShotNone) m_iShotState = kShotReady;
    if (m_iShotState != kShotClear || m_iBallOnField > kMaxBallsInPlay - 1) return;

    // Serial 10 gives 10 % 5 == 0, a bonus ball; serial 11 is one only while m_iBonusBall is above
    // 0. A credit is spent even when the serial alone earns the bonus.
    const bool bonus = m_iBallSerial % kBonusEvery == 0 || m_iBonusBall > 0;
    if (bonus && m_iBonusBall > 0) --m_iBonusBall;
    const int kind = bonus ? KIND_BONUS_BALL : KIND_BALL;
    const eng::Vec2 shooter = m_Shooter->position();
    const eng::Size size = m_Shooter->contentSize();
    // Offsets scale with the sprite: a 100 x 200 picture at scale 0.5 puts the ball 20 left of and
    // 20 above his position.
    const eng::Vec2 hands{shooter.x - size.width * 0.4f * m_Shooter->scale(),
                          shooter.y + size.height * 0.2f * m_Shooter->scale()};
    auto texture = eng::TextureCache::shared().load(kBallPicture[kind - 1]);
    addNewSpriteAtPosition(hands, texture, kind, 1.0f, 0.5f, 0.2f, false);
    ++m_iBallSerial;
    ++m_iBallOnField;
    m_iShotState = kShotReady;
}
