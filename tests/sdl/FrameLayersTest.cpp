// What a frame adds around the scenes: the radial wipe between two scenes, the debug overlay on
// top while shown, the frame-time counter while the stats flag is on.

#include <gtest/gtest.h>

#include "CanvasFixture.h"
#include "eng/DebugDraw.h"
#include "eng/sdl/DebugOverlay.h"

namespace eng::sdl::test {
namespace {

// Draws frames on a small canvas and reads single pixels back to tell which layer ended up on top.
// The wipe test drives the renderer by hand, one scene after the other, while the overlay and
// counter tests go through draw() or the Director's main loop. Each layer has a colour the one
// below lacks, so one or two channels decide a probe.
constexpr Size kCanvas{200, 100};

class FrameLayersTest : public CanvasTest {
  protected:
    FrameLayersTest() : CanvasTest(kCanvas) {}

    SpriteCommand fullWindow(const Texture& texture) {
        SpriteCommand c;
        c.texture = &texture;
        c.source = {0, 0, float(texture.width()), float(texture.height())};
        c.size = kCanvas;
        c.blend = BlendMode::None;
        return c;
    }

    /// One frame: blue incoming beneath red outgoing wiped by `progress`.
    void wipeFrame(float progress) {
        SdlRenderer& r = canvas().renderer();
        // The sprite commands keep plain pointers to these textures, so both stay in locals until
        // endFrame() has returned.
        auto blue = solid(4, 4, {0, 0, 255, 255});
        auto red = solid(4, 4, {255, 0, 0, 255});
        r.beginFrame({kCanvas, 1, 0, false, 0});
        r.beginScene({SceneView::Role::Incoming, progress});
        r.drawSprite(fullWindow(*blue));
        r.endScene();
        // The outgoing scene has to come second. Both sprites fill the window with blending off,
        // so if red were drawn first, blue would cover it and no probe could show the wipe.
        r.beginScene({SceneView::Role::Outgoing, progress});
        r.drawSprite(fullWindow(*red));
        r.endScene();
        r.endFrame();
    }
};

TEST_F(FrameLayersTest, RadialWipeUncoversClockwiseFromTwelve) {
    ASSERT_TRUE(canvas_);
    // Angles run clockwise from twelve around the centre (100, 50). The point (150, 75) lies at
    // about 63 degrees and (150, 25) at about 117. Progress 0.3 is 108 degrees, so it uncovers the
    // first but not the second. The point (95, 95) lies at about 354, beyond the 324 degrees of
    // progress 0.9.
    const struct {
        float progress;
        Vec2 at;  // window points, y up: (150, 75) is the upper-right quadrant
        bool incoming;
        const char* where;
    } cases[] = {
        {0.0f, {150, 75}, false, "start: all outgoing"},
        {0.3f, {150, 75}, true, "upper right swept first"},
        {0.3f, {150, 25}, false, "lower right not yet"},
        {0.3f, {50, 75}, false, "upper left last"},
        {0.6f, {150, 25}, true, "lower right after half a turn"},
        {0.6f, {50, 25}, false, "lower left not yet"},
        {0.9f, {50, 25}, true, "lower left swept"},
        {0.9f, {95, 95}, false, "just left of twelve stays to the end"},
    };
    for (const auto& c : cases) {
        wipeFrame(c.progress);
        Rgba got = canvas().pixelAt(int(c.at.x), int(c.at.y));
        Rgba expected = c.incoming ? Rgba{0, 0, 255, 255} : Rgba{255, 0, 0, 255};
        EXPECT_EQ(got.r, expected.r) << c.where << " (progress " << c.progress << ")";
        EXPECT_EQ(got.b, expected.b) << c.where << " (progress " << c.progress << ")";
    }
}

TEST_F(FrameLayersTest, DebugOverlayIsDrawnOnTopOnlyWhileShown) {
    ASSERT_TRUE(canvas_);
    // The ground has no green, so green at a probe can only come from the overlay's segment.
    auto ground = add(solid(200, 100, {0, 0, 255, 255}), {0, 0});
    ground->setAnchorPoint({0, 0});
    DebugDraw physics(32);
    physics.DrawSegment({0.5f, 1}, {5.5f, 1}, b2Color(0, 1, 0));  // (16,32)-(176,32) in points
    canvas().renderer().setOverlay([&](Renderer& r) { drawDebugPrimitives(r, physics); });
    draw();
    EXPECT_EQ(canvas().pixelAt(100, 32).g, 0) << "hidden by default";
    canvas().renderer().setOverlayShown(true);
    draw();
    Rgba line = canvas().pixelAt(100, 32);
    // A line at y 32 runs along the border between two pixel rows, so either row may hold it.
    bool onLine = line.g == 255 || canvas().pixelAt(100, 31).g == 255;
    EXPECT_TRUE(onLine) << "the segment is over the sprite";
}

TEST_F(FrameLayersTest, StatsCounterOnlyWithTheStatsFlag) {
    ASSERT_TRUE(canvas_);
    // Counts bright pixels in the lower-left block of 100 by 24; each comparison adds 0 or 1. The
    // frame drawn before the flag is set must give 0, which shows that later light comes from the
    // counter.
    auto litInCorner = [&] {
        int lit = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 100; ++x) lit += canvas().pixelAt(x, y).r > 128;
        return lit;
    };
    Director::shared().mainLoop(1.0f / 60);
    EXPECT_EQ(litInCorner(), 0);
    Director::shared().setDisplayStats(true);
    Director::shared().mainLoop(1.0f / 60);
    EXPECT_GT(litInCorner(), 20) << "no frame-time counter in the lower left";
}

}  // namespace
}  // namespace eng::sdl::test
