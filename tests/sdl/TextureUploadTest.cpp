// Engine textures and the SDL copies kept in their rendererData slot, across renderers that come
// and go (a screenshot canvas made, dropped and made again while the pictures stay cached).

#include <gtest/gtest.h>

#include "CanvasFixture.h"
#include "eng/Assets.h"

namespace eng::sdl::test {
namespace {

TEST(TextureUploadTest, APictureOutlivesTheCanvasesThatDrewIt) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    auto green = solid(8, 8, {0, 255, 0, 255}, "green");
    SpriteCommand c;
    c.texture = green.get();
    c.source = {0, 0, 8, 8};
    c.size = {8, 8};
    c.state.transform = Affine::translation(4, 4);
    for (int round = 0; round < 4; ++round) {
        std::string error;
        auto canvas = OffscreenCanvas::create({16, 16}, error);
        ASSERT_TRUE(canvas) << error;
        SdlRenderer& r = canvas->renderer();
        r.beginFrame({{16, 16}, std::uint64_t(round + 1), 0, false, 0});
        r.beginScene({});
        r.drawSprite(c);
        r.endScene();
        r.endFrame();
        EXPECT_EQ(canvas->pixelAt(8, 8), (Rgba{0, 255, 0, 255})) << "round " << round;
        EXPECT_NE(r.textureFor(*green), nullptr);
    }
    // The canvases are gone; dropping the picture now must not free their copies again.
    green.reset();
}

// Pictures loaded by a scene's build wait for the frame's idle time, not for their first draw.
TEST(TextureUploadTest, LoadedPicturesAreUploadedAheadOfTheirFirstDrawWithinTheTimeGiven) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string error;
    auto canvas = OffscreenCanvas::create({16, 16}, error);
    ASSERT_TRUE(canvas) << error;
    SdlRenderer& r = canvas->renderer();
    assets::setRoot(TW_ENGINE_FIXTURES);
    TextureCache& cache = TextureCache::shared();
    cache.clear();
    std::vector<std::shared_ptr<Texture>> loaded;
    for (const char* file : {"frame1.png", "frame2.png", "frame3.png"})
        loaded.push_back(cache.load(file));
    ASSERT_EQ(loaded.back(), cache.find("frame3.png"));
    // A picture let go before its turn is skipped.
    cache.remove("frame2.png");
    loaded[1].reset();

    EXPECT_EQ(r.prepareLoadedTextures(0), 3u) << "no time given, nothing done";
    EXPECT_EQ(loaded[0]->rendererData, nullptr);
    EXPECT_EQ(r.prepareLoadedTextures(10), 0u);
    EXPECT_NE(loaded[0]->rendererData, nullptr);
    EXPECT_NE(loaded[2]->rendererData, nullptr);
    EXPECT_EQ(r.prepareLoadedTextures(10), 0u) << "each picture once";
    cache.clear();
}

}  // namespace
}  // namespace eng::sdl::test
