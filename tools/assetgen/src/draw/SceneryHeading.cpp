// The heading pitches, flat or sloped as each round's ground.

#include <cmath>
#include <string>
#include <vector>

#include "../Geometry.h"
#include "Backdrop.h"

namespace assetgen {

namespace {

// Heading grounds: flat at a tenth of the height, or the slopes of rounds 4 to 6.
std::vector<Pt> headingGround(const std::string& kind, double w, double h) {
    std::vector<Pt> pts;  // layer points, y up
    if (kind == "flat") return {{0, 0.1 * h}, {w, 0.1 * h}};
    // A kind other than flat, r4, r5 or r6 keeps this 0.4 h all the way and comes out as a level
    // line.
    double y = kind == "r4" ? 0.01 * h : kind == "r5" ? 0.0 : 0.4 * h;
    pts.push_back({0, y});
    double plateau = 0;
    // Each height is taken at step i but placed at step i + 1, one hundredth of the width further
    // right.
    for (int i = 0; i < 100; ++i) {
        const double xi = 0.01 * i * w;
        if (kind == "r4") y = 0.01 * h + 0.1 * xi;
        if (kind == "r6") y = 0.4 * h - 0.3 * xi;
        // r5 climbs, stays level for steps 40 to 59, then descends. With w = 1000 the plateau is
        // 0.2 * 390 = 78, and the last term, 118, cancels the fall up to step 59, so step 60 gives
        // 76 rather than a sudden drop.
        if (kind == "r5") {
            if (i < 40)
                y = 0.2 * xi, plateau = y;
            else if (i >= 60)
                y = -0.2 * xi + plateau + 0.2 * (0.01 * 59 * w);
        }
        pts.push_back({0.01 * (i + 1) * w, y});
    }
    return pts;
}

void drawHeadingField(cairo_t* cr, const Entry& e) {
    const bool evening = e.param("variant") == "2";
    sky(cr, e, evening ? pal::purple.lighter(0.3) : pal::sky, pal::cream);
    clouds(cr, e, evening ? 9 : 3);
    hills(cr, e, e.height * 0.72, pal::grass.lighter(0.3), evening ? 6 : 2);
    const auto pts = headingGround(e.param("ground", "flat"), e.width, e.height);
    cairo_move_to(cr, 0, e.height);
    // The points count y upwards, so they are flipped here. Heights below zero, such as r5's last
    // one of -2 at w = 1000, are held at the bottom edge.
    for (auto p : pts) cairo_line_to(cr, p.x, e.height - std::max(0.0, p.y));
    cairo_line_to(cr, e.width, e.height);
    cairo_close_path(cr);
    fillStroke(cr, pal::grass, 6, pal::grassDark);
}

constexpr Recipe kRecipes[] = {
    {"headingfield", drawHeadingField},
};

}  // namespace

std::span<const Recipe> headingSceneryRecipes() {
    return kRecipes;
}

}  // namespace assetgen
