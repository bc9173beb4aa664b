// The shooting event's scenery and bodies: the cat and its gun, the floor below the screen,
// each body kind's shape, material, filter and tag, and the hits decided in PostSolve.

#include <gtest/gtest.h>

#include <cmath>

#include "ShootingTestSupport.h"
#include "eng/Particles.h"
#include "shared/Globals.h"

namespace {

using namespace eventtest;
using namespace shooting;

class ShootingBodiesTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(f.Build(), nullptr); }
    // Counts the particle systems directly under the scene. A hit is recognised by the rise in
    // this number, so systems nested deeper are not seen.
    int Particles() const {
        int count = 0;
        for (const auto& child : f.scene->children())
            if (dynamic_cast<eng::ParticleSystem*>(child.get())) ++count;
        return count;
    }
    ShootingFixture f;
};

TEST_F(ShootingBodiesTest, CatAndGunStandAtTheBottomCentreHiddenUntilAGameStarts) {
    eng::Sprite* cat = f.scene->m_Shooter;
    eng::Sprite* gun = f.scene->Gun();
    ASSERT_NE(gun, nullptr);
    EXPECT_FLOAT_EQ(cat->position().x, 640);
    // The position is about 73.3 on a 720 high screen, well below the lowest tap height of 216.
    EXPECT_FLOAT_EQ(cat->position().y, 220.0f / 3);
    EXPECT_FLOAT_EQ(gun->anchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(gun->anchorPoint().y, 0.4f);
    EXPECT_EQ(gun->zOrder(), 2);
    EXPECT_FALSE(cat->isVisible());
    EXPECT_FALSE(gun->isVisible());
    f.PlayStage();
    EXPECT_TRUE(cat->isVisible());
    EXPECT_TRUE(gun->isVisible());
    // Ending the game must hide both again. The gun is a separate sprite, so hiding the cat has to
    // be matched by hiding the gun.
    f.scene->GameOver(EventLayer::kGameLost);
    EXPECT_FALSE(cat->isVisible());
    EXPECT_FALSE(gun->isVisible());
}

TEST_F(ShootingBodiesTest, TheOnlyBoundIsAnUntaggedFloorOneScreenBelow) {
    b2Body* ground = f.scene->m_pGroundBody;
    ASSERT_NE(ground, nullptr);
    b2Fixture* fixture = ground->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->GetNext(), nullptr) << "no walls";
    ASSERT_EQ(fixture->GetType(), b2Shape::e_edge);
    const auto* edge = static_cast<const b2EdgeShape*>(fixture->GetShape());
    EXPECT_FLOAT_EQ(edge->m_vertex1.x, 0);
    // The world uses 32 pixels to a metre, so the floor runs from 0 to 40 metres at a height of
    // -22.5, one full screen below the visible edge.
    EXPECT_FLOAT_EQ(edge->m_vertex2.x, 1280 / 32.0f);
    EXPECT_FLOAT_EQ(edge->m_vertex1.y, -720 / 32.0f);
    EXPECT_FLOAT_EQ(edge->m_vertex2.y, -720 / 32.0f);
    // A zero pointer marks a fixture without a tag. Contact code has to test for it before reading
    // a tag through the pointer, as the floor takes part in contacts too.
    EXPECT_EQ(fixture->GetUserData().pointer, 0u);
    EXPECT_FLOAT_EQ(f.scene->World()->GetGravity().y, -10);
}

TEST_F(ShootingBodiesTest, TargetKindsAreBoxesOfTheirPictureInOneNegativeGroup) {
    f.PlayStage();
    // Half sizes are in pixels: both targets are 90 wide and high, both bombs 70.
    struct {
        int kind, tag;
        float halfW, halfH;
    } const cases[] = {
        {BODY_TARGET, TAG_TARGET, 45, 45},
        {BODY_BONUS_TARGET, TAG_BONUS_TARGET, 45, 45},
        {BODY_BOMB, TAG_BOMB, 35, 35},
        {BODY_BOMB2, TAG_BOMB2, 35, 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        b2Body* body = f.AddTarget(c.kind, {300, 400});
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        EXPECT_FLOAT_EQ(body->GetGravityScale(), 1);
        b2Fixture* fixture = body->GetFixtureList();
        ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
        b2AABB box;
        // With no offset and no rotation the box is centred on the origin, so its upper corner is
        // the half size in metres: 45 pixels are about 1.41.
        fixture->GetShape()->ComputeAABB(&box, b2Transform({0, 0}, b2Rot(0)), 0);
        // The half pixel of tolerance is needed because Box2D adds a skin of 0.01 metres around
        // polygons, about 0.32 pixels at this scale.
        EXPECT_NEAR(box.upperBound.x * 32, c.halfW, 0.5f);
        EXPECT_NEAR(box.upperBound.y * 32, c.halfH, 0.5f);
        EXPECT_FLOAT_EQ(fixture->GetDensity(), 1);
        EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.1f);
        EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.3f);
        EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0100);
        EXPECT_EQ(fixture->GetFilterData().maskBits, 0x01FF);
        // Two fixtures in the same negative group never collide, whatever their masks say. The
        // mask contains the targets' own bit 0x0100, so the group alone keeps them apart.
        EXPECT_EQ(fixture->GetFilterData().groupIndex, -1);
        // The user data is the address of an int and not the tag itself, so that int must live at
        // least as long as the fixture.
        EXPECT_EQ(*reinterpret_cast<const int*>(fixture->GetUserData().pointer), c.tag);
        EXPECT_EQ(f.scene->m_BallMap.count(body), 0u) << "targets are no balls";
        EXPECT_EQ(f.SpriteOf(body)->zOrder(), 1);
        EXPECT_FLOAT_EQ(f.SpriteOf(body)->scale(), 1);
    }
    const auto& records = f.scene->Targets();
    ASSERT_EQ(records.size(), 4u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Serials follow the order of adding and start at 1, while the list starts at 0.
        EXPECT_EQ(records[i].iSerial, int(i) + 1);
        EXPECT_EQ(records[i].iState, TARGET_LIVE);
    }
}

TEST_F(ShootingBodiesTest, TargetsPassThroughEachOtherBulletsHitTargetsAndBullets) {
    f.PlayStage();
    b2Body* target = f.AddTarget(BODY_TARGET, {300, 400});
    b2Body* bomb = f.AddTarget(BODY_BOMB, {300, 400});
    f.scene->m_fShotTime = 1;
    f.scene->gameballCreatetick({900, 500});
    // The shot time is set again before the second tap, so each tap gives its own bullet. The
    // count of 2 below relies on it.
    f.scene->m_fShotTime = 1;
    f.scene->gameballCreatetick({900, 500});
    const auto bullets = f.Bullets();
    ASSERT_EQ(bullets.size(), 2u);
    // Box2D's own filter is asked directly, so the answers do not depend on positions or on a
    // world step. Fixtures without a shared group collide only if each one's category is in the
    // other's mask: bullet 1 is in 0x01FF and target 0x0100 is in 0xFFFF.
    b2ContactFilter filter;
    b2Fixture* t = target->GetFixtureList();
    b2Fixture* b = bomb->GetFixtureList();
    b2Fixture* one = bullets[0]->GetFixtureList();
    b2Fixture* two = bullets[1]->GetFixtureList();
    EXPECT_FALSE(filter.ShouldCollide(t, b));
    EXPECT_TRUE(filter.ShouldCollide(one, t));
    EXPECT_TRUE(filter.ShouldCollide(one, b));
    EXPECT_TRUE(filter.ShouldCollide(one, two));
    EXPECT_TRUE(filter.ShouldCollide(t, f.scene->m_pGroundBody->GetFixtureList()));
    EXPECT_EQ(one->GetFilterData().categoryBits, 1);
    EXPECT_EQ(one->GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(one->GetFilterData().groupIndex, 0);
    EXPECT_FLOAT_EQ(one->GetDensity(), 100);
    // The radius is 8 pixels, a quarter of a metre. At a density of 100 against 1, the small
    // bullet is hardly slowed by a target.
    EXPECT_NEAR(one->GetShape()->m_radius * 32, 8, 1e-4f);
    EXPECT_LT(f.SpriteOf(bullets[0])->zOrder(), f.scene->Gun()->zOrder()) << "under the muzzle";
}

TEST_F(ShootingBodiesTest, ABulletsHitScoresRemovesTheTargetNextStepAndFliesOn) {
    struct {
        int kind;
        int mode;
        // Bombs take points away but no coins, and the same bonus target that earns 3 coins in a
        // stage earns none in ranking.
        int points, coins;
    } const cases[] = {
        {BODY_TARGET, MODE_STAGE, 1, 1},         {BODY_BONUS_TARGET, MODE_STAGE, 2, 3},
        {BODY_BOMB, MODE_STAGE, -1, 0},          {BODY_BOMB2, MODE_STAGE, -2, 0},
        {BODY_BONUS_TARGET, MODE_RANKING, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " mode " << c.mode);
        // The scene is built anew for each case, so points, coins and bullets start from nothing
        // and one case cannot add to the next.
        ASSERT_NE(f.Build(), nullptr);
        if (c.mode == MODE_STAGE) {
            f.PlayStage();
        } else {
            f.PlayRanking();
        }
        f.ClearAudio();
        // Straight above the gun's left corner, where a bullet aimed above the cat climbs.
        b2Body* target = f.AddTarget(c.kind, {565, 400});
        f.scene->m_bLastObstacle = true;  // keep the launch tick from adding to the sky
        f.scene->m_fShotTime = 1;
        f.scene->gameballCreatetick({640, 600});
        // Counted after the shot and before the first frame, so the rise of one checked below
        // comes from the hit and not from firing.
        const int particlesBefore = Particles();
        // The loop ends as soon as the list is empty. Thirty frames is the upper limit, so a
        // bullet that misses fails the checks instead of looping for ever.
        for (int frame = 0; frame < 30 && !f.scene->Targets().empty(); ++frame) {
            f.scene->m_bLastObstacle = true;
            f.harness.frame();
        }
        int left = 0;
        // The body may already be destroyed, so its address is only compared and never followed.
        for (const targetbody& record : f.scene->Targets())
            if (record.pBody == target) ++left;
        EXPECT_EQ(left, 0) << "the hit target is gone";
        EXPECT_EQ(f.scene->m_iPoint, c.points);
        EXPECT_EQ(f.scene->m_iEarnCoin, c.coins);
        EXPECT_EQ(f.Audio("play Sounds/Crash.ogg"), 1);
        EXPECT_EQ(Particles(), particlesBefore + 1);
        // The bullet must survive its hit, so removal has to apply to the struck target alone and
        // not to both bodies of the contact.
        ASSERT_EQ(f.Bullets().size(), 1u) << "the bullet flies on";
    }
}

TEST_F(ShootingBodiesTest, DeleteTargetMarksOnlyTheFirstRecordOfThatBody) {
    f.PlayStage();
    b2Body* first = f.AddTarget(BODY_TARGET, {300, 400});
    b2Body* second = f.AddTarget(BODY_BOMB, {600, 400});
    f.scene->DeleteTarget(second);
    // A null body matches no record and must leave the list as it is.
    f.scene->DeleteTarget(nullptr);
    ASSERT_EQ(f.scene->Targets().size(), 2u);
    EXPECT_EQ(f.scene->Targets()[0].iState, TARGET_LIVE);
    EXPECT_EQ(f.scene->Targets()[1].iState, TARGET_HIT);
    // Marking and removal are separate steps because Box2D does not allow bodies to be destroyed
    // while its contact callbacks run. The hit record therefore stays, marked, until the next play
    // step clears it.
    f.scene->EventPlayStep(1.0f / 60);
    ASSERT_EQ(f.scene->Targets().size(), 1u);
    EXPECT_EQ(f.scene->Targets()[0].pBody, first);
    EXPECT_EQ(f.scene->Targets()[0].iSerial, 1);
    // The next record is numbered by the list's length, so serials may repeat after a removal.
    f.AddTarget(BODY_TARGET, {900, 400});
    // One record is left, so the new one gets 1 + 1 = 2, the serial that the removed bomb had. A
    // serial is therefore no lasting identity for a target.
    EXPECT_EQ(f.scene->Targets().back().iSerial, 2);
}

TEST_F(ShootingBodiesTest, AMissedTargetStaysInTheListUntilTheRoundEnds) {
    f.PlayStage();
    // Starts at the right edge, 18 metres up, moving left at 20 and up at 5 metres a second. Under
    // a gravity of 10 it passes the bottom edge after about 2.5 seconds, by then beyond the left
    // side and clear of the floor.
    f.AddTarget(BODY_TARGET, {1280, 576}, {-20, 5});
    const std::size_t launched = f.scene->Targets().size();
    for (int s = 0; s < 8; ++s) {
        f.scene->m_bLastObstacle = true;
        // The clock is topped up every half second so that the round cannot run out during the 4
        // seconds of falling.
        f.scene->m_iTime = 30;
        f.harness.advance(0.5);
    }
    EXPECT_GE(f.scene->Targets().size(), launched);
    b2Body* missed = f.scene->Targets()[0].pBody;
    EXPECT_LT(missed->GetPosition().y * 32, 0) << "it fell below the bottom edge";
    f.scene->m_iTime = 0;
    f.scene->m_iPoint = 100;
    // With the clock at 0, one tick called by hand ends the round, and that is what empties the
    // list, missed targets included.
    f.scene->gametimetick(1);
    EXPECT_TRUE(f.scene->Targets().empty());
}

}  // namespace
