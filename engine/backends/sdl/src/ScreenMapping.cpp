/*
 * Works out where node rectangles land in SDL's y-down coordinates and which polygon a clock wipe
 * leaves visible. mapRect() splits a transform into box, angle and flip, which holds only while
 * isSkewed() is false. remainingWipeFan() builds its outline from clockAngle() and rayToEdge().
 */
#include "ScreenMapping.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng::sdl {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Angle of a direction clockwise from 12 o'clock, render coordinates, in [0, 2pi).
double clockAngle(Vec2 d) {
    // Swapping the usual atan2 arguments puts zero at the top: (1, 0), to the right, gives pi/2.
    double a = std::atan2(double(d.x), double(-d.y));
    return a < 0 ? a + kTwoPi : a;
}

// Where the ray from the centre at clock angle `a` leaves the window.
Vec2 rayToEdge(Size window, double a) {
    Vec2 c{window.width / 2, window.height / 2};
    double dx = std::sin(a), dy = -std::cos(a);
    // Distance along the ray to the side it heads for; 1e30 lets the other axis win when the ray
    // is parallel.
    double tx = dx != 0 ? (dx > 0 ? window.width - c.x : -c.x) / dx : 1e30;
    double ty = dy != 0 ? (dy > 0 ? window.height - c.y : -c.y) / dy : 1e30;
    double t = std::min(tx, ty);
    return {float(c.x + dx * t), float(c.y + dy * t)};
}

}  // namespace

bool isSkewed(const Affine& m) {
    float dot = m.a * m.c + m.b * m.d;
    float lengths = std::hypot(m.a, m.b) * std::hypot(m.c, m.d);
    // Dividing out the lengths makes this a limit on the cosine between the axes, so scale does
    // not matter.
    return std::fabs(dot) > 1e-4f * lengths;
}

ScreenQuad mapRect(const Affine& m, const Rect& local, float windowHeight) {
    ScreenQuad q;
    float sx = std::hypot(m.a, m.b);
    float det = m.a * m.d - m.b * m.c;
    if (sx == 0 || det == 0 || local.size.width <= 0 || local.size.height <= 0) return q;
    // The sign of the determinant puts any mirroring on y. A transform with a = -1, d = 1 gives sx
    // = 1, sy = -1 and -180 degrees: a half turn plus a vertical flip equals the horizontal
    // mirror.
    float sy = det / sx;
    Vec2 centre = m.apply({local.midX(), local.midY()});
    q.w = local.size.width * sx;
    q.h = local.size.height * std::fabs(sy);
    q.x = centre.x - q.w / 2;
    q.y = windowHeight - centre.y - q.h / 2;
    // The x axis' direction in y-up space is counter-clockwise; SDL turns clockwise on screen.
    double degrees = -std::atan2(double(m.b), double(m.a)) * 180.0 / std::numbers::pi;
    q.angle = std::fabs(degrees) < 1e-4 ? 0.0 : degrees;
    q.flipV = sy < 0;
    q.empty = false;
    return q;
}

std::vector<Vec2> remainingWipeFan(Size window, float progress) {
    std::vector<Vec2> fan;
    if (progress >= 1 || window.width <= 0 || window.height <= 0) return fan;
    double start = std::max(0.0f, progress) * kTwoPi;
    Vec2 c{window.width / 2, window.height / 2};
    fan.push_back(c);
    fan.push_back(rayToEdge(window, start));
    struct Corner {
        Vec2 p;
        double angle;
    };
    Corner corners[4];
    const Vec2 points[4] = {
        {window.width, 0}, {window.width, window.height}, {0, window.height}, {0, 0}};
    for (int i = 0; i < 4; ++i) corners[i] = {points[i], clockAngle(points[i] - c)};
    std::sort(std::begin(corners), std::end(corners),
              [](const Corner& x, const Corner& y) { return x.angle < y.angle; });
    // For 640x480 at progress 0.25 the ray ends at (640, 240), the corner (640, 0) is already
    // swept and three corners remain, giving six points in all.
    for (const Corner& k : corners)
        if (k.angle > start) fan.push_back(k.p);
    fan.push_back({c.x, 0});  // back at 12 o'clock
    return fan;
}

}  // namespace eng::sdl
