#pragma once
// The physics debug drawer: Box2D hands it the world's shapes and joints in metres; it keeps them
// as primitives in points that a renderer draws over the scene (the desktop host's F3 overlay).

#include <box2d/box2d.h>

#include <span>
#include <vector>

namespace eng {

class DebugDraw final : public b2Draw {
  public:
    /// One thing to draw, in points (metres x the ratio), with Box2D's colour.
    struct Primitive {
        enum class Kind { Polygon, SolidPolygon, Circle, SolidCircle, Segment, Transform, Point };
        Kind kind = Kind::Polygon;
        /// Polygon kinds: the corners. Circles: the centre, then (SolidCircle) the axis end on the
        /// rim. Segment: both ends. Transform: origin, x-axis end, y-axis end (draw x red and y
        /// green; `color` is the red). Point: the point.
        std::vector<b2Vec2> points;
        float radius = 0.0f;  ///< circles, in points
        float size = 0.0f;    ///< Point: its size in pixels as Box2D gives it
        b2Color color;
    };

    /// `pointsPerMetre` is the game's physics scale (32). Shapes and joints are drawn by default.
    explicit DebugDraw(float pointsPerMetre);

    [[nodiscard]] float pointsPerMetre() const { return ratio_; }
    /// What the world drew since the last clear, in drawing order; valid until the next draw
    /// call or clear.
    [[nodiscard]] std::span<const Primitive> primitives() const {
        return {primitives_.data(), used_};
    }
    /// Call before each b2World::DebugDraw() so a frame holds only its own drawing. The storage
    /// is kept, so a world drawn every frame allocates nothing once it has been drawn.
    void clear() { used_ = 0; }

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                         const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

  private:
    b2Vec2 toPoints(const b2Vec2& v) const { return {v.x * ratio_, v.y * ratio_}; }
    void addPolygon(Primitive::Kind kind, const b2Vec2* vertices, int32 count, const b2Color& c);
    /// The next primitive slot, reused from an earlier frame when there is one: kind and colour
    /// set, no points, no radius or size.
    Primitive& add(Primitive::Kind kind, const b2Color& color);

    float ratio_;
    std::vector<Primitive> primitives_;  // the first used_ are this frame's
    std::size_t used_ = 0;
};

}  // namespace eng
