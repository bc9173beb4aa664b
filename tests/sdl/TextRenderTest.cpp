// Text through SDL_ttf: Korean shows glyphs (not the font's missing-glyph boxes), edit boxes show
// their text and caret.

#include <set>
#include <vector>

#include "CanvasFixture.h"
#include "eng/EditBox.h"
#include "eng/Label.h"
#include "eng/Texture.h"

namespace eng::sdl::test {
namespace {

constexpr const char* kKoreanFont = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

class TextRenderTest : public CanvasTest {
  protected:
    /// Draws `label` alone and returns the grey levels of its bounding box, row by row.
    std::vector<int> inkOf(std::shared_ptr<Label> label) {
        label->setPosition({160, 120});
        scene().removeAllChildren();
        scene().addChild(label);
        draw();
        Rect box = label->boundingBox();
        std::vector<int> grey;
        for (int y = int(box.minY()); y < int(box.maxY()); ++y)
            for (int x = int(box.minX()); x < int(box.maxX()); ++x)
                grey.push_back(canvas().pixelAt(x, y).r);
        return grey;
    }
};

TEST_F(TextRenderTest, KoreanTextShowsGlyphsNotMissingGlyphBoxes) {
    ASSERT_TRUE(canvas_);
    auto korean = Label::create("한글", "Arial", 48);
    ASSERT_TRUE(korean);
    EXPECT_EQ(korean->fontFile(), kKoreanFont);
    // Private-use code points have no glyph: the font draws its missing-glyph mark for each.
    auto missing = Label::create("\uE000\uE001", kKoreanFont, 48);
    ASSERT_TRUE(missing);

    std::vector<int> glyphs = inkOf(korean);
    std::vector<int> boxes = inkOf(missing);
    std::set<int> levels(glyphs.begin(), glyphs.end());
    EXPECT_GT(levels.size(), 2u) << "the Korean label's area is uniform: nothing was drawn";
    EXPECT_NE(glyphs, boxes) << "the Korean label looks like the font's missing-glyph boxes";
    int lit = 0;
    for (int g : glyphs) lit += g > 128;
    EXPECT_GT(lit, int(glyphs.size()) / 20) << "too little ink for two Hangul syllables";
}

TEST_F(TextRenderTest, TextIsRasterisedOncePerTextAndForgottenWhenUnused) {
    ASSERT_TRUE(canvas_);
    auto label = Label::create("steady", "Arial", 20);
    ASSERT_TRUE(label);
    scene().addChild(label);
    for (int i = 0; i < 100; ++i) Director::shared().mainLoop(1.0f / 60);
    EXPECT_EQ(canvas().renderer().cachedTextCount(), 1u)
        << "an unchanged label is drawn from one image";
    // A clock that shows a new text every frame for 12 seconds.
    for (int i = 0; i < 720; ++i) {
        label->setString(std::to_string(i));
        Director::shared().mainLoop(1.0f / 60);
    }
    EXPECT_LT(canvas().renderer().cachedTextCount(), 400u) << "old texts are never dropped";
}

TEST_F(TextRenderTest, EditBoxShowsItsTextAndACaretOnlyWhileEditing) {
    ASSERT_TRUE(canvas_);
    // A 12x12 picture: a white frame 4 pixels wide around a blue centre.
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            bool frame = x < 4 || x >= 8 || y < 4 || y >= 8;
            px.insert(px.end(),
                      {std::uint8_t(frame ? 255 : 0), std::uint8_t(frame ? 255 : 0), 255, 255});
        }
    TextureCache::shared().add("frame.png", Texture::createFromPixels(12, 12, px, "frame.png"));
    auto box = EditBox::create({200, 40}, "frame.png");
    ASSERT_TRUE(box);
    box->setPosition({160, 120});
    box->setFontColor({255, 255, 255});
    box->setFontSize(24);
    scene().addChild(box);
    auto litColumns = [&] {
        int lit = 0;
        for (int x = 66; x < 254; ++x) {
            bool any = false;
            // Inside the frame: only text and caret are white there.
            for (int y = 106; y < 134; ++y) any = any || canvas().pixelAt(x, y).r > 128;
            lit += any;
        }
        return lit;
    };
    draw();
    // Nine-slice: the corners and edges keep their 4 pixels, the centre stretches.
    EXPECT_EQ(canvas().pixelAt(61, 120), (Rgba{255, 255, 255, 255})) << "left edge";
    EXPECT_EQ(canvas().pixelAt(66, 120), (Rgba{0, 0, 255, 255})) << "left edge stretched";
    EXPECT_EQ(canvas().pixelAt(160, 138), (Rgba{255, 255, 255, 255})) << "top edge";
    EXPECT_EQ(canvas().pixelAt(160, 134), (Rgba{0, 0, 255, 255})) << "top edge stretched";
    EXPECT_EQ(canvas().pixelAt(258, 102), (Rgba{255, 255, 255, 255})) << "corner";
    const int empty = litColumns();
    box->setText("abc");
    draw();
    int withText = litColumns();
    EXPECT_GT(withText, empty) << "text not drawn";
    box->beginEditing();
    Director::shared().mainLoop(0.1f);  // time 0.1 s: the caret's visible half-second
    int withCaret = litColumns();
    EXPECT_GT(withCaret, withText) << "no caret while editing";
    canvas().renderer().setComposition("ab");  // an input method still composing
    Director::shared().mainLoop(0.1f);
    EXPECT_GT(litColumns(), withCaret) << "the composition is not shown after the text";
    canvas().renderer().setComposition("");
    box->endEditing();
}

}  // namespace
}  // namespace eng::sdl::test
