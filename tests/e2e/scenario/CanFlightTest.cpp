// The can knock-down bot's foresight held against the physics it foresees: a ball thrown from the
// cat's hand at a can on its rack, stepped in a Box2D world built as the event builds its bodies,
// and a can hopping off its rack and bouncing back.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "CanFlight.h"

namespace desktop::autoplay {
namespace {

constexpr float kPtm = 32;
constexpr float kDt = 1.0f / 60;
// The event's bodies: a 110 x 12 rack, a 40 x 56 can standing on it, a ball of radius 17 in the
// cat's hand.
constexpr float kRackX = 320, kRackY = 288, kCanY = kRackY + 6 + 28;
constexpr float kBallX = 1152, kBallY = 240, kBallRadius = 17;
// The range leaves out the ball in hand: the rack, then the can.
constexpr int kCan = 1;

Dump Body(const char* picture, float x, float y, float w, float h, const char* type, float vx = 0,
          float vy = 0, bool awake = false) {
    return {{"picture", picture}, {"at", {x, y}},   {"velocity", {vx / kPtm, vy / kPtm}},
            {"type", type},       {"awake", awake}, {"size", {w, h}}};
}

Dump Ball() {
    return Body("Image/baseball.png", kBallX, kBallY, 2 * kBallRadius, 2 * kBallRadius, "dynamic",
                0, 0, true);
}

Dump Range(float canY, float canVy) {
    Dump dump;
    dump["bodies"] = {
        Body("Image/Baseball/rack.png", kRackX, kRackY, 110, 12, "static"),
        Body("Image/Baseball/can-red.png", kRackX, canY, 40, 56, "dynamic", 0, canVy, canVy != 0),
        Ball()};
    return dump;
}

struct World {
    b2World world{b2Vec2(0, -10)};
    b2Body* can = nullptr;
    b2Body* ball = nullptr;

    World(float canY, float canVy) {
        addBox(b2_staticBody, kRackX, kRackY, 55, 6);
        can = addBox(b2_dynamicBody, kRackX, canY, 20, 28);
        can->SetLinearVelocity({0, canVy / kPtm});
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(kBallX / kPtm, kBallY / kPtm);
        ball = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kBallRadius / kPtm;
        add(ball, circle, 5);
    }

    b2Body* addBox(b2BodyType type, float x, float y, float hw, float hh) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(x / kPtm, y / kPtm);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(hw / kPtm, hh / kPtm);
        add(body, box, 1);
        return body;
    }

    static void add(b2Body* body, const b2Shape& shape, float density) {
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = density;
        fixture.friction = 0.1f;
        fixture.restitution = 0.3f;
        body->CreateFixture(&fixture);
    }

    void step(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(kDt, 8, 3);
    }
};

// Whether the ball thrown at (vx, vy) points/s knocks the can off to the left in the world.
bool KnocksOffInTheWorld(float vx, float vy) {
    World w(kCanY, 0);
    w.ball->SetLinearVelocity({vx / kPtm, vy / kPtm});
    for (int frame = 0; frame < 90; ++frame) {
        w.step(1);
        if (w.can->GetLinearVelocity().x < -3) return true;
    }
    return false;
}

bool KnocksOffForeseen(const RangeFuture& future, float vx, float vy) {
    const ThrowPlan plan{kBallX, kBallY, kBallRadius, vx, vy, 0};
    const auto meeting = foresee(plan, future, kCan);
    return meeting && meeting->target;
}

TEST(CanFlightTest, ForeseesWhichThrowsKnockTheCanOffAsTheWorldDoes) {
    const Dump dump = Range(kCanY, 0);
    const RangeFuture future(dump, dump["bodies"][2], Hops{});
    // Fast throws across every height of the can: the flat ones strike its side, the rising ones
    // that clip its top corner are pushed out through the top and fly on.
    const float speed = 1920;
    int agree = 0, hits = 0, grazes = 0, throws = 0;
    for (float angle = 0.05f; angle < 0.35f; angle += 0.002f, ++throws) {
        const float vx = -speed * std::cos(angle), vy = speed * std::sin(angle);
        const bool world = KnocksOffInTheWorld(vx, vy);
        const bool foreseen = KnocksOffForeseen(future, vx, vy);
        agree += world == foreseen;
        hits += world;
        grazes += !world && foreseen;
    }
    EXPECT_GT(hits, 10) << "the fan of throws must take in some that knock the can off";
    EXPECT_LT(hits, throws - 10) << "and some that miss it";
    // A frame's travel either way of a fan's edge is all the foresight may be off by.
    EXPECT_GE(agree, throws - 4) << hits << " knocks in the world of " << throws;
    EXPECT_LE(grazes, 2);
}

TEST(CanFlightTest, FollowsAHoppingCanThroughItsBounceOnTheRack) {
    const float hop = 15 * kPtm;
    const Dump dump = Range(kCanY + 1, hop);
    const RangeFuture future(dump, dump["bodies"][2], Hops{});
    // Up, down onto the rack (about 3 s) and the first bounce back, which the world starts a
    // frame sooner (it touches at its contact margin) than the foresight.
    const struct {
        int frame;
        float points;
    } looks[] = {{30, 0.5f}, {90, 0.5f}, {150, 0.5f}, {186, 4}, {195, 4}};
    for (const auto& look : looks) {
        SCOPED_TRACE("frame " + std::to_string(look.frame));
        World w(kCanY + 1, hop);
        w.step(look.frame);
        EXPECT_NEAR(future.at(look.frame)[kCan].y, w.can->GetPosition().y * kPtm, look.points);
    }
}

TEST(CanFlightTest, AThrowAtACanInFlightLeadsIt) {
    // The can rising at 10 m/s: aimed where it is now, the throw passes under it by the time
    // it arrives; the bot's foresight sees the same.
    const float rise = 10 * kPtm;
    const Dump dump = Range(kCanY + 40, rise);
    const RangeFuture future(dump, dump["bodies"][2], Hops{});
    const float dx = kBallX - kRackX, dy = kCanY + 40 - kBallY;
    const float speed = 1920, angle = std::atan2(dy, dx);
    const float vx = -speed * std::cos(angle), vy = speed * std::sin(angle);
    World w(kCanY + 40, rise);
    w.ball->SetLinearVelocity({vx / kPtm, vy / kPtm});
    w.step(60);
    EXPECT_GT(w.can->GetLinearVelocity().x, -1) << "aimed at where the can was, the ball misses";
    EXPECT_FALSE(KnocksOffForeseen(future, vx, vy));
}

}  // namespace
}  // namespace desktop::autoplay
