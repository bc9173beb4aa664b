// The goal kick's physics: its world, bounds, body kinds, the goal by screen height and the
// contact rule that ends a thrown object's flight.

#include <gtest/gtest.h>

#include <string>

#include "EventTestSupport.h"
#include "GameScene.h"
#include "eng/testing/Harness.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

using eventtest::EventEnvironment;

namespace {

// Not 1, so that a scaled value differs from an unscaled one: pictures grow by half here while
// gravity must stay at -10.
constexpr float kScale = 1.5f;

// Builds a whole scene for each test but runs no frames, so bodies are examined just as the scene
// set them up.
class GoalKickBodiesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGlobals();
        // Set after the reset, which could overwrite it, and before the scene is created at this
        // scale.
        g_fMainScale = kScale;
        SetEventSeedSource([] { return 7L; });
        scene = GameScene::create();
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override {
        // The scene goes first, while the harness and environment it was built under are still
        // alive.
        scene.reset();
        SetEventSeedSource({});
    }

    // A body's user data holds the address of its sprite. The result is null for a body without
    // one, such as the ground.
    static eng::Sprite* SpriteOf(b2Body* body) {
        return reinterpret_cast<eng::Sprite*>(body->GetUserData().pointer);
    }
    // The fixture's user data is the address of an int, not the tag itself, so it must be
    // followed. A null address means an untagged fixture and is reported as 0.
    static int TagOf(b2Fixture* fixture) {
        auto* tag = reinterpret_cast<int*>(fixture->GetUserData().pointer);
        return tag ? *tag : 0;
    }

    // Members are destroyed in reverse order, so the scene must stay declared last to go before
    // the harness and the environment.
    EventEnvironment env;
    eng::testing::Harness harness{{1920, 1080}};
    std::shared_ptr<GameScene> scene;
};

TEST_F(GoalKickBodiesTest, WorldHasUnscaledGravityAndTheSceneAsContactListener) {
    b2World* world = scene->World();
    EXPECT_EQ(world->GetGravity(), b2Vec2(0, -10));
    EXPECT_TRUE(world->GetAllowSleeping());
    EXPECT_TRUE(world->GetContinuousPhysics());
}

// Points become metres at 32 to 1: the window is 60 by 33.75 m, and the upper edge lies at 0.9 of
// that height, 30.375 m. With no edge at x = 0, balls and hazards can leave on the left.
TEST_F(GoalKickBodiesTest, BoundsAreThreeTwoSidedEdgesLeavingTheLeftOpen) {
    b2Body* ground = scene->m_pGroundBody;
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->GetType(), b2_staticBody);
    EXPECT_EQ(ground->GetUserData().pointer, 0u);
    const float w = 1920 / 32.0f;
    const float h = 1080 / 32.0f;
    struct Edge {
        b2Vec2 a, b;
    };
    // The right edge runs the full height h, past the upper edge at 0.9h.
    std::vector<Edge> expected = {
        {{0, 0}, {w, 0}}, {{0, 0.9f * h}, {w, 0.9f * h}}, {{w, 0}, {w, h}}};
    int edges = 0;
    for (b2Fixture* f = ground->GetFixtureList(); f; f = f->GetNext()) {
        ASSERT_EQ(f->GetType(), b2Shape::e_edge);
        auto* edge = static_cast<b2EdgeShape*>(f->GetShape());
        // A one-sided edge would let bodies through from its back, and the upper and lower edges
        // are met from opposite sides.
        EXPECT_FALSE(edge->m_oneSided);
        EXPECT_EQ(TagOf(f), TAG_BOUNDS);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0);
        bool found = false;
        // The fixture list has its own order, so each edge is looked up among the expected ones.
        // The limit is on the squared distance: 1e-8 allows an endpoint to be off by 0.0001 m.
        for (const Edge& e : expected)
            found |= b2DistanceSquared(e.a, edge->m_vertex1) < 1e-8f &&
                     b2DistanceSquared(e.b, edge->m_vertex2) < 1e-8f;
        EXPECT_TRUE(found) << edge->m_vertex1.x << "," << edge->m_vertex1.y << " - "
                           << edge->m_vertex2.x << "," << edge->m_vertex2.y;
        ++edges;
    }
    // The loop alone would pass on an empty fixture list.
    EXPECT_EQ(edges, 3);
}

// One row per kind the factory knows: what it is given, what Box2D must hold afterwards, and which
// of the scene's records must name the body.
struct KindCase {
    int kind;
    const char* picture;
    b2Shape::Type shape;
    b2BodyType type;
    // 0 keeps balls from falling, so a kicked ball flies straight; 1 leaves the body under normal
    // gravity.
    float gravityScale;
    // 0 stands for a fixture with no tag address at all, as TagOf reports it.
    int tag;
    // Ball means an entry in m_BallMap, Hazard means m_pHazardBody, and Figure means a place in
    // m_Defenders. The test also checks that the body is absent from the other two.
    enum Book { Ball, Hazard, Figure } book;
};

class BodyKindTest : public GoalKickBodiesTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(BodyKindTest, FactoryBuildsTheKindWithItsBookkeeping) {
    const KindCase c = GetParam();
    auto texture = eng::TextureCache::shared().load(c.picture);
    ASSERT_NE(texture, nullptr);
    // An arbitrary serial, set by hand so that the ball's record can be matched to it and a change
    // by the factory would show.
    scene->m_iBallSerial = 7;
    const int bodies = scene->World()->GetBodyCount();
    b2Body* body =
        scene->addNewSpriteAtPosition({960, 540}, texture, c.kind, 2.0f, 0.6f, 0.25f, false);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(scene->World()->GetBodyCount(), bodies + 1);
    EXPECT_EQ(body->GetType(), c.type);
    EXPECT_FLOAT_EQ(body->GetGravityScale(), c.gravityScale);
    // Exact comparison works here: 960 / 32 = 30 and 540 / 32 = 16.875 both have exact binary
    // values.
    EXPECT_EQ(body->GetPosition(), b2Vec2(30, 16.875f));

    b2Fixture* fixture = body->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->GetNext(), nullptr);
    EXPECT_EQ(fixture->GetType(), c.shape);
    EXPECT_EQ(TagOf(fixture), c.tag);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 2.0f);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.6f);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.25f);
    // These are Box2D's default filter values, under which the body can collide with each other
    // body that also keeps them. Contact results therefore depend on tags and shapes, not on
    // filtering.
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 1);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
    EXPECT_FALSE(fixture->IsSensor());

    // Half the picture's size in metres, after scaling. A picture 64 points wide would give 64 *
    // 0.5 * 1.5 / 32 = 1.5 m.
    const float halfW = float(texture->width()) * 0.5f * kScale / 32;
    const float halfH = float(texture->height()) * 0.5f * kScale / 32;
    if (c.shape == b2Shape::e_circle) {
        // The radius comes from the width alone; the picture's height plays no part for a ball.
        EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, halfW);
    } else {
        // Box2D surrounds a polygon with a thin skin of b2_polygonRadius and counts it in the
        // bounding box, once on each side. Hence the full size plus two radii.
        const b2AABB box = fixture->GetAABB(0);
        EXPECT_NEAR(box.upperBound.x - box.lowerBound.x, 2 * halfW + 2 * b2_polygonRadius, 1e-4);
        EXPECT_NEAR(box.upperBound.y - box.lowerBound.y, 2 * halfH + 2 * b2_polygonRadius, 1e-4);
    }

    eng::Sprite* sprite = SpriteOf(body);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->parent(), scene.get());
    EXPECT_EQ(sprite->zOrder(), 6);
    EXPECT_FLOAT_EQ(sprite->scale(), kScale);
    EXPECT_EQ(sprite->texture(), texture);

    const bool isBall = c.book == KindCase::Ball;
    EXPECT_EQ(scene->m_BallMap.count(body), isBall ? 1u : 0u);
    if (isBall) {
        EXPECT_EQ(scene->m_BallMap.at(body).kind, c.kind);
        EXPECT_EQ(scene->m_BallMap.at(body).serial, 7);
    }
    // Comparing two truths checks both directions: a hazard must be recorded here, and another
    // kind must not displace it.
    EXPECT_EQ(scene->m_pHazardBody == body, c.book == KindCase::Hazard);
    const bool isFigure = std::find(scene->m_Defenders.begin(), scene->m_Defenders.end(), body) !=
                          scene->m_Defenders.end();
    EXPECT_EQ(isFigure, c.book == KindCase::Figure);
    // The factory never hands out serials: spawning does.
    EXPECT_EQ(scene->m_iBallSerial, 7);
}

// The balls are weightless circles and the hazards falling boxes. The figure is kinematic, so it
// moves by its set velocity and is not pushed by what hits it.
INSTANTIATE_TEST_SUITE_P(
    GoalKick, BodyKindTest,
    ::testing::Values(KindCase{KIND_BALL, "Image/soccerball.png", b2Shape::e_circle, b2_dynamicBody,
                               0, TAG_BALL, KindCase::Ball},
                      KindCase{KIND_BONUS_BALL, "Image/soccerball-1.png", b2Shape::e_circle,
                               b2_dynamicBody, 0, TAG_BALL, KindCase::Ball},
                      KindCase{KIND_WATER_BOTTLE, "Image/goalpost/waterbottle.png",
                               b2Shape::e_polygon, b2_dynamicBody, 1, TAG_BOTTLE, KindCase::Hazard},
                      KindCase{KIND_FIGURE, "Image/goalpost/obstacle1.png", b2Shape::e_polygon,
                               b2_kinematicBody, 1, 0, KindCase::Figure},
                      KindCase{KIND_CAN_OR_CHICKEN, "Image/goalpost/chicken.png",
                               b2Shape::e_polygon, b2_dynamicBody, 1, TAG_CAN, KindCase::Hazard}));

TEST_F(GoalKickBodiesTest, FactoryRefusesUnknownKindsAndSizelessShapes) {
    // Taken before the calls, so the end of the test can show that a refusal leaves neither a body
    // nor a sprite behind.
    const int bodies = scene->World()->GetBodyCount();
    const std::size_t children = scene->children().size();
    auto ball = eng::TextureCache::shared().load("Image/soccerball.png");
    // Numbers that belong to no kind, with zero and a negative among them. The picture is valid
    // here, so the kind alone causes the refusal.
    for (int kind : {0, 5, 8, 17, -1})
        EXPECT_EQ(scene->addNewSpriteAtPosition({100, 100}, ball, kind, 1, 0.7f, 0.3f, false),
                  nullptr)
            << kind;
    // Valid kinds without a picture: circle and box sizes are taken from the texture, so there is
    // nothing to build a shape from.
    for (int kind : {int(KIND_BALL), int(KIND_WATER_BOTTLE), int(KIND_FIGURE)})
        EXPECT_EQ(scene->addNewSpriteAtPosition({100, 100}, nullptr, kind, 1, 0.7f, 0.3f, false),
                  nullptr)
            << kind;
    EXPECT_EQ(scene->World()->GetBodyCount(), bodies);
    EXPECT_EQ(scene->children().size(), children);
    EXPECT_TRUE(scene->m_BallMap.empty());
}

TEST_F(GoalKickBodiesTest, GoalIsAKinematicShapeCacheBodyAtTheLeftEdge) {
    b2Body* goal = scene->m_pGoalBody;
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->GetType(), b2_kinematicBody);
    // The body stands a twentieth of the width from the left, 96 points or 3 m, and at half the
    // height, 16.875 m.
    EXPECT_EQ(goal->GetPosition(), b2Vec2(1920 / 20.0f / 32, 540 / 32.0f));
    // The fixture list's goalpost450 is 20 x 90 points; its own material gives way to the kind's.
    int fixtures = 0;
    for (b2Fixture* f = goal->GetFixtureList(); f; f = f->GetNext(), ++fixtures) {
        const b2AABB box = f->GetAABB(0);
        // 90 / 32 = 2.8125 m with no factor of 1.5: the goal picks its size by screen height
        // instead of by g_fMainScale, and its sprite below keeps scale 1 for the same reason.
        EXPECT_NEAR(box.upperBound.y - box.lowerBound.y, 90.0f / 32 + 2 * b2_polygonRadius, 1e-4);
        EXPECT_EQ(TagOf(f), 0);
        EXPECT_FLOAT_EQ(f->GetDensity(), 1.0f);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.7f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.3f);
    }
    EXPECT_EQ(fixtures, 1);
    eng::Sprite* sprite = SpriteOf(goal);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->pictureName(), "Image/goalpost/1080/goalpost-1.png");
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_FLOAT_EQ(sprite->scale(), 1.0f);
    // One layer behind the sprites made by the factory, which are at 6.
    EXPECT_EQ(sprite->zOrder(), 5);
    // The body's position falls a quarter of the way across the picture, so most of the goal is
    // drawn to the right of it.
    EXPECT_EQ(sprite->anchorPoint(), eng::Vec2(0.25f, 0.5f));
    EXPECT_FALSE(scene->m_BallMap.count(goal));
}

struct HeightCase {
    float height;
    const char* picture;
    const char* shape;
};

// Needs no scene or window, since GoalShapeForHeight works from the height alone.
class GoalBandTest : public ::testing::TestWithParam<HeightCase> {};

TEST_P(GoalBandTest, GoalArtFollowsTheScreenHeight) {
    const HeightCase c = GetParam();
    const GoalShape goal = GoalShapeForHeight(c.height);
    // Compares the text; the two pointers may differ even when the names are equal.
    EXPECT_STREQ(goal.picture, c.picture);
    EXPECT_STREQ(goal.shape, c.shape);
}

// The pairs 599/600 and 899/900 fix where the bands meet: a height of exactly 600 or 900 already
// belongs to the larger goal. 320 and 1440 show that the outer bands have no further limit at
// those sizes.
INSTANTIATE_TEST_SUITE_P(
    Heights, GoalBandTest,
    ::testing::Values(HeightCase{320, "Image/goalpost/480/goalpost-1.png", "goalpost200"},
                      HeightCase{599, "Image/goalpost/480/goalpost-1.png", "goalpost200"},
                      HeightCase{600, "Image/goalpost/720/goalpost-1.png", "goalpost300"},
                      HeightCase{899, "Image/goalpost/720/goalpost-1.png", "goalpost300"},
                      HeightCase{900, "Image/goalpost/1080/goalpost-1.png", "goalpost450"},
                      HeightCase{1440, "Image/goalpost/1080/goalpost-1.png", "goalpost450"}));

TEST(GoalKickValuesTest, TableHoldsTheGoalKickFrameworkValues) {
    const EventValues& v = GoalKickValues();
    EXPECT_EQ(v.eventCode, 1);
    // Must hold before going on, because the next lines read through this pointer.
    ASSERT_EQ(v.roundTable, &RoundPoint);
    EXPECT_EQ(RoundValue(*v.roundTable, 1), 10);
    EXPECT_EQ(RoundValue(*v.roundTable, 15), 250);
    EXPECT_EQ(v.howToBoxType, 5);
    EXPECT_EQ(v.stageSeconds, 30);
    EXPECT_EQ(v.stageBalls, 20);
    EXPECT_EQ(v.rankingSeconds, 60);
    EXPECT_EQ(v.rankingRound, 100);
    EXPECT_EQ(v.rankingBalls, 1000);
    // The reward per round rises in steps: 15 is 3 times 5, 40 is 4 times 10, and 120 is 6 times
    // 20.
    EXPECT_EQ(v.roundClearCoins(3, 0), 15);
    EXPECT_EQ(v.roundClearCoins(4, 0), 40);
    EXPECT_EQ(v.roundClearCoins(6, 0), 120);
    EXPECT_EQ(v.inPlayItems, kAllItemKinds);
    EXPECT_TRUE(v.hasContactListener);
}

// ---- the contact rule ----

enum class Shape { Circle, Box, Edge };

// Two touching fixtures and the hazard state expected afterwards: 2 when the contact ends the
// throw, 1 when the hazard counts as still in flight.
struct ContactCase {
    Shape staticShape;
    int staticTag;
    Shape movingShape;
    int movingTag;
    int hazardState;
};

class HazardContactTest : public GoalKickBodiesTest,
                          public ::testing::WithParamInterface<ContactCase> {
  protected:
    // Adds a bare body without a sprite, so a contact can be tried with shape and tag combinations
    // the factory does not make. CreateFixture copies the shape, which lets the shapes here be
    // locals.
    b2Body* Add(Shape shape, int tag, b2BodyType type, b2Vec2 at) {
        b2BodyDef def;
        def.type = type;
        def.position = at;
        b2Body* body = scene->World()->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        b2EdgeShape edge;
        // Raised by 0.5 so that the edge's surface is as high above the body's position as the top
        // of the circle or box. One drop height then suits the three shapes.
        edge.SetTwoSided({-2, 0.5f}, {2, 0.5f});
        b2FixtureDef fixture;
        fixture.shape = shape == Shape::Circle ? static_cast<b2Shape*>(&circle)
                        : shape == Shape::Box  ? static_cast<b2Shape*>(&box)
                                               : static_cast<b2Shape*>(&edge);
        fixture.density = 1;
        // Tags count from 1 and the array from 0, so tag 2 points at element 1. Tag 0 leaves the
        // address null; the tag must not exceed the array's length.
        if (tag > 0)
            fixture.userData.pointer =
                reinterpret_cast<std::uintptr_t>(&scene->m_iFixtureTag[std::size_t(tag - 1)]);
        body->CreateFixture(&fixture);
        return body;
    }
};

TEST_P(HazardContactTest, OnlyBoundsAgainstABoxHazardEndsTheThrow) {
    const ContactCase c = GetParam();
    // Mid-pitch, away from the real bounds: the moving body rests on the static one.
    Add(c.staticShape, c.staticTag, b2_staticBody, {30, 10});
    // The static top is at 10.5 and the moving bottom at 10.9, a gap of 0.4 m. At 2 m/s plus
    // gravity it closes in about 0.15 s, well within the 30 steps, which make half a second.
    b2Body* moving = Add(c.movingShape, c.movingTag, b2_dynamicBody, {30, 11.4f});
    moving->SetLinearVelocity({0, -2});
    // 1 means a hazard is under way. The listener must see this state for the change to 2 to mean
    // the end of a flight.
    scene->m_iHazardState = 1;
    for (int i = 0; i < 30; ++i) scene->World()->Step(1.0f / 60, 8, 3);
    // Without this check, the rows that expect an unchanged 1 would also pass if the bodies had
    // not met.
    ASSERT_NE(scene->World()->GetContactCount(), 0);
    EXPECT_EQ(scene->m_iHazardState, c.hazardState);
}

// The first two rows are what happens in play: a boundary edge met by a bottle or a can. The third
// and last swap the roles, so the tags may sit on either fixture. Tags alone do not decide it: two
// boxes or two circles with a matching pair leave the state at 1.
INSTANTIATE_TEST_SUITE_P(
    Tags, HazardContactTest,
    ::testing::Values(ContactCase{Shape::Edge, TAG_BOUNDS, Shape::Box, TAG_BOTTLE, 2},
                      ContactCase{Shape::Edge, TAG_BOUNDS, Shape::Box, TAG_CAN, 2},
                      ContactCase{Shape::Edge, TAG_BOTTLE, Shape::Circle, TAG_BOUNDS, 2},
                      ContactCase{Shape::Edge, TAG_BOUNDS, Shape::Circle, TAG_BALL, 1},
                      ContactCase{Shape::Edge, TAG_BOUNDS, Shape::Box, 0, 1},
                      ContactCase{Shape::Edge, 0, Shape::Box, TAG_BOTTLE, 1},
                      ContactCase{Shape::Edge, TAG_BOUNDS, Shape::Box, TAG_BOUNDS, 1},
                      ContactCase{Shape::Edge, TAG_BOUNDS, Shape::Box, 5, 1},
                      ContactCase{Shape::Box, TAG_BOUNDS, Shape::Box, TAG_CAN, 1},
                      ContactCase{Shape::Circle, TAG_BOUNDS, Shape::Circle, TAG_BOTTLE, 1},
                      ContactCase{Shape::Circle, TAG_BALL, Shape::Box, TAG_BOTTLE, 1},
                      ContactCase{Shape::Box, TAG_BOTTLE, Shape::Circle, TAG_BOUNDS, 2}));

}  // namespace
