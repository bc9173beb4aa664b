/*
 * Checks how pictures are loaded through the shared texture cache, read as pixels and shown by
 * sprites. A load makes the size known, while the pixels may be decoded later, when they are first
 * asked for. That splits failure in two: an unreadable picture gives null at once, while damaged
 * data shows only when the pixels are requested. Both leave the file's name in the missing list
 * and in the debug log. The tests compare exact counts and lists, so they need the cache and those
 * records to start out empty.
 */
#include "eng/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CoreFixture.h"
#include "eng/Sprite.h"

namespace eng::test {
namespace {

TEST_F(CoreTest, PictureIsDecodedOnceAndSharedWithItsSizeKnown) {
    auto& cache = TextureCache::shared();
    auto first = cache.load("box40x20.png");
    auto second = cache.load("box40x20.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    // The count is expected to be 1 before pixels() has been called, and the second load must not
    // raise it.
    EXPECT_EQ(cache.decodeCount(), 1u);
    EXPECT_EQ(first->size(), (Size{40, 20}));
    EXPECT_EQ(first->pixels().size(), 40u * 20 * 4);
    EXPECT_EQ(first->name(), "box40x20.png");
}

TEST_F(CoreTest, PixelRowsRunFromTheTopOfThePicture) {
    auto texture = TextureCache::shared().load("rows4x2.png");
    ASSERT_TRUE(texture);
    const auto& px = texture->pixels();
    EXPECT_EQ(px[0], 255);  // top row red
    EXPECT_EQ(px[2], 0);
    // A row is 4 pixels of 4 bytes, so the second row starts at byte 16 and its blue value is byte
    // 18.
    EXPECT_EQ(px[4 * 4 + 2], 255);  // second row blue
    EXPECT_EQ(px[4 * 4 + 0], 0);
}

struct BadFileCase {
    const char* file;
};

class UnloadablePicture : public CoreTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(UnloadablePicture, GivesNullALogLineAndAMissingRecord) {
    const char* file = GetParam().file;
    EXPECT_FALSE(TextureCache::shared().load(file));
    EXPECT_FALSE(Sprite::create(file));
    // Exactly one record is expected although the file was asked for twice, by the cache and by
    // the sprite.
    EXPECT_EQ(assets::missing(), (std::vector<std::string>{file}));
    EXPECT_TRUE(debuglog::contains(file));
}

INSTANTIATE_TEST_SUITE_P(Texture, UnloadablePicture,
                         ::testing::Values(BadFileCase{"no/such.png"}, BadFileCase{"broken.png"}));

TEST_F(CoreTest, OpaqueFlagFollowsTheAlphaChannel) {
    // Without an alpha channel the header says it; with one, the pixels decide once decoded.
    EXPECT_TRUE(TextureCache::shared().load("rgb6x3.png")->isOpaque());
    auto box = TextureCache::shared().load("box40x20.png");
    // Before the decode a picture with an alpha channel counts as not opaque, even if its pixels
    // turn out to be. The pixels() call on the next line is what changes the answer, so the order
    // of these three checks matters.
    EXPECT_FALSE(box->isOpaque());
    EXPECT_EQ(box->pixels().size(), 40u * 20 * 4);
    EXPECT_TRUE(box->isOpaque());
    auto glow = TextureCache::shared().load("glow16.png");
    // Decoded first, so that the answer below comes from the pixels and not from the cautious
    // default.
    EXPECT_FALSE(glow->pixels().empty());
    EXPECT_FALSE(glow->isOpaque());
    // A single alpha of 254 is enough to make the picture not opaque.
    EXPECT_FALSE(Texture::createFromPixels(2, 1, {1, 2, 3, 255, 1, 2, 3, 254})->isOpaque());
    // 2 x 2 pixels need 16 bytes and only 4 are given.
    EXPECT_FALSE(Texture::createFromPixels(2, 2, {1, 2, 3, 4}));  // too few bytes
    EXPECT_FALSE(Texture::createFromPixels(0, 0, {}));
}

TEST_F(CoreTest, PixelsAreDecodedWhenFirstAskedForAndAgainAfterTheirRelease) {
    auto texture = TextureCache::shared().load("rows4x2.png");
    ASSERT_TRUE(texture);
    // A copy, not a reference: the release below gives up the texture's own buffer, and the bytes
    // must outlive it to be compared.
    const std::vector<std::uint8_t> first = texture->pixels();
    texture->releasePixels();
    EXPECT_EQ(texture->pixels(), first);

    // A picture made from pixels has no file to decode again from: it keeps them.
    auto made = Texture::createFromPixels(1, 1, {9, 8, 7, 6});
    made->releasePixels();
    EXPECT_EQ(made->pixels(), (std::vector<std::uint8_t>{9, 8, 7, 6}));
}

// The header reads fine, so the picture loads with its size; its data is cut short, which shows
// only when it is decoded: transparent, logged and recorded as missing, never a crash.
TEST_F(CoreTest, DamagedPictureDataGivesTransparentPixelsAndAMissingRecord) {
    auto texture = TextureCache::shared().load("cut64.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->size(), (Size{64, 64}));
    EXPECT_TRUE(assets::missing().empty());
    // This request triggers the decode, so the check that nothing is missing has to stand before
    // it.
    const auto& px = texture->pixels();
    ASSERT_EQ(px.size(), 64u * 64 * 4);
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_FALSE(texture->isOpaque());
    EXPECT_EQ(assets::missing(), (std::vector<std::string>{"cut64.png"}));
    EXPECT_TRUE(debuglog::contains("cut64.png"));
}

TEST_F(CoreTest, SpriteSizesFollowTheirRectangleAndReplacedPicture) {
    auto sprite = Sprite::create("box40x20.png", Rect{10, 0, 15, 5});
    ASSERT_TRUE(sprite);
    // The size is that of the rectangle cut from the picture, not the picture's 40 x 20.
    EXPECT_EQ(sprite->contentSize(), (Size{15, 5}));
    EXPECT_EQ(sprite->anchorPoint(), (Vec2{0.5f, 0.5f}));
    EXPECT_TRUE(sprite->setPicture("glow16.png"));
    EXPECT_EQ(sprite->contentSize(), (Size{16, 16}));
    // The rectangle given at creation is dropped: a new picture is shown whole.
    EXPECT_EQ(sprite->textureRect(), (Rect{0, 0, 16, 16}));
    // A failed replacement leaves the sprite with the picture it had.
    EXPECT_FALSE(sprite->setPicture("gone.png"));
    EXPECT_EQ(sprite->pictureName(), "glow16.png");
    EXPECT_FALSE(Sprite::createWithTexture(nullptr));
}

}  // namespace
}  // namespace eng::test
