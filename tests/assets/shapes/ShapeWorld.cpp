/*
 * Builds Box2D bodies from the shared shape cache and probes their fixtures directly, without
 * stepping the world. Callers pass points; the helpers divide by kPtm on the way into Box2D, and
 * firstHit answers in points again. loadShapes has to run before addShapeBody, which looks its
 * shape up by name in that cache.
 */
#include "ShapeWorld.h"

#include <gtest/gtest.h>

#include "eng/Assets.h"
#include "eng/ShapeCache.h"

namespace testassets {

bool loadShapes(const std::string& plist) {
    eng::assets::setRoot(TW_ASSET_DIR);
    const bool ok = eng::ShapeCache::shared().addShapesWithFile(plist);
    EXPECT_TRUE(ok) << eng::ShapeCache::shared().lastError();
    return ok;
}

b2Body* addShapeBody(b2World& world, const std::string& name, b2Vec2 pos, b2BodyType type) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(pos.x / kPtm, pos.y / kPtm);
    b2Body* body = world.CreateBody(&def);
    EXPECT_TRUE(eng::ShapeCache::shared().addFixturesToBody(body, name)) << name;
    return body;
}

b2Body* addBall(b2World& world, b2Vec2 pos, float r, float density, float friction,
                float restitution) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(pos.x / kPtm, pos.y / kPtm);
    // Extends continuous collision to other dynamic bodies, such as a second ball.
    def.bullet = true;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = r / kPtm;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = density;
    fd.friction = friction;
    fd.restitution = restitution;
    body->CreateFixture(&fd);
    return body;
}

bool overlaps(const b2Body* body, b2Vec2 pos, float r) {
    b2CircleShape circle;
    circle.m_radius = r / kPtm;
    b2Transform at(b2Vec2(pos.x / kPtm, pos.y / kPtm), b2Rot(0));
    // Uses the body's current transform, so a turned club is tested where it now stands.
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (b2TestOverlap(f->GetShape(), 0, &circle, 0, body->GetTransform(), at)) return true;
    return false;
}

std::optional<b2Vec2> firstHit(const b2Body* body, b2Vec2 a, b2Vec2 b) {
    b2RayCastInput in{{a.x / kPtm, a.y / kPtm}, {b.x / kPtm, b.y / kPtm}, 1.0f};
    // Hits have fractions from 0 to 1, so 2 means none yet.
    float best = 2.0f;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2RayCastOutput out;
        if (f->RayCast(&out, in, 0) && out.fraction < best) best = out.fraction;
    }
    if (best > 1.0f) return std::nullopt;
    // From (100, 0) to (300, 0), a fraction of 0.25 gives (150, 0).
    return a + best * (b - a);
}

}  // namespace testassets
