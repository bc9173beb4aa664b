// Every stage layout of the can knock-down stands still when nothing touches it: after three
// seconds of the event's own stepping each can and box rests upright on its stack, above its
// drop line, at every screen size.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "TestAssets.h"
#include "data/BaseballLayouts.h"

namespace {

// Points per Box2D unit: lengths are divided by it on the way into the world and multiplied on the
// way out, so 64 points are 2 units.
constexpr float kPtm = 32.0f;

// Size in points and the scale for pictures. For 1024 x 768 the ratios are 0.8 and 1.07, so s is
// 0.8; for 1560 x 720 they are 1.22 and 1, so s is 1.
struct Screen {
    float w, h, s;
};
// The three picture classes at 16:9, plus a 4:3 tablet and a tall phone: g_fMainScale is the
// smaller of w/1280 and h/720, so racks stand closer together on narrow screens.
const Screen kScreens[] = {{1280.0f * 480 / 720, 480, 480.0f / 720},
                           {1280, 720, 1},
                           {1920, 1080, 1080.0f / 720},
                           {1024, 768, 0.8f},
                           {1560, 720, 1}};

struct Pictures {
    std::pair<int, int> rack, box, can;
};

// Sizes come from the picture files themselves, so a redrawn can or box changes the stacks tested
// here.
Pictures pictures(bool redCans) {
    return {testassets::pictureSize("Image/Baseball/rack.png"),
            testassets::pictureSize("Image/Baseball/box.png"),
            testassets::pictureSize(redCans ? "Image/Baseball/can-reds.png"
                                            : "Image/Baseball/can-red.png")};
}

// One can or box with what is needed to judge it later. The world owns the body, so a Placed must
// not be used after its world is gone.
struct Placed {
    b2Body* body;
    float startX;
    float dropLine;  // points
    const char* what;
};

// The factory's box shapes: full picture for racks and cans, 80 % of the height for boxes.
b2Body* addBox(b2World& world, b2BodyType type, float x, float y, std::pair<int, int> pic,
               float heightShare, float s) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(x / kPtm, y / kPtm);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    // SetAsBox takes half extents. A 64 x 100 box picture at scale 1 with a height share of 0.8
    // gives 1 by 1.25 units.
    shape.SetAsBox(pic.first * 0.5f * s / kPtm, pic.second * heightShare * 0.5f * s / kPtm);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1.0f;
    fd.friction = 0.1f;
    fd.restitution = 0.3f;
    body->CreateFixture(&fd);
    return body;
}

std::vector<Placed> build(b2World& world, int round, const Screen& sc) {
    // Rounds count from 1, the table from 0.
    const BaseballLayout& layout = BaseballLayouts[static_cast<size_t>(round - 1)];
    const Pictures p = pictures(layout.redCans);
    const float R = p.rack.second * sc.s, B = p.box.second * sc.s, C = p.can.second * sc.s;
    std::vector<Placed> placed;
    for (size_t t = 0; t < layout.count; ++t) {
        const TargetPlacement& tp = layout.targets[t];
        // Rack positions are fractions of the screen, while piece sizes follow sc.s; that is why
        // the gaps between racks differ from screen to screen.
        const float x = tp.rackX * sc.w, y = tp.rackY * sc.h;
        addBox(world, b2_staticBody, x, y, p.rack, 1.0f, sc.s);
        // The line is normally the top edge of the rack: its centre y plus half its height. Round
        // 15 uses a fixed share of the screen height in place of y, so all its stacks have the
        // same line.
        const float line =
            round == 15 ? static_cast<float>(R * 0.5 + kStaircaseDropLine * sc.h) : R * 0.5f + y;
        const StackPieces& pieces = TargetStackPieces[static_cast<size_t>(tp.stack)];
        for (size_t i = 0; i < pieces.count; ++i) {
            const StackPiece& piece = pieces.pieces[i];
            // The centre of a piece is given in rack, box and can heights above the rack's centre.
            // With r 0.5, b 0 and c 0.5, a rack 100 high and a can 60 high, it lies at y + 80, a
            // can standing on the rack.
            const float cy = y + piece.r * R + piece.b * B + piece.c * C;
            const bool can = piece.kind == StackPiece::Kind::Can;
            b2Body* body =
                addBox(world, b2_dynamicBody, x, cy, can ? p.can : p.box, can ? 1.0f : 0.8f, sc.s);
            placed.push_back({body, x, line, can ? "can" : "box"});
        }
    }
    return placed;
}

}  // namespace

TEST(CanStacks, EveryStageLayoutStandsStillForThreeSeconds) {
    for (const Screen& sc : kScreens) {
        for (int round = 1; round <= kBaseballLayoutCount; ++round) {
            SCOPED_TRACE("round " + std::to_string(round) + " at " +
                         std::to_string(static_cast<int>(sc.w)) + "x" +
                         std::to_string(static_cast<int>(sc.h)));
            // Gravity shrinks and grows with the pictures, so falls take equally long at each
            // scale; at 480 high it is about -6.67. Each layout gets a fresh world, so nothing
            // carries over.
            b2World world(b2Vec2(0, -10.0f * sc.s));
            world.SetAllowSleeping(true);
            world.SetContinuousPhysics(true);
            b2BodyDef groundDef;
            b2Body* ground = world.CreateBody(&groundDef);
            b2EdgeShape edge;
            edge.SetTwoSided({0, 0}, {sc.w / kPtm, 0});
            // CreateFixture copies the shape, so the same edge can be reused for the wall on the
            // right.
            ground->CreateFixture(&edge, 0);
            edge.SetTwoSided({sc.w / kPtm, 0}, {sc.w / kPtm, sc.h / kPtm});
            ground->CreateFixture(&edge, 0);

            const auto placed = build(world, round, sc);
            ASSERT_FALSE(placed.empty());
            // 180 steps of 1/60 second make the three seconds.
            for (int step = 0; step < 180; ++step) world.Step(1.0f / 60, 8, 3);

            for (const Placed& b : placed) {
                const b2Vec2 pos = b.body->GetPosition();
                // Compares the centre of the body, not its lower edge, with the line.
                EXPECT_GT(pos.y * kPtm, b.dropLine) << b.what << " fell below its drop line";
                EXPECT_NEAR(pos.x * kPtm, b.startX, 2.0f * sc.s) << b.what << " slid sideways";
                EXPECT_NEAR(b.body->GetAngle(), 0.0f, 0.02f) << b.what << " tipped over";
                // In Box2D units: 0.05 is 1.6 points per second. The angle limit above is in
                // radians, a little over one degree.
                EXPECT_LT(b.body->GetLinearVelocity().Length(), 0.05f) << b.what << " still moves";
            }
        }
    }
}
