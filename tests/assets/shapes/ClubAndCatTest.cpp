// The golf club, swung from rest through the angles the game uses, strikes the ball at its
// spawn point; the heading cat is all polygons with the head on top, and a ball served from
// above bounces off that head. Both at every resolution.

#include <gtest/gtest.h>

#include <cmath>

#include "ShapeWorld.h"
#include "TestAssets.h"

using namespace testassets;

namespace {

struct Golf {
    b2Vec2 pivot, ball;
    float ballR;
    float tee;
};

// Course 1's tee; the club hangs at the golfer's hands and the ball waits at his feet.
Golf golfAt(const Screen& sc) {
    const auto golfer = pictureSize("Image/kitty/golfmotion1.png");
    const auto ball = pictureSize("Image/Golf/golfball.png");
    const float tee = 0.2f * sc.h;
    const b2Vec2 home(0.9f * sc.w, tee + golfer.second * 0.5f * sc.s);
    return {{home.x + golfer.first * 0.12f * sc.s, home.y - golfer.second * 0.03f * sc.s},
            {home.x - ball.first * sc.s,
             home.y - golfer.second * 0.5f * sc.s + ball.second * 0.5f * sc.s},
            ball.first * 0.5f * sc.s,
            tee};
}

bool clubCovers(const b2Body* club, b2Vec2 point) {
    const b2Vec2 m(point.x / kPtm, point.y / kPtm);
    for (const b2Fixture* f = club->GetFixtureList(); f; f = f->GetNext())
        if (f->TestPoint(m)) return true;
    return false;
}

struct Contacts : b2ContactListener {
    const b2Fixture* first = nullptr;
    void BeginContact(b2Contact* c) override {
        if (first) return;
        first = c->GetFixtureA()->GetBody()->GetType() == b2_kinematicBody ? c->GetFixtureA()
                                                                           : c->GetFixtureB();
    }
};

float topOf(const b2Fixture* f) {
    const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
    float top = -1e9f;
    for (int v = 0; v < poly->m_count; ++v) top = std::max(top, poly->m_vertices[v].y);
    return top;
}

}  // namespace

TEST(ClubSweep, SwingPassesThroughTheBallAndStrikesItLeft) {
    ASSERT_TRUE(loadShapes("Image/Golf/golf.plist"));
    for (const Screen& sc : kScreens) {
        const std::string name = "golfclub" + std::to_string(sc.resolution());
        SCOPED_TRACE(name + " at " + sc.label());
        const Golf g = golfAt(sc);
        b2World world(b2Vec2(0, -30.0f * sc.s));
        b2Body* club = addShapeBody(world, name, g.pivot, b2_kinematicBody);
        EXPECT_FALSE(overlaps(club, g.ball, g.ballR)) << "the club at rest sits on the ball";

        bool through = false;
        for (float a = 0.5f; a >= -2.0f && !through; a -= 0.005f) {
            club->SetTransform(club->GetPosition(), a);
            through = clubCovers(club, g.ball);
        }
        EXPECT_TRUE(through) << "the sweep misses the spawn point";

        // The real swing: back to 0.5 rad, then down at a brisk flick, with the ball on the tee.
        club->SetTransform(club->GetPosition(), 0.5f);
        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        b2EdgeShape tee;
        tee.SetTwoSided({0, g.tee / kPtm}, {sc.w / kPtm, g.tee / kPtm});
        ground->CreateFixture(&tee, 0);
        b2Body* ball = addBall(world, g.ball, g.ballR, 10.0f, 0.7f, 0.3f);
        club->SetAngularVelocity(-5.0f);
        float fastest = 0;
        for (int step = 0; step < 60 && club->GetAngle() > -2.0f; ++step) {
            world.Step(1.0f / 60, 8, 3);
            fastest = std::min(fastest, ball->GetLinearVelocity().x);
        }
        EXPECT_LT(fastest, -1.0f) << "the swing did not send the ball left";
    }
}

TEST(HeadingCat, AllPolygonsWithTheHeadOnTopThatBouncesTheBall) {
    ASSERT_TRUE(loadShapes("Image/Soccer/kitty.plist"));
    const float ballW = static_cast<float>(pictureSize("Image/Soccer/soccerball.png").first);
    for (const Screen& sc : kScreens) {
        const std::string name = "kitty" + std::to_string(sc.resolution());
        SCOPED_TRACE(name + " at " + sc.label());
        const auto pic =
            pictureSize("Image/Soccer/" + std::to_string(sc.resolution()) + "/motion1.png");
        b2World world(b2Vec2(0, -30.0f * sc.s));
        Contacts contacts;
        world.SetContactListener(&contacts);
        const b2Vec2 at(sc.w / 2, pic.second * 0.5f + sc.h / 10);
        b2Body* cat = addShapeBody(world, name, at, b2_kinematicBody);

        const b2Fixture* head = nullptr;
        int count = 0;
        for (const b2Fixture* f = cat->GetFixtureList(); f; f = f->GetNext(), ++count) {
            ASSERT_EQ(f->GetType(), b2Shape::e_polygon) << "circle fixtures ignore the ball";
            if (!head || topOf(f) > topOf(head)) head = f;
        }
        ASSERT_GE(count, 2) << "head and body should be separate pieces";

        const float r = ballW * 0.5f * sc.s;
        b2Body* ball = addBall(world, {at.x, 0.9f * sc.h}, r, 25.0f, 0.1f, 1.0f);
        bool bounced = false;
        for (int step = 0; step < 180 && !bounced; ++step) {
            world.Step(1.0f / 60, 8, 3);
            bounced = contacts.first && ball->GetLinearVelocity().y > 0;
        }
        EXPECT_EQ(contacts.first, head) << "the ball met the cat below its head";
        EXPECT_TRUE(bounced) << "the ball did not bounce up";
    }
}
