// The shooting event's shot as geometry: its refusals at their boundaries, the gun's aim with
// the shot's own pi, where the bullet appears and how it flies.

#include <gtest/gtest.h>

#include <cmath>

#include "GameShootingShot.h"

namespace {

using namespace shooting;

// A gate that passes all the checks: the tap at y 500 lies above both 0.3 of the height (0.3 * 720
// = 216) and the shooter at 73, bullets are left, 3 s have passed and nothing is in flight. The
// table below changes it one condition at a time, so it has to stay acceptable or a refusal could
// come from the wrong check.
ShotGate Ready() {
    ShotGate gate;
    gate.playing = true;
    gate.tap = {900, 500};
    gate.screenHeight = 720;
    gate.shooterY = 73;
    gate.bullets = 25;
    gate.sinceLastShot = 3;
    gate.inFlight = 0;
    return gate;
}

TEST(ShootingShot, EachRefusalAtItsBoundary) {
    struct Case {
        const char* what;
        void (*change)(ShotGate&);
        ShotRefusal expected;
    } const cases[] = {
        {"ready", [](ShotGate&) {}, ShotRefusal::None},
        {"not playing", [](ShotGate& g) { g.playing = false; }, ShotRefusal::NotPlaying},
        {"tap exactly at 0.3 h", [](ShotGate& g) { g.tap.y = 216; }, ShotRefusal::None},
        {"tap just below 0.3 h", [](ShotGate& g) { g.tap.y = 215.9f; }, ShotRefusal::BelowLine},
        {"card row tap at 0.2 h", [](ShotGate& g) { g.tap.y = 144; }, ShotRefusal::BelowLine},
        {"last bullet", [](ShotGate& g) { g.bullets = 1; }, ShotRefusal::None},
        {"empty magazine", [](ShotGate& g) { g.bullets = 0; }, ShotRefusal::NoBullets},
        {"exactly 0.5 s after the last shot", [](ShotGate& g) { g.sinceLastShot = 0.5f; },
         ShotRefusal::None},
        {"0.49 s after the last shot", [](ShotGate& g) { g.sinceLastShot = 0.49f; },
         ShotRefusal::TooSoon},
        {"nine in flight", [](ShotGate& g) { g.inFlight = 9; }, ShotRefusal::None},
        {"ten in flight", [](ShotGate& g) { g.inFlight = 10; }, ShotRefusal::TooManyInFlight},
        {"tap level with a shooter above the line",
         [](ShotGate& g) {
             // The shooter has to be raised past 216 first. At its usual 73, a tap level with it
             // would already be refused as BelowLine and never reach this check.
             g.shooterY = 300;
             g.tap.y = 300;
         },
         ShotRefusal::AtShooterHeight},
        {"tap below a shooter above the line",
         [](ShotGate& g) {
             g.shooterY = 400;
             g.tap.y = 300;
         },
         ShotRefusal::AtShooterHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new gate for each row, so one row's change cannot leak into the next.
        ShotGate gate = Ready();
        c.change(gate);
        EXPECT_EQ(CheckShot(gate), c.expected);
    }
}

TEST(ShootingShot, AimUsesTheShotsOwnPi) {
    // With the true pi straight up would be 90; the shot's 3.1415 makes it a little more.
    const float up = ShotAngle({640, 50}, {640, 500});
    // The true half turn scaled by the short pi gives 90 * 3.14159265 / 3.1415, about 90.00265.
    EXPECT_FLOAT_EQ(up, float(std::atan2(1.0, 0.0)) * 180 / 3.1415f);
    EXPECT_GT(up - 90, 0.002f);
    // Equal offsets of 450 give 45 degrees, which the short pi turns into about 45.0013. The
    // tolerance of 0.001 is smaller than that excess, so the true pi would fail here too.
    EXPECT_NEAR(ShotAngle({640, 50}, {1090, 500}), 45.0013f, 1e-3f);
    EXPECT_NEAR(ShotAngle({640, 50}, {190, 500}), 135.004f, 1e-3f);
}

TEST(ShootingShot, BulletAppearsAtTheTurnedGunsTopCornerOnTheTapsSide) {
    // The right edge is 600 + 50 = 650 and the top 20 + 70 = 90. The gun's own middle is 625, so
    // the tap at 640 giving the left edge shows that the side is judged by the screen's middle,
    // 1280 / 2.
    const eng::Rect gun{600, 20, 50, 70};
    struct {
        float tapX;
        eng::Vec2 spawn;
    } const cases[] = {
        {641, {650, 90}},  // right of the middle: the right edge
        {640, {600, 90}},  // the middle itself counts as the left
        {10, {600, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tapX);
        const eng::Vec2 spawn = ShotSpawn(gun, c.tapX, 1280);
        EXPECT_FLOAT_EQ(spawn.x, c.spawn.x);
        EXPECT_FLOAT_EQ(spawn.y, c.spawn.y);
    }
}

TEST(ShootingShot, BulletClimbsAtFiftyAndFollowsTheSlopeFromTheShooter) {
    const eng::Vec2 shooter{640, 73};
    struct {
        eng::Vec2 tap;
        float scale;
        b2Vec2 velocity;
    } const cases[] = {
        {{640, 500}, 1, {0, 50}},
        {{840, 273}, 1, {50, 50}},
        {{540, 473}, 1, {-12.5f, 50}},
        {{840, 273}, 1.5f, {75, 75}},
    };
    // The climb is 50 times the scale, and x is that climb times dx / dy from the shooter. The tap
    // at {540, 473} has dx -100 and dy 400, so x is 50 * -0.25 = -12.5. A tap level with the
    // shooter has no such slope, the case CheckShot refuses as AtShooterHeight.
    for (const auto& c : cases) {
        const b2Vec2 v = ShotVelocity(shooter, c.tap, c.scale);
        EXPECT_FLOAT_EQ(v.x, c.velocity.x);
        EXPECT_FLOAT_EQ(v.y, c.velocity.y);
    }
}

}  // namespace
