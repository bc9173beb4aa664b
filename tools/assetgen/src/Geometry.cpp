#include "Geometry.h"

#include <cmath>
#include <map>

namespace assetgen {

namespace {

struct Design {
    const char* prefix;  // shape name = prefix + label of the resolution
    int width, height;   // picture size at 720
    double anchorX, anchorY;
    std::vector<std::vector<Pt>> polygons;  // at 720, body coordinates
    double density, friction, restitution;
};

std::vector<Pt> box(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A side goal opening to the right: crossbar, ground bar and back post around a mouth of 272 x
// 116 pixels, so two balls (48 px at the reference scale) fit one above the other.
const Design kGoal{
    "goalpost", 130, 300,
    0.5,        0.5, {box(-65, 136, 65, 150), box(-65, -150, 65, -136), box(-65, -136, -51, 136)},
    1.0,        0.7, 0.3};

// Backboard on the left, bracket and back rim, and a front rim knob: 130 px between the rims
// over a net 140 px wide, so two 56 px balls pass side by side.
const Design kBasket{
    "basket", 260, 260,
    0.5,      0.5, {box(-130, -60, -112, 125), box(-112, -48, -44, -40), box(86, -48, 96, -40)},
    1.0,      0.5, 0.2};

// The club hangs from its grip at the body origin. The head's face is on its left and leans back
// (loft): the sweep meets the ball's spawn point (112 px away at the reference scale) face first
// and lifts it into an arc instead of scooping it up with the top of the head, and the ball
// leaves faster than the head follows through. At rest the head stays clear of the ball.
const Design kClub{"golfclub",
                   40,
                   140,
                   0.75,
                   132.0 / 140.0,
                   {box(-3, -82, 3, 6), {{-12, -118}, {10, -118}, {10, -80}, {-4, -80}}},
                   1.0,
                   0.7,
                   0.3};

// Head on top, body below it; polygons only, since circle-to-circle contacts are ignored. The
// head is a shallow roof with its apex over the body's centre: a ball served 10 to w/50 points
// off centre glances off it at about 12 degrees and has to be followed, where a flat crown would
// bounce it in place for ever.
const Design kKitty{"kitty",
                    150,
                    210,
                    0.5,
                    0.5,
                    {{{0, 88}, {24, 85}, {40, 72}, {46, 12}, {-46, 12}, {-40, 72}, {-24, 85}},
                     {{-42, -105}, {42, -105}, {36, 6}, {-36, 6}}},
                    100.0,
                    0.1,
                    1.0};

BodyShape build(const Design& d, int res, const std::string& label) {
    BodyShape s;
    s.name = d.prefix + label;
    const double k = res / 720.0;
    s.width = static_cast<int>(std::lround(d.width * k));
    s.height = static_cast<int>(std::lround(d.height * k));
    s.anchorX = d.anchorX;
    s.anchorY = d.anchorY;
    // Scale per axis by the rounded picture size so the outline keeps its place in the picture.
    const double kx = static_cast<double>(s.width) / d.width;
    const double ky = static_cast<double>(s.height) / d.height;
    for (const auto& poly : d.polygons) {
        std::vector<Pt> p;
        for (auto q : poly) p.push_back({q.x * kx, q.y * ky});
        s.polygons.push_back(std::move(p));
    }
    s.density = d.density;
    s.friction = d.friction;
    s.restitution = d.restitution;
    return s;
}

// The goal shapes are named after their picture heights, the others after the screen height.
std::string goalLabel(int res) {
    return std::to_string(static_cast<int>(std::lround(300 * res / 720.0)));
}

}  // namespace

BodyShape goalShape(int res) {
    return build(kGoal, res, goalLabel(res));
}
BodyShape basketShape(int res) {
    return build(kBasket, res, std::to_string(res));
}
BodyShape clubShape(int res) {
    return build(kClub, res, std::to_string(res));
}
BodyShape kittyShape(int res) {
    return build(kKitty, res, std::to_string(res));
}

BodyShape shapeFor(const std::string& kind, int res) {
    static const std::map<std::string, BodyShape (*)(int)> kinds = {
        {"goal", goalShape}, {"basket", basketShape}, {"club", clubShape}, {"kitty", kittyShape}};
    auto it = kinds.find(kind);
    return it == kinds.end() ? BodyShape{} : it->second(res);
}

NetSize netSize(int res) {
    const double k = res / 720.0;
    return {static_cast<int>(std::lround(140 * k)), static_cast<int>(std::lround(90 * k))};
}

}  // namespace assetgen
