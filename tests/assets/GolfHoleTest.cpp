// The golf hole takes two balls side by side: on every course two balls dropped together into
// the pit (or the gap of course 9) both sink below the scoring height of 1 m.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "TestAssets.h"
#include "data/GolfCourses.h"

namespace {

constexpr float kPtm = 32.0f;

// The hole's mouth: the first wall (or slope) down to the floor on the left and the first
// wall back up on the right; course 9 has no wall on the right, its gap ends at V(gapLast + 1).
struct Mouth {
    float left = 0, right = 0, lip = 0;  // points
};

Mouth mouthOf(const GolfCourse& c, const std::vector<CourseEdge>& edges, float w, float h) {
    Mouth m;
    bool haveLeft = false, haveRight = false;
    for (const auto& e : edges) {
        if (!haveLeft && e.from.y > 0 && e.to.y == 0) {
            m = {e.from.x * w, 0, e.from.y * h};
            haveLeft = true;
        } else if (haveLeft && !haveRight && e.from.y == 0 && e.to.y > 0) {
            m.right = e.from.x * w;
            haveRight = true;
        }
    }
    if (c.wave && !haveRight) m.right = c.wave->step * (c.wave->gapLast + 1) * w;
    return m;
}

}  // namespace

TEST(GolfHole, TwoBallsSideBySideSinkInEveryCourse) {
    const auto ball = testassets::pictureSize("Image/Golf/golfball.png");
    // 16:9 at the three picture classes, a 4:3 tablet and a tall phone (w, h).
    const std::pair<float, float> screens[] = {
        {1280.0f * 480 / 720, 480}, {1280, 720}, {1920, 1080}, {1024, 768}, {1560, 720}};
    for (const auto& [w, h] : screens) {
        const float s = std::min(w / 1280, h / 720);
        const float r = ball.first * 0.5f * s;
        for (int n = 1; n <= kGolfCourseCount; ++n) {
            SCOPED_TRACE("course " + std::to_string(n) + " at " + std::to_string(int(w)) + "x" +
                         std::to_string(int(h)));
            const auto edges = CourseEdges(GolfCourses[static_cast<size_t>(n - 1)], w, h);
            const Mouth m = mouthOf(GolfCourses[static_cast<size_t>(n - 1)], edges, w, h);
            ASSERT_GT(m.right - m.left, 0) << "no pit found";
            EXPECT_GT(m.right - m.left, 4 * r) << "two balls do not fit side by side";

            b2World world(b2Vec2(0, -30.0f * s));
            b2BodyDef def;
            b2Body* course = world.CreateBody(&def);
            for (const auto& e : edges) {
                b2EdgeShape shape;
                shape.SetTwoSided({e.from.x * w / kPtm, e.from.y * h / kPtm},
                                  {e.to.x * w / kPtm, e.to.y * h / kPtm});
                course->CreateFixture(&shape, 0);
            }
            const float cx = (m.left + m.right) / 2;
            std::vector<b2Body*> balls;
            for (float dx : {-(r + 0.5f), r + 0.5f}) {
                b2BodyDef bd;
                bd.type = b2_dynamicBody;
                bd.position.Set((cx + dx) / kPtm, (m.lip + r + 2) / kPtm);
                b2Body* b = world.CreateBody(&bd);
                b2CircleShape circle;
                circle.m_radius = r / kPtm;
                b2FixtureDef fd;
                fd.shape = &circle;
                fd.density = 10;
                fd.friction = 0.7f;
                fd.restitution = 0.3f;
                b->CreateFixture(&fd);
                balls.push_back(b);
            }
            bool sunk[2] = {false, false};
            for (int step = 0; step < 240; ++step) {
                world.Step(1.0f / 60, 8, 3);
                for (int i = 0; i < 2; ++i) sunk[i] = sunk[i] || balls[i]->GetPosition().y < 1.0f;
            }
            EXPECT_TRUE(sunk[0] && sunk[1]) << "a ball stayed above the scoring height";
        }
    }
}
