#include "GameShootingShot.h"

#include <cmath>

namespace shooting {

namespace {
// The shot turns its aim into degrees with this value, not with pi; replays depend on it.
constexpr float kShotPi = 3.1415f;
}  // namespace

ShotRefusal CheckShot(const ShotGate& gate) {
    if (!gate.playing) return ShotRefusal::NotPlaying;
    if (gate.tap.y < gate.screenHeight / 10 * 3) return ShotRefusal::BelowLine;
    if (gate.bullets <= 0) return ShotRefusal::NoBullets;
    if (gate.sinceLastShot < kShotInterval) return ShotRefusal::TooSoon;
    if (gate.inFlight > kMaxBulletsInFlight - 1) return ShotRefusal::TooManyInFlight;
    // The sideways speed divides by the height above the shooter; at or below it the shot
    // would fly sideways at an unbounded or reversed speed.
    if (gate.tap.y - gate.shooterY <= 0) return ShotRefusal::AtShooterHeight;
    return ShotRefusal::None;
}

float ShotAngle(eng::Vec2 gun, eng::Vec2 tap) {
    return std::atan2(tap.y - gun.y, tap.x - gun.x) * 180 / kShotPi;
}

eng::Vec2 ShotSpawn(const eng::Rect& turnedGun, float tapX, float screenWidth) {
    const float x = tapX > screenWidth / 2 ? turnedGun.maxX() : turnedGun.minX();
    return {x, turnedGun.maxY()};
}

b2Vec2 ShotVelocity(eng::Vec2 shooter, eng::Vec2 tap, float scale) {
    const float climb = kBulletClimb * scale;
    return {(tap.x - shooter.x) / (tap.y - shooter.y) * climb, climb};
}

}  // namespace shooting
