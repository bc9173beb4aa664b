// The generated tree holds every manifest entry, each picture at its declared size, and the
// files that are not pictures are what the game's loaders expect.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "Paint.h"
#include "TestAssets.h"

using namespace testassets;

TEST(AssetTree, EveryManifestEntryExistsAtItsDeclaredSize) {
    const auto& entries = manifest().entries;
    // An empty manifest would let the loop below pass without checking anything.
    ASSERT_FALSE(entries.empty());
    for (const auto& e : entries) {
        const auto bytes = readFile(path(e.name));
        ASSERT_TRUE(bytes.has_value()) << "missing " << e.name;
        EXPECT_FALSE(bytes->empty()) << e.name;
        // Entries that are not pictures have no size to compare; for them it is enough to exist
        // and not be empty.
        if (!e.isPicture()) continue;
        const auto size = pngSize(path(e.name));
        ASSERT_TRUE(size.has_value()) << e.name << " is not a PNG";
        EXPECT_EQ(size->first, e.width) << e.name;
        EXPECT_EQ(size->second, e.height) << e.name;
    }
}

TEST(AssetTree, SoundsAreOggVorbis) {
    int sounds = 0;
    for (const auto& e : manifest().entries) {
        if (e.name.rfind("Sounds/", 0) != 0) continue;
        ++sounds;
        // A file that cannot be read becomes an empty string, which the size check below turns
        // into a failure naming the file.
        const auto bytes = readFile(path(e.name)).value_or("");
        ASSERT_GT(bytes.size(), 64u) << e.name;
        EXPECT_EQ(bytes.substr(0, 4), "OggS") << e.name;
        // "OggS" only shows the container, which can hold other codecs. Byte 1 followed by
        // "vorbis" opens the Vorbis identification header.
        EXPECT_NE(bytes.find("\x01vorbis"), std::string::npos) << e.name;
    }
    // An exact count, so adding or removing a sound means changing this number. It also keeps the
    // loop from passing when no name starts with "Sounds/".
    EXPECT_EQ(sounds, 12);
}

TEST(AssetTree, CaptionFontIsTheSystemCondensedBold) {
    const auto copied = readFile(path("fonts/impact.ttf"));
    ASSERT_TRUE(copied.has_value());
    const std::string system = assetgen::findSystemFont("RobotoCondensed-Bold.ttf");
    ASSERT_FALSE(system.empty());
    // Compares the whole contents, so the asset must be a byte-for-byte copy of the installed
    // font, and the test needs that font on the machine.
    EXPECT_EQ(*copied, readFile(system).value_or(""));
    // The length is given because the text starts with a zero byte; built without it, the string
    // would be empty.
    EXPECT_EQ(copied->substr(0, 4), std::string("\0\1\0\0", 4));  // TrueType outlines
}

TEST(AssetTree, ExplodingRingIsAParticleDictWithItsTextureBesideIt) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path("Particles/ExplodingRing.plist").c_str()));
    const auto dict = doc.child("plist").child("dict");
    std::string texture;
    double maxParticles = 0, duration = 0;
    // A plist dict lists each key and its value as neighbouring siblings. The value is therefore
    // the element right after the key, and next_sibling("key") steps over it to the next pair.
    for (auto k = dict.child("key"); k; k = k.next_sibling("key")) {
        const std::string key = k.text().as_string();
        const auto value = k.next_sibling();
        if (key == "textureFileName") texture = value.text().as_string();
        if (key == "maxParticles") maxParticles = value.text().as_double();
        if (key == "duration") duration = value.text().as_double();
    }
    // Both numbers start at 0, so a key that is absent from the dict fails here just as a zero
    // value does.
    EXPECT_GT(maxParticles, 0);
    EXPECT_GT(duration, 0);  // a burst, not an endless emitter
    ASSERT_FALSE(texture.empty());
    // The texture name is resolved against the folder of the plist, not the root of the tree.
    EXPECT_TRUE(pngSize(path("Particles/" + texture)).has_value()) << texture;
}

// Backgrounds are stretched to the window and the menu's touch conversion assumes 1280 wide.
TEST(AssetTree, BackgroundsAre1280By720) {
    const char* backgrounds[] = {
        "Image/morvanta.png",
        "Image/tumblewickrush.png",
        "Image/gamemenu-back.png",
        "Image/coinbackground.png",
        "Image/game_event_back.png",
        "Image/goalpost/background.png",
        "Image/Baseball/baseball-back.png",
        "Image/Basketball/basketball-back.png",
        "Image/Shooting/shooting-back.png",
        "Image/Soccer/heading-back.png",
        "Image/Soccer/headingback2.png",
        "Image/Soccer/headingback-1.png",
        "Image/Soccer/headingback-2.png",
        "Image/Soccer/headingback-3.png",
    };
    for (const char* name : backgrounds) {
        const auto size = pictureSize(name);
        EXPECT_EQ(size, std::make_pair(1280, 720)) << name;
    }
    // Nine rounds with two pictures each, so 18 files.
    for (int n = 1; n <= 9; ++n)
        for (const std::string suffix : {".png", "-ground.png"}) {
            const std::string name = "Image/Golf/round" + std::to_string(n) + suffix;
            EXPECT_EQ(pictureSize(name), std::make_pair(1280, 720)) << name;
        }
}

// The digit strip is cut into ten cells of 71 x 71 at x = 71 i.
TEST(AssetTree, NumberStripHoldsTenCellsOf71) {
    EXPECT_EQ(pictureSize("Image/Number.png"), std::make_pair(710, 71));
}

// Per-resolution pictures are drawn unscaled, so each folder is 2/3 or 3/2 of the 720 one.
TEST(AssetTree, ResolutionFoldersScaleFromThe720Pictures) {
    // The %d stands for the resolution folder and is filled in by the lambda below.
    const char* pictures[] = {"Image/goalpost/%d/goalpost-1.png",
                              "Image/Basketball/%d/goalpost.png", "Image/Basketball/%d/net.png",
                              "Image/Golf/%d/golfclub.png", "Image/Soccer/%d/motion1.png"};
    for (const char* pattern : pictures) {
        char buf[128];
        auto at = [&](int res) {
            std::snprintf(buf, sizeof buf, pattern, res);
            return pictureSize(buf);
        };
        const auto ref = at(720);
        for (int res : {480, 1080}) {
            const auto s = at(res);
            // Half a pixel allows for rounding to whole pixels. A width of 100 at 720 gives 66.67
            // at 480, so 67 passes and 66 fails; a width of 101 gives 151.5 at 1080, so both 151
            // and 152 pass.
            EXPECT_NEAR(s.first, ref.first * res / 720.0, 0.5) << pattern << " " << res;
            EXPECT_NEAR(s.second, ref.second * res / 720.0, 0.5) << pattern << " " << res;
        }
    }
}
