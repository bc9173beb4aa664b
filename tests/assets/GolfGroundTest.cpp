// Each golf foreground shows its course where the ball rolls: turf or soil right under every
// edge the game builds, open sky right above it.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TestAssets.h"
#include "data/GolfCourses.h"

namespace {

int alpha(cairo_surface_t* s, double x, double y) {
    const int xi = static_cast<int>(x), yi = static_cast<int>(y);
    const unsigned char* row =
        cairo_image_surface_get_data(s) + yi * cairo_image_surface_get_stride(s);
    return row[xi * 4 + 3];
}

}  // namespace

TEST(GolfGround, ForegroundFollowsTheCourseEdges) {
    for (int n = 1; n <= kGolfCourseCount; ++n) {
        const std::string name = "Image/Golf/round" + std::to_string(n) + "-ground.png";
        cairo_surface_t* s = cairo_image_surface_create_from_png(testassets::path(name).c_str());
        ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << name;
        const double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        int checked = 0;
        const auto edges = CourseEdges(GolfCourses[static_cast<size_t>(n - 1)], 1280, 720);
        // Where a run of joined edges starts or ends the ground has a corner; stay clear of it.
        std::vector<float> runEnds;
        for (size_t i = 0; i < edges.size(); ++i) {
            const bool joinedBefore = i > 0 && edges[i - 1].to.x == edges[i].from.x &&
                                      edges[i - 1].to.y == edges[i].from.y;
            const bool joinedAfter = i + 1 < edges.size() && edges[i + 1].from.x == edges[i].to.x &&
                                     edges[i + 1].from.y == edges[i].to.y;
            if (!joinedBefore) runEnds.push_back(edges[i].from.x);
            if (!joinedAfter) runEnds.push_back(edges[i].to.x);
        }
        for (const auto& e : edges) {
            // Pit walls, pit floors on the bottom edge and the leftward slope of course 9 (its
            // upper side is turf of the wave) have no sky above them to check.
            if (e.from.x == e.to.x || e.from.y == 0 || e.to.y == 0 || e.from.x > e.to.x) continue;
            const double x = (e.from.x + e.to.x) / 2 * w;
            if (std::any_of(runEnds.begin(), runEnds.end(),
                            [&](float end) { return std::abs(end * w - x) < 24; }))
                continue;
            const double y = h - (e.from.y + e.to.y) / 2 * h;
            // Step off the edge along its normal (the turf line is drawn about 11 px either side).
            const double dx = (e.to.x - e.from.x) * w, dy = (e.to.y - e.from.y) * h;
            const double len = std::hypot(dx, dy), nx = -dy / len, ny = -dx / len;  // upwards
            EXPECT_GT(alpha(s, x - 14 * nx, y - 14 * ny), 200)
                << name << ": no ground under the edge at x " << x;
            EXPECT_EQ(alpha(s, x + 16 * nx, y + 16 * ny), 0)
                << name << ": ground above the edge at x " << x;
            ++checked;
        }
        EXPECT_GT(checked, 0) << name;
        cairo_surface_destroy(s);
    }
}
