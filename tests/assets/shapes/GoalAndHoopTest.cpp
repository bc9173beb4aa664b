// Two balls fit the goal kick's goal and pass side by side through the basketball hoop, at
// every resolution, with the balls at the screen's scale.

#include <gtest/gtest.h>

#include "ShapeWorld.h"
#include "TestAssets.h"

using namespace testassets;

namespace {
// The goal shapes are named after their picture heights.
std::string goalName(int res) {
    return res == 480 ? "goalpost200" : res == 720 ? "goalpost300" : "goalpost450";
}
}  // namespace

TEST(GoalFit, TwoBallsFitInsideTheGoalMouth) {
    ASSERT_TRUE(loadShapes("Image/goalpost/goalpost.plist"));
    const float ballW = static_cast<float>(pictureSize("Image/soccerball.png").first);
    for (const Screen& sc : kScreens) {
        const std::string name = goalName(sc.resolution());
        SCOPED_TRACE(name + " at " + sc.label());
        const auto pic =
            pictureSize("Image/goalpost/" + std::to_string(sc.resolution()) + "/goalpost-1.png");
        b2World world(b2Vec2(0, 0));
        const b2Vec2 goal(sc.w / 20, sc.h / 2);
        b2Body* body = addShapeBody(world, name, goal, b2_kinematicBody);
        const float r = ballW * 0.5f * sc.s;
        std::vector<b2Vec2> balls;
        for (float dy : {r + 0.5f, -(r + 0.5f)}) {
            // Come in from the right at the ball's height: the first thing met is the goal's back.
            const b2Vec2 from(goal.x + pic.first, goal.y + dy);
            auto back = firstHit(body, from, {goal.x - pic.first, goal.y + dy});
            ASSERT_TRUE(back.has_value()) << "nothing behind the mouth";
            const b2Vec2 at(back->x + r + 1, goal.y + dy);
            ASSERT_LT(at.x + r, goal.x + pic.first * 0.5f) << "mouth too shallow for a ball";
            EXPECT_FALSE(overlaps(body, at, r)) << "a ball does not fit";
            balls.push_back(at);
        }
        // Enclosed: the crossbar above the upper ball, the ground bar below the lower one.
        EXPECT_TRUE(firstHit(body, balls[0], balls[0] + b2Vec2(0, pic.second)).has_value());
        EXPECT_TRUE(firstHit(body, balls[1], balls[1] - b2Vec2(0, pic.second)).has_value());
    }
}

TEST(HoopFit, TwoBallsDropSideBySideThroughTheRim) {
    ASSERT_TRUE(loadShapes("Image/Basketball/basket.plist"));
    const float ballW = static_cast<float>(pictureSize("Image/basketball.png").first);
    for (const Screen& sc : kScreens) {
        const std::string name = "basket" + std::to_string(sc.resolution());
        SCOPED_TRACE(name + " at " + sc.label());
        const std::string folder = "Image/Basketball/" + std::to_string(sc.resolution());
        const auto hoop = pictureSize(folder + "/goalpost.png");
        const auto net = pictureSize(folder + "/net.png");
        b2World world(b2Vec2(0, -30.0f * sc.s));
        const b2Vec2 at(sc.w / 30 + hoop.first * 0.5f, sc.h / 2);
        b2Body* body = addShapeBody(world, name, at, b2_kinematicBody);
        // The net hangs from the rim: its top edge is the rim's height.
        const b2Vec2 netCentre(at.x + hoop.first * 0.08f, at.y - hoop.second * 0.34f);
        const float rimY = netCentre.y + net.second * 0.5f;
        const float r = ballW * 0.5f * sc.s;
        auto left = firstHit(body, {netCentre.x, rimY}, {netCentre.x - hoop.first, rimY});
        auto right = firstHit(body, {netCentre.x, rimY}, {netCentre.x + hoop.first, rimY});
        ASSERT_TRUE(left && right) << "the rim does not close around the net's top";
        EXPECT_GT(right->x - left->x, 4 * r) << "opening narrower than two balls";

        const float mid = (left->x + right->x) / 2;
        std::vector<b2Body*> balls;
        for (float dx : {-(r + 0.5f), r + 0.5f})
            balls.push_back(addBall(world, {mid + dx, rimY + 2 * r}, r, 1.0f, 0.5f, 0.2f));
        for (int step = 0; step < 60; ++step) world.Step(1.0f / 60, 8, 3);
        for (b2Body* b : balls) {
            const b2Vec2 p = kPtm * b->GetPosition();
            EXPECT_LT(p.y, rimY - net.second) << "a ball did not pass through the net";
            EXPECT_NEAR(p.x, mid, 2 * r) << "a ball was knocked aside by the rim";
        }
    }
}
