#pragma once
// What a bullet's hit on each kind of target is worth and how it looks.

namespace shooting {

/// The outcome of a bullet hitting a fixture of one tag.
struct HitRule {
    int tag = 0;
    int points = 0;    ///< added to m_iPoint; bombs take points away
    int coins = 0;     ///< added to m_iEarnCoin in stage mode only
    int particle = 0;  ///< show_particle kind
    float particleScale = 0;
    float particleSeconds = 0;
};

/// Particle kind of the exploding ring, loaded from its own plist.
inline constexpr int kExplodingRingParticle = 9;
inline constexpr const char* kExplodingRingFile = "Particles/ExplodingRing.plist";

/// The rule for a bullet against `tag`; null when a bullet hitting it does nothing (another
/// bullet, the untagged ground, an unknown tag).
[[nodiscard]] const HitRule* HitRuleFor(int tag);

/// The tag of the fixture a bullet hit, given the two fixtures' tags in either order: 0 unless
/// exactly one of them is a bullet and the other carries a tag.
[[nodiscard]] int HitTargetTag(int tagA, int tagB);

}  // namespace shooting
