/*
 * Reduces a contact's two tags to the one a bullet struck, then looks up what that hit is worth;
 * no hit gives tag 0, which has no rule.
 */
#include "GameShootingHits.h"

#include "GameShootingKinds.h"

namespace shooting {

namespace {

constexpr int kSmoke = 5;
constexpr int kMeteor = 2;

constexpr HitRule kHitRules[] = {
    {TAG_TARGET, 1, 1, kExplodingRingParticle, 0.5f, 0.1f},
    {TAG_BONUS_TARGET, 2, 3, kExplodingRingParticle, 0.5f, 0.1f},
    {TAG_BOMB, -1, 0, kSmoke, 5, 1},
    {TAG_BOMB2, -2, 0, kMeteor, 3, 1},
};

}  // namespace

const HitRule* HitRuleFor(int tag) {
    for (const HitRule& rule : kHitRules)
        if (rule.tag == tag) return &rule;
    return nullptr;
}

int HitTargetTag(int tagA, int tagB) {
    // Tags 1 and 4 give 4 in either order.
    if (tagA == TAG_BULLET && tagB != TAG_BULLET) return tagB;
    if (tagB == TAG_BULLET && tagA != TAG_BULLET) return tagA;
    return 0;
}

}  // namespace shooting
