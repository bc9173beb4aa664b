// The shot through the running scene: where the bullet appears and how it flies, the gun's turn
// and swing back, every refusal, and the bullets that leave the screen sideways.

#include <gtest/gtest.h>

#include <cmath>

#include "ShootingTestSupport.h"
#include "shared/Globals.h"

namespace {

using namespace eventtest;
using namespace shooting;

// Fires through the scene and checks the physics body, the gun sprite and the bullet counters that
// result. Fire calls the shot directly with its wait already over, while Tap goes through the
// input path, so boxes, cards and the elapsed time take part. Most tests start from a running
// first round with 25 bullets and let frames run only where motion or clean-up is in question.
// m_iBall is what is left to shoot and m_iBallOnField what is still flying; a shot changes both, a
// bullet that leaves sideways just the second.
class ShootingShotSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(f.Build(), nullptr);
        f.PlayStage();
        // Without this check a round that never started would make the tests that expect no shot
        // pass for the wrong reason.
        ASSERT_TRUE(f.scene->m_bPlaying);
    }
    // One shot straight at `p`, with the half second since the last one already run.
    void Fire(eng::Vec2 p) {
        f.scene->m_fShotTime = 1;
        f.scene->gameballCreatetick(p);
    }
    ShootingFixture f;
};

// The gun's picture box (60 x 120, anchor 0.4 up) turned clockwise by `degrees` about its
// anchor: the extreme corner offsets from the anchor.
struct Extent {
    float left, right, top;
};
// Turns all four corners and keeps the outermost values. At 0 degrees the result is left -30,
// right 30, top 72; at 90 degrees clockwise the barrel lies to the right and it is left -48, right
// 72, top 30.
Extent TurnedGun(float degrees) {
    const float t = degrees * 3.14159265f / 180;
    // The start values lie beyond any corner, so the first corner replaces them all.
    Extent e{1e9f, -1e9f, -1e9f};
    for (float x : {-30.0f, 30.0f}) {
        for (float y : {-48.0f, 72.0f}) {
            const float rx = x * std::cos(t) + y * std::sin(t);
            const float ry = -x * std::sin(t) + y * std::cos(t);
            e.left = std::min(e.left, rx);
            e.right = std::max(e.right, rx);
            e.top = std::max(e.top, ry);
        }
    }
    return e;
}

TEST_F(ShootingShotSceneTest, BulletLeavesTheTurnedGunAndFliesAlongTheSlopeFromTheCat) {
    const eng::Vec2 gun = f.scene->Gun()->position();
    ASSERT_FLOAT_EQ(gun.x, 640 - 180 * 0.25f);
    ASSERT_FLOAT_EQ(gun.y, 120 * 0.43f);
    struct {
        eng::Vec2 tap;
        bool rightEdge;
    } const cases[] = {{{900, 500}, true}, {{300, 600}, false}, {{640, 400}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tap.x);
        f.scene->DestroyBall();
        // Starts each tap with nothing in flight, so that Bullets() holds just the new one.
        f.scene->m_iBallOnField = 0;
        Fire(c.tap);
        const auto bullets = f.Bullets();
        ASSERT_EQ(bullets.size(), 1u);
        const float e = std::atan2(c.tap.y - gun.y, c.tap.x - gun.x) * 180 / 3.1415f;
        // Sprite rotation runs clockwise in degrees from upright. For the tap at {900, 500} the
        // line from the gun at {595, 51.6} rises at about 55.8 degrees, so the gun turns by 34.2.
        EXPECT_NEAR(f.scene->Gun()->rotation(), 90 - e, 1e-3f);
        const Extent turned = TurnedGun(90 - e);
        const b2Vec2 at = bullets[0]->GetPosition();
        // The edge does not follow the gun's lean. The tap at x 640 turns the gun slightly to the
        // right, as the gun stands at 595, yet the bullet leaves at the left edge.
        EXPECT_NEAR(at.x * 32, gun.x + (c.rightEdge ? turned.right : turned.left), 0.05f);
        EXPECT_NEAR(at.y * 32, gun.y + turned.top, 0.05f);
        // The body's angle runs counterclockwise in radians, so it has the opposite sign to the
        // sprite's rotation.
        EXPECT_NEAR(bullets[0]->GetAngle(), (e - 90) * 0.0174533f, 1e-5f);
        const b2Vec2 v = bullets[0]->GetLinearVelocity();
        // The flight slope is measured from {640, 73.3}, not from the gun. The tap at {900, 500}
        // gives 260 / 426.7 * 50, about 30.5. The upward speed stays 50, so slanted shots are
        // faster overall.
        EXPECT_NEAR(v.x, (c.tap.x - 640) / (c.tap.y - 220.0f / 3) * 50, 1e-3f);
        EXPECT_FLOAT_EQ(v.y, 50);
        // Without gravity the bullet keeps a straight line.
        EXPECT_FLOAT_EQ(bullets[0]->GetGravityScale(), 0);
    }
}

TEST_F(ShootingShotSceneTest, ShotCountsTheBulletAnimatesTheCatAndTheGunSwingsBack) {
    f.ClearAudio();
    f.Tap({900, 500});
    EXPECT_EQ(f.scene->m_iBall, 24);
    EXPECT_EQ(f.scene->m_iBallOnField, 1);
    EXPECT_EQ(f.scene->m_iBallSerial, 2);
    EXPECT_LT(f.scene->m_fShotTime, 0.05f);
    EXPECT_EQ(f.Audio("play Sounds/shooting.ogg"), 1);
    EXPECT_GT(f.scene->Gun()->rotation(), 10);
    // Long enough for the whole swing, after which the gun stands upright again.
    f.harness.advance(0.6);
    EXPECT_NEAR(f.scene->Gun()->rotation(), 0, 1e-3f);
}

TEST_F(ShootingShotSceneTest, EachRefusalFiresNothing) {
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers and each gets
        // the scene of its own row.
        void (*set)(RecordingShooting&);
        eng::Vec2 tap;
        bool fires;
    } const cases[] = {
        {"ready", [](RecordingShooting& s) { s.m_fShotTime = 1; }, {900, 500}, true},
        {"at the line", [](RecordingShooting& s) { s.m_fShotTime = 1; }, {900, 216}, true},
        {"on the card row", [](RecordingShooting& s) { s.m_fShotTime = 1; }, {900, 144}, false},
        {"exactly half a second",
         [](RecordingShooting& s) { s.m_fShotTime = 0.5f; },
         {900, 500},
         true},
        {"just under half a second",
         [](RecordingShooting& s) { s.m_fShotTime = 0.49f; },
         {900, 500},
         false},
        {"empty magazine",
         [](RecordingShooting& s) {
             s.m_fShotTime = 1;
             s.m_iBall = 0;
         },
         {900, 500},
         false},
        {"ten in flight",
         [](RecordingShooting& s) {
             s.m_fShotTime = 1;
             s.m_iBallOnField = 10;
         },
         {900, 500},
         false},
        {"round not running",
         [](RecordingShooting& s) {
             s.m_fShotTime = 1;
             s.m_bPlaying = false;
         },
         {900, 500},
         false},
        {"cat hidden",
         [](RecordingShooting& s) {
             s.m_fShotTime = 1;
             s.m_Shooter->setVisible(false);
         },
         {900, 500},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(f.Build(), nullptr);
        f.PlayStage();
        // Applied after play has started and with no frame before the shot, so the edge values 0.5
        // and 0.49 reach the check unchanged.
        c.set(*f.scene);
        const int bullets = f.scene->m_iBall;
        f.scene->gameballCreatetick(c.tap);
        EXPECT_EQ(f.Bullets().size(), c.fires ? 1u : 0u);
        // A refused shot must not cost a bullet either.
        EXPECT_EQ(f.scene->m_iBall, c.fires ? bullets - 1 : bullets);
    }
}

TEST_F(ShootingShotSceneTest, ATapUnderAnOpenBoxFiresNothing) {
    f.scene->m_fShotTime = 1;
    f.scene->m_NoticeBox->TesaBoxOpen(nullptr);
    // Sent through the input path, because the open box stands between the player's tap and the
    // shot.
    f.Tap({900, 500});
    EXPECT_TRUE(f.Bullets().empty());
    EXPECT_EQ(f.scene->m_iBall, 25);
}

TEST_F(ShootingShotSceneTest, TapsHalfASecondApartFireAndFasterOnesDoNot) {
    int fired = 0;
    for (int tap = 0; tap < 6; ++tap) {
        const int before = f.scene->m_iBall;
        f.Tap({640, 600});
        // Adds 1 for a tap that fired and 0 for one that was refused. The fourth tap, at 0.70 s,
        // is the second to fire; the sixth comes just 0.47 s after it.
        fired += before - f.scene->m_iBall;
        f.harness.advance(0.2);
    }
    // Taps at 0, 0.23, 0.47, 0.70, ... s: the one after the first is too soon, and so on.
    EXPECT_EQ(fired, 2);
}

TEST_F(ShootingShotSceneTest, BulletAboveTheCatFliesUpAndStaysCountedSidewaysOnesGo) {
    // A tap straight above x 640 has no sideways speed, so this bullet never reaches a side edge.
    Fire({640, 600});
    f.harness.advance(3);
    ASSERT_EQ(f.Bullets().size(), 1u);
    EXPECT_EQ(f.scene->m_iBallOnField, 1);
    EXPECT_GT(f.SpriteOf(f.Bullets()[0])->position().y, 720);

    // A low tap far to the side gives a flat shot: 560 / 176.7 * 50 is about 158 sideways against
    // 50 upwards, so it is off the screen well within the second.
    Fire({1200, 250});
    EXPECT_EQ(f.scene->m_iBallOnField, 2);
    f.harness.advance(1);
    EXPECT_EQ(f.Bullets().size(), 1u) << "the sideways bullet left past the right edge";
    EXPECT_EQ(f.scene->m_iBallOnField, 1);
}

TEST_F(ShootingShotSceneTest, TenBulletsInFlightHoldTheEleventh) {
    // No frame runs between the shots, so none of the ten can leave before the eleventh is tried.
    for (int shot = 0; shot < 10; ++shot) Fire({640, 600});
    ASSERT_EQ(f.scene->m_iBallOnField, 10);
    Fire({640, 600});
    EXPECT_EQ(f.Bullets().size(), 10u);
    EXPECT_EQ(f.scene->m_iBall, 15);
}

TEST_F(ShootingShotSceneTest, TenBulletsLeavingTogetherAllGoInOneFrame) {
    for (int shot = 0; shot < 10; ++shot) Fire({1200, 250});
    for (const auto& [body, ball] : f.scene->m_BallMap) {
        // An x of -5 is 160 screen units left of the edge. Moving a body leaves the map as it is,
        // so the loop may do it.
        body->SetTransform({-5, 10}, 0);
    }
    f.harness.frame();
    // Each removal takes an entry out of the collection being checked; a pass that skipped a
    // neighbour would leave some of the ten behind.
    EXPECT_TRUE(f.Bullets().empty());
    EXPECT_EQ(f.scene->m_iBallOnField, 0);
}

}  // namespace
