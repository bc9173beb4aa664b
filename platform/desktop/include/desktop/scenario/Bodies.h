#pragma once
// The physics bodies of a world as a dump shows them.

#include <nlohmann/json.hpp>

class b2World;

namespace desktop::scenario {

/// Points per metre of the game's worlds.
inline constexpr float kPointsPerMetre = 32;

/// Every body of `world` in the world's own order: {"picture": its sprite's picture file or null,
/// "at": [x, y] points, "size": [w, h] points (the sprite's scaled size, else the fixtures' box),
/// "velocity": [x, y] m/s, "angle": radians counter-clockwise, "spin": rad/s, "type": "static" |
/// "kinematic" | "dynamic", "awake", and for a body with edge fixtures "edges": [[x1, y1, x2, y2]
/// points, ...]}. A body's user data, when set, is its sprite. An empty array for a null world.
/// (Non-const only because Box2D 2.4 reads user data through a non-const body.)
[[nodiscard]] nlohmann::json collectBodies(b2World* world);

}  // namespace desktop::scenario
