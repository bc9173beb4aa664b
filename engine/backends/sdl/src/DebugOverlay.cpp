/*
 * Translates the physics debug drawer's primitives into drawPrimitive() calls, made at once and in
 * the drawer's order, so later shapes are issued after earlier ones. One source primitive can
 * become several commands, as a turned circle or a transform does.
 */
#include "eng/sdl/DebugOverlay.h"

#include <vector>

namespace eng::sdl {
namespace {

using Kind = PrimitiveCommand::Kind;
using Source = DebugDraw::Primitive::Kind;

Color4 colour(const b2Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// The meaning of `radius` depends on the kind: circles pass their radius, a point passes its size,
// and outlines and segments pass 0.
void issue(Renderer& renderer, Kind kind, const std::vector<Vec2>& points, float radius,
           Color4 color) {
    PrimitiveCommand command;
    command.kind = kind;
    command.points = points;
    command.radius = radius;
    command.color = color;
    renderer.drawPrimitive(command);
}

}  // namespace

void drawDebugPrimitives(Renderer& renderer, const DebugDraw& draw) {
    std::vector<Vec2> points;
    for (const DebugDraw::Primitive& p : draw.primitives()) {
        points.clear();
        for (const b2Vec2& v : p.points) points.push_back({v.x, v.y});
        // The cases below read points[0] without checking, so primitives without points must be
        // dropped here.
        if (points.empty()) continue;
        switch (p.kind) {
            case Source::Polygon:
                issue(renderer, Kind::Polygon, points, 0, colour(p.color));
                break;
            case Source::SolidPolygon:
                issue(renderer, Kind::SolidPolygon, points, 0, colour(p.color));
                break;
            case Source::Circle:
                issue(renderer, Kind::Circle, {points[0]}, p.radius, colour(p.color));
                break;
            case Source::SolidCircle:
                issue(renderer, Kind::SolidCircle, {points[0]}, p.radius, colour(p.color));
                // The axis shows how the body has turned.
                if (points.size() > 1) issue(renderer, Kind::Segment, points, 0, colour(p.color));
                break;
            case Source::Segment:
                issue(renderer, Kind::Segment, points, 0, colour(p.color));
                break;
            case Source::Transform:
                // Needs the origin, the x axis tip and the y axis tip, in that order; with fewer
                // points nothing is drawn.
                if (points.size() < 3) break;
                issue(renderer, Kind::Segment, {points[0], points[1]}, 0, {1, 0, 0, 1});
                issue(renderer, Kind::Segment, {points[0], points[2]}, 0, {0, 1, 0, 1});
                break;
            case Source::Point:
                issue(renderer, Kind::Point, {points[0]}, p.size, colour(p.color));
                break;
        }
    }
}

}  // namespace eng::sdl
