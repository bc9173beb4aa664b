// Golf skies and the fairways drawn from the game's course table.

#include <cmath>
#include <string>
#include <vector>

#include "../Geometry.h"
#include "Backdrop.h"
#include "data/GolfCourses.h"

namespace assetgen {

namespace {

// Golf sky: each course has its own time of day and hills; the fairway is the ground overlay.
void drawGolfSky(cairo_t* cr, const Entry& e) {
    const int n = static_cast<int>(e.number("n", 1));
    const Color tops[] = {pal::skyDeep, pal::sky, pal::orange.lighter(0.4)};
    sky(cr, e, tops[(n - 1) % 3], pal::cream);
    clouds(cr, e, n);
    hills(cr, e, e.height * 0.62, pal::grass.lighter(0.35), n);
    hills(cr, e, e.height * 0.7, pal::grass.lighter(0.15), n + 3);
}

// The fairway of course n in the game's own edge table, filled down to the bottom edge.
void drawGolfGround(cairo_t* cr, const Entry& e) {
    const int n = static_cast<int>(e.number("n", 1));
    if (n < 1 || n > kGolfCourseCount) return;
    const GolfCourse& c = GolfCourses[static_cast<size_t>(n - 1)];
    const double w = e.width, h = e.height;
    const std::vector<CourseEdge> edges = CourseEdges(c, w, h);
    auto px = [&](CoursePoint p) { return Pt{p.x * w, h - p.y * h}; };
    // Joined edges form one chain, so the soil is one shape and the turf one stroke.
    std::vector<std::vector<Pt>> chains;
    for (size_t i = 0; i < edges.size(); ++i) {
        const bool joined =
            i > 0 && edges[i - 1].to.x == edges[i].from.x && edges[i - 1].to.y == edges[i].from.y;
        if (!joined) chains.push_back({px(edges[i].from)});
        chains.back().push_back(px(edges[i].to));
    }
    for (const auto& chain : chains) {
        cairo_move_to(cr, chain.front().x, h);
        for (const Pt& p : chain) cairo_line_to(cr, p.x, p.y);
        cairo_line_to(cr, chain.back().x, h);
        cairo_close_path(cr);
        setColor(cr, pal::soil);
        cairo_fill(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const auto& [color, width] : {std::pair{pal::grassDark, 22.0}, {pal::grass, 14.0}}) {
        for (const auto& chain : chains) {
            cairo_move_to(cr, chain.front().x, chain.front().y);
            for (const Pt& p : chain) cairo_line_to(cr, p.x, p.y);
        }
        setColor(cr, color);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }
    // The tee mat under the golfer.
    const Pt tee = px({0.9f, c.teeHeight});
    roundedRect(cr, tee.x - 80, tee.y - 6, 160, 12, 6);
    fillStroke(cr, pal::grass.lighter(0.3), 3);
}

constexpr Recipe kRecipes[] = {
    {"golfsky", drawGolfSky},
    {"golfground", drawGolfGround},
};

}  // namespace

std::span<const Recipe> golfSceneryRecipes() {
    return kRecipes;
}

}  // namespace assetgen
