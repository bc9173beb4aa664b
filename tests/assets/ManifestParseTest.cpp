// The manifest reader: brace groups expand to one entry per value, bad rows are reported with
// their line and never half-added.

#include <gtest/gtest.h>

#include "Manifest.h"

using assetgen::parseManifest;

// The range gives three entries and the list two, so entries 0 to 2 are the rounds and 3 and 4 the
// Soccer pictures. In each, $n becomes the value that filled the braces: round3 gets label R3 and
// n 3.
TEST(ManifestParse, ExpandsGroupsAndSubstitutesTheValue) {
    const auto m = parseManifest(
        "# comment\n"
        "Image/round/round{1..3}.png\t480\t150\tround\tn=$n;label=R$n\n"
        "Image/Soccer/{480,1080}/motion1.png\t10\t20\tkitty\tres=$n\n");
    ASSERT_TRUE(m.errors.empty()) << m.errors.front();
    ASSERT_EQ(m.entries.size(), 5u);
    EXPECT_EQ(m.entries[0].name, "Image/round/round1.png");
    EXPECT_EQ(m.entries[2].name, "Image/round/round3.png");
    EXPECT_EQ(m.entries[2].param("label"), "R3");
    EXPECT_EQ(m.entries[2].number("n"), 3);
    EXPECT_EQ(m.entries[4].name, "Image/Soccer/1080/motion1.png");
    EXPECT_EQ(m.entries[4].param("res"), "1080");
    EXPECT_EQ(m.entries[0].width, 480);
    EXPECT_EQ(m.entries[0].height, 150);
}

// Fields end at the tab, so a space before it belongs to the name and must survive for exact
// lookups.
TEST(ManifestParse, KeepsATrailingSpaceInTheName) {
    const auto m = parseManifest("Button/Soccer-on.png \t190\t190\teventbutton\ton=1\n");
    ASSERT_EQ(m.entries.size(), 1u);
    EXPECT_EQ(m.entries[0].name, "Button/Soccer-on.png ");
}

// A dash in both size columns marks a file without a size; a dash in just one is rejected as a bad
// size below.
TEST(ManifestParse, FilesWithoutSizeAreNotPictures) {
    const auto m = parseManifest("Sounds/button.ogg\t-\t-\tsound\tsynth=click\n");
    ASSERT_EQ(m.entries.size(), 1u);
    EXPECT_FALSE(m.entries[0].isPicture());
    EXPECT_EQ(m.entries[0].param("synth"), "click");
    EXPECT_EQ(m.entries[0].param("missing", "fallback"), "fallback");
}

TEST(ManifestParse, RejectsMalformedRowsWithTheirLine) {
    struct Case {
        const char* row;
        const char* why;
    };
    // The first two rows have three and six fields. The brace rows cover a missing close, a range
    // that runs down and an empty value in a list.
    const Case cases[] = {
        {"a.png\t10\t10", "4 or 5"},
        {"a.png\t10\t10\tr\tp\textra", "4 or 5"},
        {"a.png\tten\t10\tr", "bad size"},
        {"a.png\t0\t10\tr", "bad size"},
        {"a.png\t10\t-\tr", "bad size"},
        {"a.png\t10\t10\t", "missing recipe"},
        {"a.png\t10\t10\tr\tnovalue", "key=value"},
        {"a{1..2.png\t10\t10\tr", "unbalanced"},
        {"a{3..1}.png\t10\t10\tr", "bad brace"},
        {"a{x,,y}.png\t10\t10\tr", "bad brace"},
    };
    for (const auto& c : cases) {
        const auto m = parseManifest(std::string("ok.png\t1\t1\tr\n") + c.row + "\n");
        ASSERT_EQ(m.errors.size(), 1u) << c.row;
        EXPECT_NE(m.errors[0].find("line 2"), std::string::npos) << m.errors[0];
        EXPECT_NE(m.errors[0].find(c.why), std::string::npos) << c.row << " -> " << m.errors[0];
        EXPECT_EQ(m.entries.size(), 1u) << c.row;
    }
}

TEST(ManifestParse, TheGeneratorsManifestReadsCleanly) {
    const auto m = assetgen::loadManifest(TW_ASSET_MANIFEST);
    // The result is dereferenced below, so an unreadable manifest has to end the test here.
    ASSERT_TRUE(m.has_value());
    EXPECT_TRUE(m->errors.empty()) << m->errors.front();
    // A lower bound on the expanded entries catches a manifest that parses without errors but has
    // lost most of its rows.
    EXPECT_GT(m->entries.size(), 300u);
}
