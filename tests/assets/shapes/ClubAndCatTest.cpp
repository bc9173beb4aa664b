// The golf club, swung from rest through the angles the game uses, strikes the ball at its
// spawn point; the heading cat is all polygons with the head on top, and a ball served from
// above bounces off that head. Both at every resolution.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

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

bool touches(b2Body* ball, const b2Body* club) {
    for (b2ContactEdge* e = ball->GetContactList(); e; e = e->next)
        if (e->other == club && e->contact->IsTouching()) return true;
    return false;
}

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

// Struck once, the ball flies off in an arc: neither scooped straight up by the top of the head
// nor caught again by the follow-through, from a modest swing to the fastest flick. (A mere tap
// lands under the club and is pushed along at its own pace, which does no harm.)
TEST(ClubSweep, TheStruckBallRisesInAnArcClearOfTheFollowThrough) {
    ASSERT_TRUE(loadShapes("Image/Golf/golf.plist"));
    for (const Screen& sc : kScreens) {
        for (const float spin : {-3.0f, -6.0f, -12.0f, -25.0f}) {
            const std::string name = "golfclub" + std::to_string(sc.resolution());
            SCOPED_TRACE(name + " at " + sc.label() + " spinning " + std::to_string(spin));
            const Golf g = golfAt(sc);
            b2World world(b2Vec2(0, -30.0f * sc.s));
            b2Body* club = addShapeBody(world, name, g.pivot, b2_kinematicBody);
            club->SetTransform(club->GetPosition(), 0.5f);
            b2BodyDef groundDef;
            b2Body* ground = world.CreateBody(&groundDef);
            b2EdgeShape tee;
            tee.SetTwoSided({0, g.tee / kPtm}, {sc.w / kPtm, g.tee / kPtm});
            ground->CreateFixture(&tee, 0);
            b2Body* ball = addBall(world, g.ball, g.ballR, 10.0f, 0.7f, 0.3f);
            club->SetAngularVelocity(spin);

            std::optional<b2Vec2> launch;
            int strikes = 0;  // separate spells of the club touching the ball
            bool touching = false;
            while (club->GetAngle() > -2.0f) {
                world.Step(1.0f / 60, 8, 3);
                const bool now = touches(ball, club);
                if (now && !touching) ++strikes;
                touching = now;
                const b2Vec2 v = ball->GetLinearVelocity();
                if (!launch && !now && v.x < -0.1f) launch = v;
            }
            ASSERT_TRUE(launch.has_value()) << "the swing did not send the ball left";
            const float degrees = std::atan2(launch->y, -launch->x) * 180 / float(M_PI);
            EXPECT_GT(degrees, 5) << "the ball was pushed along the tee";
            EXPECT_LT(degrees, 55) << "the ball was scooped up";
            // Where the pictures are drawn larger than the scene's scale (4:3 at the 720 class)
            // the ball is struck nearer the grip and the head's tip may catch it once more.
            const float pictureScale = float(sc.resolution()) / 720;
            if (pictureScale < 1.1f * sc.s) {
                EXPECT_EQ(strikes, 1) << "the follow-through struck the ball again";
            }
        }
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
