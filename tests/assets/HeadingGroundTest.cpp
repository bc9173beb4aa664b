// The heading backgrounds draw each round's ground where the cat walks: grass just below the
// ground height of the round's rule, no grass just above it.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "TestAssets.h"

namespace {

constexpr double kW = 1280, kH = 720;

struct Ground {
    const char* picture;
    std::function<double(double)> height;  // points above the bottom at x points
};

// The rounds' ground heights at the 1280 x 720 reference.
const Ground kGrounds[] = {
    {"Image/Soccer/heading-back.png", [](double) { return 0.1 * kH; }},
    {"Image/Soccer/headingback2.png", [](double) { return 0.1 * kH; }},
    {"Image/Soccer/headingback-2.png", [](double x) { return 0.1 * x + 0.01 * kH; }},
    {"Image/Soccer/headingback-1.png",
     [](double x) {
         return x < 0.41 * kW ? 0.2 * x : x < 0.61 * kW ? 0.08 * kW : -0.2 * x + 0.2 * kW;
     }},
    {"Image/Soccer/headingback-3.png", [](double x) { return -0.3 * x + 0.4 * kH; }},
};

bool isGrass(cairo_surface_t* s, double x, double y) {
    const unsigned char* row =
        cairo_image_surface_get_data(s) + static_cast<int>(y) * cairo_image_surface_get_stride(s);
    const unsigned char* px = row + static_cast<int>(x) * 4;  // B, G, R, A in memory
    // The ground's flat grass colour, away from its outline.
    return std::abs(px[2] - 107) < 6 && std::abs(px[1] - 194) < 6 && std::abs(px[0] - 74) < 6;
}

}  // namespace

TEST(HeadingGround, BackgroundsDrawTheRoundsGround) {
    for (const auto& g : kGrounds) {
        cairo_surface_t* s =
            cairo_image_surface_create_from_png(testassets::path(g.picture).c_str());
        ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << g.picture;
        int checked = 0;
        for (double x = 0.05 * kW; x < 0.96 * kW; x += 0.05 * kW) {
            const double y = kH - g.height(x);  // picture rows count from the top
            if (y > kH - 20 || y < 20) continue;
            EXPECT_TRUE(isGrass(s, x, y + 14)) << g.picture << ": no ground under x " << x;
            EXPECT_FALSE(isGrass(s, x, y - 14)) << g.picture << ": ground above x " << x;
            ++checked;
        }
        EXPECT_GT(checked, 5) << g.picture;
        cairo_surface_destroy(s);
    }
}
