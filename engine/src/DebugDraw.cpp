/*
 * Records the shapes Box2D asks for instead of drawing them. Each Draw method takes a slot from
 * add, which hands out the next entry of a pool, and appends its points through toPoints.
 * drawDebugPrimitives later reads the recorded list, so the number and order of points stored for
 * a kind are a contract between the two.
 */
#include "eng/DebugDraw.h"

namespace eng {

namespace {
// Box2D's own axis colours for a transform: x red, y green.
const b2Color kAxisX(1.0f, 0.0f, 0.0f);
constexpr float kAxisLength = 0.4f;  // metres
}  // namespace

DebugDraw::DebugDraw(float pointsPerMetre) : ratio_(pointsPerMetre) {
    SetFlags(e_shapeBit | e_jointBit);
}

DebugDraw::Primitive& DebugDraw::add(Primitive::Kind kind, const b2Color& color) {
    // The pool grows only when used_ has reached its end. A reused slot still holds its old shape,
    // so each field is reset here; clearing points keeps its buffer. The returned reference is
    // good only until the next add, which may reallocate the pool.
    if (used_ == primitives_.size()) primitives_.emplace_back();
    Primitive& p = primitives_[used_++];
    p.kind = kind;
    p.color = color;
    p.points.clear();
    p.radius = 0.0f;
    p.size = 0.0f;
    return p;
}

void DebugDraw::addPolygon(Primitive::Kind kind, const b2Vec2* vertices, int32 count,
                           const b2Color& color) {
    Primitive& p = add(kind, color);
    for (int32 i = 0; i < count; ++i) p.points.push_back(toPoints(vertices[i]));
}

void DebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    addPolygon(Primitive::Kind::Polygon, vertices, vertexCount, color);
}

void DebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    addPolygon(Primitive::Kind::SolidPolygon, vertices, vertexCount, color);
}

void DebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    Primitive& p = add(Primitive::Kind::Circle, color);
    p.points.push_back(toPoints(center));
    // A radius is a length, not a position, so it is only scaled: 0.5 m at a ratio of 32 gives 16
    // points.
    p.radius = radius * ratio_;
}

void DebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                                const b2Color& color) {
    Primitive& p = add(Primitive::Kind::SolidCircle, color);
    p.points.push_back(toPoints(center));
    p.points.push_back(toPoints(center + radius * axis));
    p.radius = radius * ratio_;
}

void DebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    Primitive& p = add(Primitive::Kind::Segment, color);
    p.points.push_back(toPoints(p1));
    p.points.push_back(toPoints(p2));
}

void DebugDraw::DrawTransform(const b2Transform& xf) {
    Primitive& p = add(Primitive::Kind::Transform, kAxisX);
    // The order is origin, x tip, y tip, and the reader picks the axes by index.
    p.points.push_back(toPoints(xf.p));
    p.points.push_back(toPoints(xf.p + kAxisLength * xf.q.GetXAxis()));
    p.points.push_back(toPoints(xf.p + kAxisLength * xf.q.GetYAxis()));
}

void DebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
    Primitive& point = add(Primitive::Kind::Point, color);
    point.points.push_back(toPoints(p));
    point.size = size;
}

}  // namespace eng
