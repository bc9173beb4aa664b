// The window's replay pace: recorded frames shown as the window's own time comes to them, at the
// speed picked, whatever either frame rate, with no race to catch up after a stall.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "desktop/replay/PlaybackPace.h"

namespace desktop::replay {
namespace {

struct PaceCase {
    const char* name;
    double recordedRate;  ///< recorded frames a second
    double windowRate;    ///< window frames a second
    double jitter;        ///< each window frame off by up to this fraction, alternately
    int speed;
};

const PaceCase kPaces[] = {
    {"SameRate", 60, 60, 0.1, 1},
    {"RecordedFasterThanShown", 144, 60, 0.0, 1},
    {"RecordedSlowerThanShown", 30, 60, 0.05, 1},
    {"TwiceAsFast", 60, 60, 0.1, 2},
    {"FourTimesAsFast", 144, 75, 0.02, 4},
};

TEST(PlaybackPaceTest, TenSecondsOfWindowShowTenSecondsOfGameTimesTheSpeed) {
    for (const PaceCase& c : kPaces) {
        SCOPED_TRACE(c.name);
        PlaybackPace pace;
        const float recorded = static_cast<float>(1 / c.recordedRate);
        const auto frameSeconds = [recorded](std::uint64_t) { return recorded; };
        const int windowFrames = static_cast<int>(10 * c.windowRate);
        std::uint64_t shown = 0;
        int most = 0, least = 1 << 20;
        for (int frame = 0; frame < windowFrames; ++frame) {
            const double off = (frame % 2 == 0 ? c.jitter : -c.jitter) / c.windowRate;
            const int due = pace.framesDue(1 / c.windowRate + off, c.speed, frameSeconds, 1 << 20);
            shown += due;
            most = std::max(most, due);
            least = std::min(least, due);
        }
        const double expected = 10 * c.recordedRate * c.speed;
        EXPECT_LE(std::abs(double(shown) - expected), 1.0) << shown << " of " << expected;
        // Evenly spread: never more than one frame's difference between window frames.
        EXPECT_LE(most - least, 1);
    }
}

TEST(PlaybackPaceTest, AStallShowsAFewFramesAndIsNotMadeUpAfterwards) {
    PlaybackPace pace;
    const auto sixtieth = [](std::uint64_t) { return 1.0f / 60; };
    EXPECT_EQ(pace.framesDue(0.05, 1, sixtieth, 1000), 3) << "a capped window frame's worth";
    EXPECT_EQ(pace.framesDue(2.0, 1, sixtieth, 1000), PlaybackPace::kMostFramesPerStep);
    EXPECT_EQ(pace.framesDue(1.0 / 60, 1, sixtieth, 1000), 1) << "no racing after the stall";
    EXPECT_EQ(pace.framesDue(0.05, 1, sixtieth, 2), 2) << "never past the last frame";
    // A frame of no time (the window's first) is shown at once.
    EXPECT_EQ(pace.framesDue(
                  0, 1, [](std::uint64_t k) { return k == 0 ? 0.0f : 0.02f; }, 9),
              1);
}

}  // namespace
}  // namespace desktop::replay
