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

void DebugDraw::addPolygon(Primitive::Kind kind, const b2Vec2* vertices, int32 count,
                           const b2Color& color) {
    Primitive p;
    p.kind = kind;
    p.color = color;
    p.points.reserve(static_cast<std::size_t>(count));
    for (int32 i = 0; i < count; ++i) p.points.push_back(toPoints(vertices[i]));
    primitives_.push_back(std::move(p));
}

void DebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    addPolygon(Primitive::Kind::Polygon, vertices, vertexCount, color);
}

void DebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    addPolygon(Primitive::Kind::SolidPolygon, vertices, vertexCount, color);
}

void DebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    primitives_.push_back(
        {Primitive::Kind::Circle, {toPoints(center)}, radius * ratio_, 0.0f, color});
}

void DebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                                const b2Color& color) {
    primitives_.push_back({Primitive::Kind::SolidCircle,
                           {toPoints(center), toPoints(center + radius * axis)},
                           radius * ratio_,
                           0.0f,
                           color});
}

void DebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    primitives_.push_back(
        {Primitive::Kind::Segment, {toPoints(p1), toPoints(p2)}, 0.0f, 0.0f, color});
}

void DebugDraw::DrawTransform(const b2Transform& xf) {
    const b2Vec2 xEnd = xf.p + kAxisLength * xf.q.GetXAxis();
    const b2Vec2 yEnd = xf.p + kAxisLength * xf.q.GetYAxis();
    primitives_.push_back({Primitive::Kind::Transform,
                           {toPoints(xf.p), toPoints(xEnd), toPoints(yEnd)},
                           0.0f,
                           0.0f,
                           kAxisX});
}

void DebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
    primitives_.push_back({Primitive::Kind::Point, {toPoints(p)}, 0.0f, size, color});
}

}  // namespace eng
