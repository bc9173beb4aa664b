// What a bullet's hit is worth on each tag, and which fixture pairs are a bullet's hit at all.

#include <gtest/gtest.h>

#include "GameShootingHits.h"
#include "GameShootingKinds.h"

namespace {

using namespace shooting;

// Exercises two lookups without building a scene. HitRuleFor turns a struck tag into its row of
// points, coins and particle settings, and HitTargetTag reduces the two tags of a fixture pair to
// the struck one, or to 0.
TEST(ShootingHits, PointsCoinsAndParticleByTag) {
    struct {
        int tag;
        int points, coins, particle;
        float scale, seconds;
    } const cases[] = {
        {TAG_TARGET, 1, 1, kExplodingRingParticle, 0.5f, 0.1f},
        {TAG_BONUS_TARGET, 2, 3, kExplodingRingParticle, 0.5f, 0.1f},
        {TAG_BOMB, -1, 0, 5, 5, 1},
        {TAG_BOMB2, -2, 0, 2, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const HitRule* rule = HitRuleFor(c.tag);
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->points, c.points);
        EXPECT_EQ(rule->coins, c.coins);
        EXPECT_EQ(rule->particle, c.particle);
        EXPECT_FLOAT_EQ(rule->particleScale, c.scale);
        EXPECT_FLOAT_EQ(rule->particleSeconds, c.seconds);
    }
    // Null means the tag has no reward, so a caller has to test the pointer before reading a
    // field.
    EXPECT_EQ(HitRuleFor(TAG_BULLET), nullptr);
    EXPECT_EQ(HitRuleFor(0), nullptr);
}

// The bullet may stand on either side of the pair: {TAG_BOMB2, TAG_BULLET} yields TAG_BOMB2 just
// as {TAG_BULLET, TAG_TARGET} yields TAG_TARGET.
TEST(ShootingHits, OnlyABulletAgainstAnotherTaggedFixtureIsAHit) {
    struct {
        int a, b, hit;
    } const cases[] = {
        {TAG_BULLET, TAG_TARGET, TAG_TARGET},
        {TAG_BOMB2, TAG_BULLET, TAG_BOMB2},
        {TAG_BULLET, TAG_BULLET, 0},
        {TAG_BULLET, 0, 0},
        {0, TAG_BULLET, 0},
        {TAG_TARGET, TAG_BOMB, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        EXPECT_EQ(HitTargetTag(c.a, c.b), c.hit);
    }
}

}  // namespace
