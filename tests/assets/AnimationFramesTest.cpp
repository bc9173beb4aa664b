// Every animation visibly moves: each frame of a frame list differs from the one before it in
// a fair share of its pixels, so no pose is repeated by accident.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestAssets.h"

namespace {

// Frames are numbered from 1 up to and including count, and each list must match the files on
// disk.
struct FrameList {
    const char* pattern;  // printf pattern over the frame number
    int count;
};

const FrameList kLists[] = {
    {"Image/kitty/soccermotion%d.png", 6},
    {"Image/kitty/baseballmotion%d.png", 4},
    {"Image/kitty/basketballmotion%d.png", 5},
    {"Image/kitty/golfmotion%d.png", 9},
    {"Image/kitty/shootingmotion%d.png", 2},
    {"Image/goalpost/player/soccermotion1-%d.png", 10},
    {"Image/goalpost/player/soccermotion2-%d.png", 4},
    {"Image/Basketball/player/charactermotion1-%d.png", 16},
    {"Image/Basketball/player/charactermotion2-%d.png", 4},
    {"Image/Soccer/480/motion%d.png", 5},
    {"Image/Soccer/720/motion%d.png", 5},
    {"Image/Soccer/1080/motion%d.png", 5},
    {"Item/Tbox%d.png", 5},
};

std::string frame(const char* pattern, int n) {
    char buf[96];
    // The size limit cuts a name at 95 characters, so a longer pattern needs a larger buffer.
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// Share of pixels whose colour or coverage changed noticeably between two pictures.
double changedShare(cairo_surface_t* a, cairo_surface_t* b) {
    // Only the size of a is read. The caller must make sure that b has the same size, or rows of b
    // would be read out of bounds.
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    int changed = 0;
    for (int y = 0; y < h; ++y) {
        // Each row is located through its own surface's stride, since cairo may pad rows beyond
        // the four bytes per pixel.
        const unsigned char* ra =
            cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a);
        const unsigned char* rb =
            cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b);
        for (int x = 0; x < w * 4; x += 4) {
            int d = 0;
            // Takes the largest difference over the four channels, alpha included. If one channel
            // goes from 20 to 65 and the rest stay, d is 45 and the pixel counts; a difference of
            // exactly 40 does not.
            for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(ra[x + c] - rb[x + c]));
            changed += d > 40;
        }
    }
    return static_cast<double>(changed) / (w * h);
}

}  // namespace

TEST(AnimationFrames, ConsecutiveFramesDiffer) {
    for (const auto& list : kLists) {
        cairo_surface_t* prev = nullptr;
        for (int n = 1; n <= list.count; ++n) {
            const std::string name = frame(list.pattern, n);
            cairo_surface_t* cur =
                cairo_image_surface_create_from_png(testassets::path(name).c_str());
            // On failure cairo returns a surface in an error state, not null, so the status has to
            // be checked before any pixels are read.
            ASSERT_EQ(cairo_surface_status(cur), CAIRO_STATUS_SUCCESS) << name;
            if (prev) {
                ASSERT_EQ(cairo_image_surface_get_width(cur), cairo_image_surface_get_width(prev));
                ASSERT_EQ(cairo_image_surface_get_height(cur),
                          cairo_image_surface_get_height(prev));
                // More than one pixel in a hundred must change: for a 100 x 100 picture, at least
                // 101.
                EXPECT_GT(changedShare(prev, cur), 0.01)
                    << name << " looks like the frame before it";
                // Freed once compared, so no more than two frames are held at a time; the last one
                // is freed after the loop.
                cairo_surface_destroy(prev);
            }
            prev = cur;
        }
        cairo_surface_destroy(prev);
    }
}
