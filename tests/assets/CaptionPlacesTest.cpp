// The caption places the generator writes for the game's layout check: every pixel a caption
// changes lies inside the place recorded for it, under the transforms the recipes draw with.

#include <cairo.h>
#include <gtest/gtest.h>

#include "Manifest.h"
#include "Paint.h"
#include "Recipes.h"

namespace {

using assetgen::CaptionPlace;

// The caller of Draw owns the surface and must destroy it; the places are the captions recorded
// while that surface was painted.
struct Drawn {
    cairo_surface_t* surface;
    std::vector<CaptionPlace> places;
};

// Renders the single manifest row given, with caption recording switched on only around the
// painting, so the places belong to this picture alone.
Drawn Draw(const std::string& row) {
    const auto m = assetgen::parseManifest(row + "\n");
    EXPECT_TRUE(m.errors.empty()) << row;
    Drawn drawn{nullptr, {}};
    assetgen::recordCaptions(&drawn.places);
    // The check on the errors does not stop the helper, so at(0) throws if a bad row gave no
    // entry.
    drawn.surface = assetgen::renderPicture(m.entries.at(0));
    // The recorder was handed a pointer into a local object, so it is switched off before that
    // object can go away.
    assetgen::recordCaptions(nullptr);
    return drawn;
}

uint32_t Pixel(cairo_surface_t* s, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    // The stride counts bytes and may exceed width * 4, so rows are found by stride and only the
    // column by four bytes a pixel.
    return *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s) + x * 4);
}

// The same picture drawn with and without its caption: what differs is the caption's ink.
TEST(CaptionPlaces, HoldEveryPixelTheCaptionChanges) {
    // The two rows of a pair differ only in the caption or title, so any difference between the
    // pictures comes from that text.
    const struct {
        const char* with;
        const char* without;
        const char* text;
    } cases[] = {
        {"B.png\t170\t64\tbutton\tcaption=RESUME;color=green;on=0",
         "B.png\t170\t64\tbutton\tcaption=;color=green;on=0", "RESUME"},
        {"B.png\t170\t64\tbutton\tcaption=계속;color=green;on=1",
         "B.png\t170\t64\tbutton\tcaption=;color=green;on=1", "계속"},
        {"H.png\t1000\t600\thowto\ttitle=GOLF;icon=golf;color=green;text=",
         "H.png\t1000\t600\thowto\ttitle=;icon=golf;color=green;text=", "GOLF"},
    };
    for (const auto& c : cases) {
        Drawn with = Draw(c.with), without = Draw(c.without);
        // This has to stop the test, because the first place is read right after it.
        ASSERT_EQ(with.places.size(), 1u) << c.with;
        EXPECT_TRUE(without.places.empty()) << c.without;
        const CaptionPlace& place = with.places[0];
        EXPECT_EQ(place.text, c.text);
        const int w = cairo_image_surface_get_width(with.surface);
        const int h = cairo_image_surface_get_height(with.surface);
        int changed = 0, outside = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (Pixel(with.surface, x, y) == Pixel(without.surface, x, y)) continue;
                // For a place at x 10 with width 20, columns 9 to 31 count as inside.
                ++changed;
                // One pixel of anti-aliasing around the ink.
                if (x < place.x - 1 || x > place.x + place.width + 1 || y < place.y - 1 ||
                    y > place.y + place.height + 1)
                    ++outside;
            }
        }
        // Without a minimum of changed pixels, a caption that was never painted would pass the
        // outside check.
        EXPECT_GT(changed, 50) << c.with;
        EXPECT_EQ(outside, 0) << c.with << ": changed pixels outside (" << place.x << ", "
                              << place.y << ", " << place.width << " x " << place.height << ")";
        cairo_surface_destroy(with.surface);
        cairo_surface_destroy(without.surface);
    }
}

TEST(CaptionPlaces, LettersInsidePictogramsAreNotText) {
    Drawn coin = Draw("Item/coin.png\t48\t48\tcoin");
    // The message is evaluated only when the check fails, so at(0) is not reached on an empty
    // list.
    EXPECT_TRUE(coin.places.empty()) << coin.places.at(0).text;
    cairo_surface_destroy(coin.surface);
}

}  // namespace
