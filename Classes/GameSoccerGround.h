#pragma once
// The ground lines of the heading rounds: the height the cat stands at and the edges the ball
// lands on. The two differ a little on purpose: the edges are built one step behind the line.

#include <vector>

#include "data/HeadingRounds.h"
#include "eng/Geometry.h"

/// Edges of a sloped ground.
inline constexpr int kHeadingSlopeEdges = 100;

/// The height in points of `ground` under x (points) in a window of `screen`.
[[nodiscard]] float HeadingGroundHeight(HeadingGround ground, float x, eng::Size screen);

/// The vertices of the ground's edge chain in points, left to right: two for the flat ground,
/// kHeadingSlopeEdges + 1 for a sloped one, each height taken from the previous vertex's x.
[[nodiscard]] std::vector<eng::Vec2> HeadingGroundVertices(HeadingGround ground, eng::Size screen);

/// The background picture of a ground; `random` picks one of the two flat ones.
[[nodiscard]] const char* HeadingBackground(HeadingGround ground, float random);
