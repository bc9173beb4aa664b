#pragma once
// The physics debug drawer's primitives as renderer commands, for the F3 overlay:
// window.renderer().setOverlay([&](eng::Renderer& r) { eng::sdl::drawDebugPrimitives(r, draw); })

#include "eng/DebugDraw.h"
#include "eng/Renderer.h"

namespace eng::sdl {

/// Issues one drawPrimitive() per primitive (transforms as two segments, x red and y green).
/// The drawer's points are taken as window points.
void drawDebugPrimitives(Renderer& renderer, const DebugDraw& draw);

}  // namespace eng::sdl
