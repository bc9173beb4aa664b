/*
 * Describes a physics world as a JSON array with one object per body. collectBodies walks the
 * world's body list and takes picture and size from the sprite held in a body's user data, or
 * measures the fixtures when there is none. Positions, sizes and edges are scaled by
 * kPointsPerMetre into points, while velocity stays in the world's own units.
 */
#include "desktop/scenario/Bodies.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "eng/Sprite.h"

namespace desktop::scenario {

using nlohmann::json;

namespace {

const char* typeName(b2BodyType type) {
    switch (type) {
        case b2_staticBody:
            return "static";
        case b2_kinematicBody:
            return "kinematic";
        case b2_dynamicBody:
            return "dynamic";
    }
    // A value outside the three cases ends here, so callers never receive a null pointer.
    return "unknown";
}

// Bodies with no sprite (bounds, sensors) still have an extent worth seeing.
json fixtureExtent(const b2Body& body) {
    // The box starts with unset corners, so `any` records whether it holds a real part yet;
    // combining earlier would mix in garbage.
    b2AABB box;
    bool any = false;
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        const b2Shape* shape = fixture->GetShape();
        // A chain shape has one child per segment, so measuring only child 0 would miss the rest.
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB part;
            shape->ComputeAABB(&part, body.GetTransform(), child);
            // Edges and polygons carry a thin collision skin; a circle's radius is its size.
            if (shape->GetType() != b2Shape::e_circle) {
                const b2Vec2 skin(shape->m_radius, shape->m_radius);
                part.lowerBound += skin;
                part.upperBound -= skin;
            }
            if (any) {
                box.Combine(part);
            } else {
                box = part;
                any = true;
            }
        }
    }
    // A body without fixtures gives [0, 0], so "size" is an array of two numbers either way.
    if (!any) return json::array({0, 0});
    const b2Vec2 extent = box.upperBound - box.lowerBound;
    return json::array({extent.x * kPointsPerMetre, extent.y * kPointsPerMetre});
}

// A ground built of edges (a golf course) is drawn by a picture that follows them: its pieces are
// what a player sees of it, so they are listed as [x1, y1, x2, y2] in points.
json edgePieces(const b2Body& body) {
    json pieces = json::array();
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        // The static_cast below is valid only after this check.
        if (fixture->GetType() != b2Shape::e_edge) continue;
        const auto* edge = static_cast<const b2EdgeShape*>(fixture->GetShape());
        // Vertices are stored relative to the body: (1, 0) on an unrotated body at (3, 2) becomes
        // (4, 2) before scaling.
        const b2Vec2 from = b2Mul(body.GetTransform(), edge->m_vertex1);
        const b2Vec2 to = b2Mul(body.GetTransform(), edge->m_vertex2);
        pieces.push_back(json::array({from.x * kPointsPerMetre, from.y * kPointsPerMetre,
                                      to.x * kPointsPerMetre, to.y * kPointsPerMetre}));
    }
    return pieces;
}

}  // namespace

json collectBodies(b2World* world) {
    json bodies = json::array();
    if (!world) return bodies;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        // The cast is unchecked: each body must carry either zero or a pointer to a living
        // eng::Sprite.
        const auto* sprite = reinterpret_cast<const eng::Sprite*>(body->GetUserData().pointer);
        const b2Vec2 at = body->GetPosition();
        const b2Vec2 velocity = body->GetLinearVelocity();
        json entry = {
            {"picture", sprite ? json(sprite->pictureName()) : json(nullptr)},
            {"at", json::array({at.x * kPointsPerMetre, at.y * kPointsPerMetre})},
            {"velocity", json::array({velocity.x, velocity.y})},
            {"angle", body->GetAngle()},
            {"spin", body->GetAngularVelocity()},
            {"type", typeName(body->GetType())},
            {"awake", body->IsAwake()},
        };
        if (sprite) {
            const eng::Size size = sprite->contentSize();
            // A negative scale mirrors the picture, so width 40 at scale -1.5 is still listed as
            // 60.
            entry["size"] = json::array({size.width * std::fabs(sprite->scaleX()),
                                         size.height * std::fabs(sprite->scaleY())});
        } else {
            entry["size"] = fixtureExtent(*body);
        }
        // The key is left out when the body has no edge fixtures.
        if (json pieces = edgePieces(*body); !pieces.empty()) entry["edges"] = std::move(pieces);
        bodies.push_back(std::move(entry));
    }
    return bodies;
}

}  // namespace desktop::scenario
