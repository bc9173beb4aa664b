#pragma once
// Pure geometry between the engine's window points (origin lower left, y up) and SDL's render
// coordinates (origin upper left, y down).

#include <vector>

#include "eng/Geometry.h"

namespace eng::sdl {

/// Where a node-space rectangle lands for SDL_RenderCopyEx: the unrotated destination box, the
/// clockwise angle about its centre and the mirroring. A skewed transform (a non-uniform scale
/// above a rotation) cannot be expressed this way: isSkewed() tells, and such rectangles are drawn
/// as two textured triangles instead.
struct ScreenQuad {
    float x = 0, y = 0, w = 0, h = 0;  ///< destination box, render coordinates
    double angle = 0;                  ///< degrees clockwise on screen
    bool flipH = false;
    bool flipV = false;
    bool empty = true;  ///< zero area: nothing to draw
};

/// Maps `local` (node points, y up) through `toWindow` onto a window `windowHeight` points high.
[[nodiscard]] ScreenQuad mapRect(const Affine& toWindow, const Rect& local, float windowHeight);

/// Whether the transform's axes are no longer perpendicular (beyond rounding).
[[nodiscard]] bool isSkewed(const Affine& m);

/// A window point (y up) in render coordinates (y down).
[[nodiscard]] inline Vec2 toRender(Vec2 p, float windowHeight) {
    return {p.x, windowHeight - p.y};
}

/// The part of a `window`-sized picture still shown by a clockwise wipe from 12 o'clock that has
/// covered `progress` (0..1) of the turn: a fan in render coordinates, centre first, then the
/// boundary in clockwise order. Empty when nothing is left.
[[nodiscard]] std::vector<Vec2> remainingWipeFan(Size window, float progress);

}  // namespace eng::sdl
