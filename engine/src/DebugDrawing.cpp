/*
 * Turns the shapes recorded by a DebugDraw into renderer commands. Points go through the toWindow
 * transform, radii are scaled to match, and the overlay's opacity is multiplied into each colour's
 * alpha. A recorded transform becomes two coloured segments, while other kinds map to one command
 * each through commandKind.
 */
#include "eng/DebugDrawing.h"

#include <cmath>
#include <vector>

namespace eng {
namespace {

using Kind = DebugDraw::Primitive::Kind;

PrimitiveCommand::Kind commandKind(Kind kind) {
    switch (kind) {
        case Kind::Polygon:
            return PrimitiveCommand::Kind::Polygon;
        case Kind::SolidPolygon:
            return PrimitiveCommand::Kind::SolidPolygon;
        case Kind::Circle:
            return PrimitiveCommand::Kind::Circle;
        case Kind::SolidCircle:
            return PrimitiveCommand::Kind::SolidCircle;
        case Kind::Point:
            return PrimitiveCommand::Kind::Point;
        case Kind::Segment:
        case Kind::Transform:
            break;
    }
    // Segments come here, and so does a Transform that did not have its three points and was not
    // split into axes.
    return PrimitiveCommand::Kind::Segment;
}

}  // namespace

void drawDebugPrimitives(Renderer& renderer, const DebugDraw& drawer, const Affine& toWindow,
                         std::uint8_t opacity) {
    const auto& list = drawer.primitives();
    if (list.empty()) return;
    // A uniform scale is all a debug overlay ever gets; radii follow the x axis.
    float radiusScale = std::hypot(toWindow.a, toWindow.b);
    std::vector<Vec2> points;
    for (const auto& p : list) {
        // One buffer serves all shapes, so it is emptied for each and refilled with window
        // positions.
        points.clear();
        for (const b2Vec2& v : p.points) points.push_back(toWindow.apply({v.x, v.y}));
        // Opacity runs from 0 to 255: a colour alpha of 0.5 at opacity 51 gives 0.1.
        Color4 colour{p.color.r, p.color.g, p.color.b, p.color.a * float(opacity) / 255.0f};
        PrimitiveCommand command;
        command.color = colour;
        if (p.kind == Kind::Transform && points.size() == 3) {
            // Box2D's own convention: x axis red, y axis green.
            Vec2 xAxis[2] = {points[0], points[1]};
            Vec2 yAxis[2] = {points[0], points[2]};
            command.kind = PrimitiveCommand::Kind::Segment;
            command.points = xAxis;
            command.color = {1, 0, 0, colour.a};
            renderer.drawPrimitive(command);
            command.points = yAxis;
            command.color = {0, 1, 0, colour.a};
            renderer.drawPrimitive(command);
            continue;
        }
        command.kind = commandKind(p.kind);
        command.points = points;
        // A point's size is passed on unscaled, so points look equally large at any zoom; circle
        // radii grow with the transform.
        command.radius = p.kind == Kind::Point ? p.size : p.radius * radiusScale;
        renderer.drawPrimitive(command);
    }
}

}  // namespace eng
