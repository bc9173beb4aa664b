// Node-space rectangles to SDL destination boxes, and the part a radial wipe leaves.

#include "ScreenMapping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng::sdl {
namespace {

struct MappingCase {
    const char* name;
    Affine transform;
    float x, y, w, h;  // expected destination box, render coordinates
    double angle;
    bool flipV;
};

TEST(ScreenMappingTest, TransformsBecomeBoxAngleAndMirror) {
    const float H = 100;
    const MappingCase cases[] = {
        {"identity", Affine::identity(), 0, 80, 40, 20, 0, false},
        {"moved", Affine::translation(10, 5), 10, 75, 40, 20, 0, false},
        {"scaled", Affine::scaling(2, 3), 0, 40, 80, 60, 0, false},
        // A clockwise quarter turn about the origin: the box's centre goes to (10, -20) y up.
        {"quarter turn", Affine::rotationClockwise(90), -10, 110, 40, 20, 90, false},
        // Mirrored horizontally (a turn of 180 about the vertical axis): a half turn plus a
        // vertical mirror looks the same.
        {"mirrored", Affine::scaling(-1, 1), -40, 80, 40, 20, 180, true},
    };
    for (const auto& c : cases) {
        ScreenQuad q = mapRect(c.transform, Rect{0, 0, 40, 20}, H);
        ASSERT_FALSE(q.empty) << c.name;
        EXPECT_NEAR(q.x, c.x, 1e-3) << c.name;
        EXPECT_NEAR(q.y, c.y, 1e-3) << c.name;
        EXPECT_NEAR(q.w, c.w, 1e-3) << c.name;
        EXPECT_NEAR(q.h, c.h, 1e-3) << c.name;
        EXPECT_NEAR(std::fabs(q.angle), std::fabs(c.angle), 1e-3) << c.name;
        EXPECT_EQ(q.flipV, c.flipV) << c.name;
    }
}

TEST(ScreenMappingTest, SkewOnlyFromAStretchAboveARotation) {
    const struct {
        const char* name;
        Affine transform;
        bool skewed;
    } cases[] = {
        {"identity", Affine::identity(), false},
        {"rotated", Affine::rotationClockwise(30), false},
        {"stretched", Affine::scaling(2, 1), false},
        {"mirrored", Affine::scaling(-1, 1), false},
        {"stretched then rotated", Affine::rotationClockwise(30) * Affine::scaling(2, 1), false},
        {"rotated inside a stretch", Affine::scaling(2, 1) * Affine::rotationClockwise(30), true},
    };
    for (const auto& c : cases) EXPECT_EQ(isSkewed(c.transform), c.skewed) << c.name;
}

TEST(ScreenMappingTest, ZeroScaleDrawsNothing) {
    EXPECT_TRUE(mapRect(Affine::scaling(0, 1), Rect{0, 0, 10, 10}, 100).empty);
    EXPECT_TRUE(mapRect(Affine::identity(), Rect{0, 0, 0, 10}, 100).empty);
}

// Twice the fan's area (shoelace over the boundary, centre included).
float fanArea(const std::vector<Vec2>& fan) {
    float twice = 0;
    for (std::size_t i = 0; i < fan.size(); ++i) {
        Vec2 a = fan[i], b = fan[(i + 1) % fan.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

TEST(ScreenMappingTest, WipeLeavesTheUnsweptShareOfTheWindow) {
    const Size window{200, 100};
    const struct {
        float progress;
        float share;
    } cases[] = {{0, 1}, {0.125f, 0.875f}, {0.25f, 0.75f}, {0.5f, 0.5f}, {0.75f, 0.25f}};
    for (const auto& c : cases) {
        auto fan = remainingWipeFan(window, c.progress);
        // Quarter turns sweep whole quadrants here; 1/8 of a turn is not 1/8 of a wide window,
        // so only the quarters are checked by area.
        if (std::fmod(c.progress, 0.25f) == 0) {
            EXPECT_NEAR(fanArea(fan), c.share * 200 * 100, 1) << "progress " << c.progress;
        }
        ASSERT_GE(fan.size(), 3u) << "progress " << c.progress;
        EXPECT_EQ(fan.front(), (Vec2{100, 50})) << "fan starts at the centre";
        EXPECT_EQ(fan.back(), (Vec2{100, 0})) << "fan ends at 12 o'clock";
    }
    // An eighth of a turn sweeps from 12 o'clock to the ray through (150, 0).
    EXPECT_NEAR(remainingWipeFan(window, 0.125f)[1].x, 150, 1e-3);
    EXPECT_TRUE(remainingWipeFan(window, 1).empty());
}

}  // namespace
}  // namespace eng::sdl
