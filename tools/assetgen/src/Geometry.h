#pragma once
// The physics outlines of the pictures that have shape-list bodies (goal, hoop, club, heading
// cat). Pictures are painted from these same polygons and the plists are written from them, so
// a body can never disagree with what the player sees.

#include <string>
#include <vector>

namespace assetgen {

struct Pt {
    double x, y;
};

/// One body of a shape list, in picture pixels relative to the body origin, y up.
struct BodyShape {
    std::string name;  ///< shape name in the plist, e.g. "goalpost300"
    int width = 0;     ///< picture size in pixels
    int height = 0;
    double anchorX = 0.5;  ///< body origin as a fraction of the picture, from the lower left
    double anchorY = 0.5;
    std::vector<std::vector<Pt>> polygons;  ///< convex, counter-clockwise, 3..8 points
    double density = 1.0;
    double friction = 0.5;
    double restitution = 0.2;

    /// A body point in cairo picture coordinates (origin top left, y down).
    [[nodiscard]] Pt toPicture(Pt p) const {
        return {anchorX * width + p.x, height - (anchorY * height + p.y)};
    }
};

/// The three screen-height classes that have their own pictures and shapes.
inline constexpr int kResolutions[] = {480, 720, 1080};

/// The body of each picture as drawn for screen height `res` (one of kResolutions).
[[nodiscard]] BodyShape goalShape(int res);
[[nodiscard]] BodyShape basketShape(int res);
[[nodiscard]] BodyShape clubShape(int res);
[[nodiscard]] BodyShape kittyShape(int res);
/// The shape for a picture recipe id ("goal", "basket", "club", "kitty"); name empty if unknown.
[[nodiscard]] BodyShape shapeFor(const std::string& kind, int res);

/// The net picture drawn under the hoop at each resolution (no body of its own).
struct NetSize {
    int width, height;
};
[[nodiscard]] NetSize netSize(int res);

}  // namespace assetgen
