/*
 * Builds, inverts and applies 2D affine transforms, where x maps to a*x + c*y + tx and y to b*x +
 * d*y + ty.
 */
#include "eng/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

Affine Affine::rotationClockwise(float degrees) {
    // Whole quarter turns are exact so that rotated boxes keep integral corners.
    double radians = double(degrees) * std::numbers::pi / 180.0;
    double c = std::cos(radians);
    double s = std::sin(radians);
    double quarter = std::fmod(double(degrees), 90.0);
    // At 90 degrees cos is a tiny non-zero number; rounding gives c = 0 and s = 1, so (1, 0) maps
    // to exactly (0, -1).
    if (quarter == 0.0) {
        c = std::round(c);
        s = std::round(s);
    }
    return {float(c), float(-s), float(s), float(c), 0, 0};
}

Affine Affine::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; the zero result sends each point to the
    // origin.
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect Affine::applyToRect(const Rect& r) const {
    // All four corners are needed, since rotation can make any of them the extreme.
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                 apply({r.maxX(), r.maxY()}), apply({r.minX(), r.maxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace eng
