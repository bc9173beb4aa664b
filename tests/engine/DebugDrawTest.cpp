/*
 * Checks that Box2D debug drawing is recorded as a list of primitives, with lengths converted from
 * metres to points. Two tests let a small physics world draw itself through the recorder; the
 * third calls the draw methods directly and then reuses the recorder for a second frame. Results
 * are picked out by kind or by position in the list, which follows the order of the calls.
 */
#include "eng/DebugDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using eng::DebugDraw;
using Kind = DebugDraw::Primitive::Kind;

constexpr float kPtm = 32.0f;

// The pointers refer into the list held by draw, so use them before it records or clears again.
std::vector<const DebugDraw::Primitive*> ofKind(const DebugDraw& draw, Kind kind) {
    std::vector<const DebugDraw::Primitive*> found;
    for (const auto& p : draw.primitives())
        if (p.kind == kind) found.push_back(&p);
    return found;
}

// The limit applies to the squared distance, so a point matches when it is within 0.001 of v.
bool hasPoint(const std::vector<b2Vec2>& points, b2Vec2 v) {
    return std::any_of(points.begin(), points.end(),
                       [&](const b2Vec2& p) { return b2DistanceSquared(p, v) < 1e-6f; });
}

// A static 4 m x 2 m box centred at (3, 4) m and a dynamic ball of radius 0.5 m at (10, 1) m,
// joined by a distance joint.
struct World {
    b2World world{b2Vec2(0.0f, -10.0f)};
    b2Body* box = nullptr;
    b2Body* ball = nullptr;

    World() {
        b2BodyDef def;
        def.position.Set(3.0f, 4.0f);
        box = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(2.0f, 1.0f);
        box->CreateFixture(&shape, 0.0f);

        def.type = b2_dynamicBody;
        def.position.Set(10.0f, 1.0f);
        ball = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        ball->CreateFixture(&circle, 1.0f);

        b2DistanceJointDef joint;
        // The anchors are world positions in metres: (3, 4) and (10, 1), which become (96, 128)
        // and (320, 32) at 32 points per metre.
        joint.Initialize(box, ball, box->GetPosition(), ball->GetPosition());
        world.CreateJoint(&joint);
    }
};

TEST(DebugDraw, RecordsABoxOutlineInPoints) {
    World w;
    DebugDraw draw(kPtm);
    w.world.SetDebugDraw(&draw);
    w.world.DebugDraw();

    const auto polygons = ofKind(draw, Kind::SolidPolygon);
    ASSERT_EQ(polygons.size(), 1u);
    const auto& corners = polygons[0]->points;
    ASSERT_EQ(corners.size(), 4u);
    // The box spans 3 - 2 to 3 + 2 m across and 4 - 1 to 4 + 1 m up, so times 32 it is 32 to 160
    // by 96 to 160. The order of the corners is left open.
    for (b2Vec2 c : {b2Vec2(32, 96), b2Vec2(160, 96), b2Vec2(160, 160), b2Vec2(32, 160)})
        EXPECT_TRUE(hasPoint(corners, c)) << c.x << "," << c.y;

    const auto circles = ofKind(draw, Kind::SolidCircle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_FLOAT_EQ(circles[0]->radius, 16.0f);
    EXPECT_TRUE(hasPoint(circles[0]->points, b2Vec2(320, 32)));
    ASSERT_EQ(circles[0]->points.size(), 2u);
    // One point is the centre and the other lies on the rim, so they are one radius apart: 0.5 *
    // 32 = 16.
    EXPECT_NEAR(b2Distance(circles[0]->points[0], circles[0]->points[1]), 16.0f, 1e-4f);
}

TEST(DebugDraw, ShapesAndJointsByDefaultAndFlagsChooseWhat) {
    struct Case {
        uint32 flags;
        bool shapes;
        bool joints;
    };
    for (Case c : {Case{b2Draw::e_shapeBit | b2Draw::e_jointBit, true, true},
                   Case{b2Draw::e_shapeBit, true, false}, Case{b2Draw::e_jointBit, false, true},
                   Case{0, false, false}}) {
        // Each case gets a new world and recorder, so no primitives carry over from the previous
        // flags.
        World w;
        DebugDraw draw(kPtm);
        EXPECT_EQ(draw.GetFlags(), b2Draw::e_shapeBit | b2Draw::e_jointBit);
        draw.SetFlags(c.flags);
        w.world.SetDebugDraw(&draw);
        w.world.DebugDraw();
        EXPECT_EQ(!ofKind(draw, Kind::SolidPolygon).empty(), c.shapes) << c.flags;
        // A distance joint draws as segments between its anchors.
        const auto segments = ofKind(draw, Kind::Segment);
        EXPECT_EQ(!segments.empty(), c.joints) << c.flags;
        if (c.joints) {
            bool anchored = false;
            // A single segment must reach both anchors; two segments with one anchor each do not
            // count.
            for (const auto* s : segments)
                anchored |=
                    hasPoint(s->points, b2Vec2(96, 128)) && hasPoint(s->points, b2Vec2(320, 32));
            EXPECT_TRUE(anchored);
        }
    }
}

TEST(DebugDraw, ClearEmptiesTheFrameAndPrimitivesScaleByTheRatio) {
    DebugDraw draw(10.0f);
    const b2Vec2 tri[] = {{0, 0}, {1, 0}, {0, 2}};
    draw.DrawPolygon(tri, 3, b2Color(1, 0, 0));
    draw.DrawCircle({1, 1}, 0.25f, b2Color(0, 1, 0));
    draw.DrawPoint({-1, 3}, 4.0f, b2Color(0, 0, 1));
    b2Transform xf(b2Vec2(2, 0), b2Rot(b2_pi / 2));
    draw.DrawTransform(xf);

    ASSERT_EQ(draw.primitives().size(), 4u);
    const auto& p = draw.primitives();
    EXPECT_EQ(p[0].kind, Kind::Polygon);
    EXPECT_TRUE(hasPoint(p[0].points, b2Vec2(0, 20)));
    EXPECT_EQ(p[0].color.r, 1.0f);
    EXPECT_FLOAT_EQ(p[1].radius, 2.5f);
    EXPECT_TRUE(hasPoint(p[1].points, b2Vec2(10, 10)));
    EXPECT_TRUE(hasPoint(p[2].points, b2Vec2(-10, 30)));
    // The size of a point is not scaled: 4 stays 4 at a ratio of 10, while the circle radius went
    // from 0.25 to 2.5.
    EXPECT_EQ(p[2].size, 4.0f);
    ASSERT_EQ(p[3].points.size(), 3u);
    EXPECT_TRUE(hasPoint({p[3].points[0]}, b2Vec2(20, 0)));
    // Rotated a quarter turn: the x axis points up, the y axis to the left.
    EXPECT_GT(p[3].points[1].y, p[3].points[0].y);
    EXPECT_LT(p[3].points[2].x, p[3].points[0].x);

    draw.clear();
    EXPECT_TRUE(draw.primitives().empty());

    // The next frame reuses the storage: nothing of the earlier primitive in a slot remains.
    draw.DrawSegment({0, 0}, {1, 0}, b2Color(1, 1, 1));
    draw.DrawPolygon(tri, 3, b2Color(0, 0, 0));
    ASSERT_EQ(draw.primitives().size(), 2u);
    const auto& next = draw.primitives();
    EXPECT_EQ(next[0].kind, Kind::Segment);
    // Slot 0 held a triangle in the earlier frame, so a leftover corner would show up as a third
    // point.
    EXPECT_EQ(next[0].points.size(), 2u);
    EXPECT_EQ(next[0].color.r, 1.0f);
    EXPECT_EQ(next[1].kind, Kind::Polygon);
    EXPECT_EQ(next[1].points.size(), 3u);
    // Slot 1 held the circle of radius 2.5 in the earlier frame.
    EXPECT_EQ(next[1].radius, 0.0f);
    EXPECT_EQ(next[1].size, 0.0f);
}

}  // namespace
