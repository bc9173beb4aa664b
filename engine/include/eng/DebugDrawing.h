#pragma once
// Hands what the physics debug drawer collected to a renderer, from a node's draw step (the event
// layer draws its world's outlines in its own slot, under its children of z-order 0 and above).

#include "eng/DebugDraw.h"
#include "eng/Geometry.h"
#include "eng/Renderer.h"

namespace eng {

/// Issues one PrimitiveCommand per collected primitive (a Transform becomes its two axis
/// segments), mapping points with `toWindow` (the drawing node's DrawState::transform) and
/// Box2D's colours with `opacity` (0..255) as alpha. Allocates nothing when there is nothing.
void drawDebugPrimitives(Renderer& renderer, const DebugDraw& drawer, const Affine& toWindow,
                         std::uint8_t opacity = 255);

}  // namespace eng
