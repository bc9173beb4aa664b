#pragma once
// The shot of the shooting event as plain geometry: when a tap may fire, how far the gun turns,
// where the bullet appears and how fast it flies. The scene feeds in its sprites' places.

#include <box2d/box2d.h>

#include "eng/Geometry.h"

namespace shooting {

/// Why a tap fired nothing; None when it may fire.
enum class ShotRefusal {
    None,
    NotPlaying,       ///< no round running or the shooter hidden
    BelowLine,        ///< the tap lies below 0.3 h
    NoBullets,        ///< the magazine is empty
    TooSoon,          ///< less than kShotInterval since the last shot
    TooManyInFlight,  ///< kMaxBulletsInFlight bullets are still flying
    AtShooterHeight,  ///< the tap is not above the shooter's centre: no slope to fly along
};

inline constexpr float kShotInterval = 0.5f;    ///< seconds
inline constexpr int kMaxBulletsInFlight = 10;  ///< a shot needs at most 9 in flight
inline constexpr float kShotLine = 0.3f;        ///< fraction of h below which taps do not fire
inline constexpr float kBulletClimb = 50;       ///< m/s, times g_fMainScale

/// What the shot's refusals look at.
struct ShotGate {
    bool playing = false;  ///< a round runs and the shooter is shown
    eng::Vec2 tap;         ///< release point, layer points
    float screenHeight = 0;
    float shooterY = 0;  ///< the shooter's centre, layer points
    int bullets = 0;     ///< m_iBall
    float sinceLastShot = 0;
    int inFlight = 0;  ///< m_iBallOnField
};

/// The first refusal that applies, in the order a player meets them; None to fire.
[[nodiscard]] ShotRefusal CheckShot(const ShotGate& gate);

/// The gun's aim towards `tap` from `gun`, in degrees counter-clockwise from the +x axis, with
/// the shot's own value of pi.
[[nodiscard]] float ShotAngle(eng::Vec2 gun, eng::Vec2 tap);

/// Where the bullet appears: the turned gun's top edge, at its right edge for a tap right of the
/// screen's middle, else at its left edge.
[[nodiscard]] eng::Vec2 ShotSpawn(const eng::Rect& turnedGun, float tapX, float screenWidth);

/// The bullet's velocity in m/s: it climbs at kBulletClimb x `scale`, and its sideways speed
/// follows the slope from the shooter's centre to the tap. Only for taps above the shooter.
[[nodiscard]] b2Vec2 ShotVelocity(eng::Vec2 shooter, eng::Vec2 tap, float scale);

}  // namespace shooting
