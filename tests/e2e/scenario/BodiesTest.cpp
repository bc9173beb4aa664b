/*
 * Builds small Box2D worlds by hand and checks the JSON that collectBodies makes of them. Places,
 * sizes and edges come out in points, 32 to the metre, while velocities stay in metres per second.
 * A body's picture and size come from the sprite its user data points to; without one, the picture
 * is null and the size is taken from the fixtures. Bodies and edges keep Box2D's own order, which
 * is why the checks run backwards from the order of creation.
 */
#include "desktop/scenario/Bodies.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "eng/Assets.h"
#include "eng/Sprite.h"
#include "eng/testing/Harness.h"

namespace desktop::scenario {
namespace {

using nlohmann::json;

TEST(ScenarioBodies, EachBodyShowsItsSpriteOrItsFixturesInPoints) {
    eng::testing::Harness harness;
    eng::assets::setRoot(TW_TEST_FIXTURES);
    auto sprite = eng::Sprite::create("Button/go.png");  // 40 x 20
    ASSERT_TRUE(sprite);
    sprite->setScale(0.5f);

    b2World world({0, -10});
    b2BodyDef ballDef;
    ballDef.type = b2_dynamicBody;
    ballDef.position.Set(2, 3);
    ballDef.linearVelocity.Set(-4, 1.5f);
    ballDef.angle = 0.5f;
    ballDef.angularVelocity = -2;
    // The body holds a bare pointer, so the sprite must outlive the collectBodies call below.
    ballDef.userData.pointer = reinterpret_cast<uintptr_t>(sprite.get());
    b2Body* ball = world.CreateBody(&ballDef);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    ball->CreateFixture(&circle, 1);

    // A default definition is static and carries no user data. The two edges span 40 by 22.5
    // metres, which at 32 points each gives the expected 1280 x 720.
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2EdgeShape floor;
    floor.SetTwoSided({0, 0}, {40, 0});
    ground->CreateFixture(&floor, 0);
    b2EdgeShape wall;
    wall.SetTwoSided({0, 0}, {0, 22.5f});
    ground->CreateFixture(&wall, 0);

    b2BodyDef sleeperDef;
    sleeperDef.type = b2_kinematicBody;
    // This body has neither sprite nor fixture, which is the case where the size falls to 0 x 0.
    sleeperDef.awake = false;
    world.CreateBody(&sleeperDef);

    const json bodies = collectBodies(&world);
    ASSERT_EQ(bodies.size(), 3u);
    // Box2D lists the newest body first.
    EXPECT_EQ(bodies[0]["type"], "kinematic");
    EXPECT_EQ(bodies[0]["awake"], false);
    EXPECT_EQ(bodies[0]["size"], json::array({0, 0}));

    EXPECT_TRUE(bodies[1]["picture"].is_null());
    EXPECT_EQ(bodies[1]["type"], "static");
    EXPECT_EQ(bodies[1]["size"], json::array({1280, 720}));
    // Box2D lists the newest fixture first.
    EXPECT_EQ(bodies[1]["edges"], json::parse("[[0, 0, 0, 720], [0, 0, 1280, 0]]"));

    EXPECT_EQ(bodies[2]["picture"], "Button/go.png");
    EXPECT_EQ(bodies[2]["at"], json::array({64, 96}));
    // The 40 x 20 picture at half scale. The circle, 1 metre across, would have given 32 x 32, so
    // this shows that the sprite wins over the fixture.
    EXPECT_EQ(bodies[2]["size"], json::array({20, 10}));
    EXPECT_EQ(bodies[2]["velocity"], json::array({-4, 1.5}));
    EXPECT_EQ(bodies[2]["type"], "dynamic");
    EXPECT_EQ(bodies[2]["awake"], true);
    EXPECT_FLOAT_EQ(bodies[2]["angle"].get<float>(), 0.5f);
    EXPECT_FLOAT_EQ(bodies[2]["spin"].get<float>(), -2);
    EXPECT_FALSE(bodies[2].contains("edges")) << "a circle is no piece of ground";

    EXPECT_EQ(collectBodies(nullptr), json::array());
}

TEST(ScenarioBodies, EdgesAreShownWhereTheirBodyPutsThem) {
    b2World world({0, -10});
    b2BodyDef def;
    def.position.Set(2, 1);
    def.angle = b2_pi / 2;
    b2Body* body = world.CreateBody(&def);
    b2EdgeShape edge;
    edge.SetTwoSided({0, 0}, {1, 0});
    body->CreateFixture(&edge, 0);

    const json pieces = collectBodies(&world)[0]["edges"];
    ASSERT_EQ(pieces.size(), 1u);
    // The quarter turn takes the edge's far end from (1, 0) to (0, 1); moved by the body's (2, 1)
    // it lies at (2, 2) metres, or (64, 64) points. The near end is the body's own place, (64,
    // 32).
    const float expected[] = {64, 32, 64, 64};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(pieces[0][i].get<float>(), expected[i], 1e-4) << i;
}

}  // namespace
}  // namespace desktop::scenario
