/*
 * Checks which font file a label chooses for its text, how large the text measures and how several
 * lines are laid out. The font cases expect system fonts at fixed paths. Sizes are mostly compared
 * between two labels, or with a tolerance, so that small differences in rasterising do not matter.
 */
#include "eng/Label.h"

#include <gtest/gtest.h>

#include "CoreFixture.h"

namespace eng::test {
namespace {

constexpr const char* kSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
constexpr const char* kKorean = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The font is either a face name or the path of a font file. The last field tells whether choosing
// a font should leave an entry in the list of missing assets.
struct FontCase {
    const char* name;
    const char* font;
    const char* text;
    const char* file;
    bool notedMissing;
};

class FontChoice : public CoreTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(FontChoice, PicksTheFileTheTextIsSetIn) {
    const FontCase& c = GetParam();
    auto label = Label::create(c.text, c.font, 20);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->fontFile(), c.file);
    EXPECT_EQ(!assets::missing().empty(), c.notedMissing);
}

// Korean text decides first: one such word is enough to override even a font file that exists. An
// unknown face name falls back quietly, while a font file that cannot be found falls back and is
// noted as missing.
INSTANTIATE_TEST_SUITE_P(
    Label, FontChoice,
    ::testing::Values(FontCase{"arial", "Arial", "Score", kSans, false},
                      FontCase{"unknownName", "Helvetica", "Score", kSans, false},
                      FontCase{"hangul", "Arial", "코인이 부족합니다", kKorean, false},
                      FontCase{"hangulBeatsFile", kDejaVu, "Round 점수", kKorean, false},
                      FontCase{"ttfFile", kDejaVu, "Score", kDejaVu, false},
                      FontCase{"missingTtfFallsBack", "fonts/none.ttf", "Score", kSans, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(CoreTest, LabelSizeUsesArialCompatibleMetrics) {
    // Arial's W advances 1933/2048 em; ten of them at 100 points are 943.8 points wide.
    auto label = Label::create("WWWWWWWWWW", "Arial", 100);
    ASSERT_TRUE(label);
    EXPECT_NEAR(label->contentSize().width, 943.8, 10);
    auto narrow = Label::create("iiiiiiiiii", "Arial", 100);
    EXPECT_LT(narrow->contentSize().width, label->contentSize().width / 3);
    // Height comes from the font and its size, not from the letters used, so both labels are
    // equally tall.
    EXPECT_EQ(narrow->contentSize().height, label->contentSize().height);
}

TEST_F(CoreTest, MultiLineTextStacksLinesAndCentresThem) {
    auto one = Label::create("Not enough coins", "Arial", 30);
    auto three = Label::create(" Not enough coins \n Would you like to \n buy coins?", "Arial", 30);
    ASSERT_TRUE(one && three);
    ASSERT_EQ(three->lines().size(), 3u);
    // Three lines are two line steps taller than one.
    EXPECT_NEAR(three->contentSize().height - one->contentSize().height, 2 * three->lineHeight(),
                1.0);
    const auto& lines = three->lines();
    // Baselines are measured upwards, so the first line has the largest value.
    EXPECT_GT(lines[0].baseline, lines[1].baseline);
    EXPECT_NEAR(lines[1].baseline - lines[2].baseline, three->lineHeight(), 1e-3);
    // Splitting at the line break keeps the space that follows it.
    EXPECT_EQ(lines[2].text, " buy coins?");
    float w = three->contentSize().width;
    // A centred line has the same margin on both sides, so twice its x plus its width is the width
    // of the label.
    for (const auto& line : lines) EXPECT_NEAR(line.x * 2 + line.width, w, 1.0) << line.text;
}

TEST_F(CoreTest, HorizontalScaleWidensTheBoxNotTheContent) {
    auto label = Label::create("ROUND", "Arial", 40);
    Size size = label->contentSize();
    label->setScaleX(2);
    // Scale belongs to the node's transform: it shows in the bounding box, which is in the
    // parent's coordinates, and leaves the content size alone.
    EXPECT_EQ(label->contentSize(), size);
    EXPECT_NEAR(label->boundingBox().size.width, 2 * size.width, 1e-3);
}

TEST_F(CoreTest, ChangingTextResizesTheLabel) {
    auto label = Label::create("1", "Arial", 35);
    float narrow = label->contentSize().width;
    label->setString("     1500  ");
    // Four digits alone would be about four times as wide as "1". Passing five times shows that
    // the spaces at both ends are measured too.
    EXPECT_GT(label->contentSize().width, narrow * 5);
    label->setString("");
    EXPECT_EQ(label->contentSize().width, 0);
    // The size is doubled from 35 to 70, so the same "1" must come out about twice as wide as at
    // the start.
    label->setFontSize(70);
    label->setString("1");
    EXPECT_NEAR(label->contentSize().width, 2 * narrow, 2);
}

}  // namespace
}  // namespace eng::test
