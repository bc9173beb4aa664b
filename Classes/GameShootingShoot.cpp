// The shooting event's shot: a lifted finger turns the gun towards the release point and fires
// a bullet there, within the shot's refusals.

#include <string>
#include <vector>

#include "GameShooting.h"
#include "GameShootingShot.h"
#include "eng/Actions.h"
#include "eng/AudioEngine.h"
#include "eng/Texture.h"
#include "shared/Globals.h"

using namespace shooting;

namespace {

constexpr float kRadiansPerDegree = 0.0174533f;
constexpr double kGunSwingBack = 0.5;   // seconds
constexpr double kShooterFrame = 0.05;  // seconds

std::shared_ptr<eng::Action> ShooterFrames() {
    auto animation = eng::Animation::create(
        {"Image/kitty/shootingmotion1.png", "Image/kitty/shootingmotion2.png",
         "Image/kitty/shootingmotion1.png"},
        kShooterFrame);
    return animation ? eng::Animate::create(std::move(animation)) : nullptr;
}

}  // namespace

void GameShooting::OnTouchLifted(const Swipe& swipe) {
    gameballCreatetick(swipe.end);
}

void GameShooting::gameballCreatetick(eng::Vec2 p) {
    ShotGate gate;
    // Shoot uses the cat and the gun unchecked, so both must be part of this condition.
    gate.playing = m_bPlaying && m_Shooter && m_Shooter->isVisible() && m_Gun;
    gate.tap = p;
    gate.screenHeight = m_ScreenSize.height;
    gate.shooterY = m_Shooter ? m_Shooter->position().y : 0;
    gate.bullets = m_iBall;
    gate.sinceLastShot = m_fShotTime;
    gate.inFlight = m_iBallOnField;
    if (CheckShot(gate) != ShotRefusal::None) return;
    Shoot(p);
}

void GameShooting::Shoot(eng::Vec2 p) {
    const float e = ShotAngle(m_Gun->position(), p);
    // A swing still running from the last shot would go on adding to the new angle.
    m_Gun->stopAllActions();
    // The gun's rest position points up and sprite rotation runs clockwise: an aim of 60 degrees
    // turns it by 30, and the swing back takes off the same 30.
    m_Gun->setRotation(90 - e);
    m_Gun->runAction(eng::RotateBy::create(kGunSwingBack, -(90 - e)));
    // Read after the turn, so the box is that of the aimed gun.
    const eng::Vec2 spawn = ShotSpawn(m_Gun->boundingBox(), p.x, m_ScreenSize.width);

    auto texture = eng::TextureCache::shared().load("Image/Shooting/bullet.png");
    b2Body* bullet = addNewSpriteAtPosition(spawn, texture, BODY_BULLET, 100, 0.1f, 0.3f, false);
    // Leaving before the counters means a failed body costs no bullet and no waiting time.
    if (!bullet) return;
    DrawAtBodyDepth(bullet);
    // Box2D angles run counter-clockwise in radians, hence the opposite sign to the gun's
    // rotation.
    bullet->SetTransform(bullet->GetPosition(), (e - 90) * kRadiansPerDegree);
    // CheckShot has refused taps level with or below the cat, so the slope's divisor is above
    // zero.
    bullet->SetLinearVelocity(ShotVelocity(m_Shooter->position(), p, g_fMainScale));
    ++m_iBallSerial;
    // SweepBullets takes this back once the bullet leaves sideways.
    ++m_iBallOnField;
    --m_iBall;

    if (auto frames = ShooterFrames()) m_Shooter->runAction(std::move(frames));
    eng::AudioEngine::shared().playEffect("Sounds/shooting.ogg");
    m_fShotTime = 0;
}
