// The layout rules on small hand-made dumps: each case holds one fault or one thing that is
// allowed, so a rule that stops firing (or fires on the allowed case) shows here by name.

#include <gtest/gtest.h>

#include <fstream>

#include "ScreenLayout.h"

namespace e2e {
namespace {

using nlohmann::json;

// The parent is the index of an entry in the same array; the default null makes a root. The
// rectangle is x, y, width, height from the lower left.
json Sprite(const char* picture, std::vector<float> r, json parent = nullptr) {
    return {{"kind", "sprite"}, {"picture", picture}, {"rect", r}, {"parent", parent}};
}
json Item(const char* picture, std::vector<float> r, json parent = nullptr) {
    return {{"kind", "item"}, {"picture", picture}, {"rect", r}, {"parent", parent}};
}
// A label carries its words under "text", where the other kinds name a picture; the rules pick the
// key by kind.
json Label(const char* text, std::vector<float> r, json parent = nullptr) {
    return {{"kind", "label"}, {"text", text}, {"rect", r}, {"parent", parent}};
}

// A 100 x 50 box picture with "TITLE" painted across its top fifth (picture pixels, from the
// top), and a button picture with its own caption.
CaptionTable Captions() {
    CaptionTable table;
    table["Box.png"].push_back({"TITLE", 100, 50, {30, 2, 40, 10}});
    // OK sits 5 down from the top and is 10 high in a picture 20 high, so it spans y 5..15 counted
    // from either end.
    table["Button.png"].push_back({"OK", 40, 20, {10, 5, 20, 10}});
    return table;
}

struct Case {
    const char* what;
    json layout;
    size_t faults;
};

TEST(ScreenLayoutRules, FaultsAndWhatIsAllowed) {
    // The counts follow from the rectangles. The label at x 12..22, y 6..12 gives 2: it lies on
    // the button and on the OK painted at x 10..30, y 5..15. The cover at x -5..55, y -5..35 hides
    // that caption and leaves 1. The sheet drawn 10 wide squeezes OK into x 2.5..7.5, under the
    // label at x 3..7; with a content size of 10 x 20 instead of 40 x 20 it is a cell and shows no
    // caption.
    const Case cases[] = {
        {"labels apart", json::array({Label("a", {0, 0, 10, 10}), Label("b", {20, 0, 10, 10})}), 0},
        {"two labels overlapping",
         json::array({Label("a", {0, 0, 10, 10}), Label("b", {5, 5, 10, 10})}), 1},
        {"a touch of the slack is no overlap",
         json::array({Label("a", {0, 0, 10, 10}), Label("b", {9, 0, 10, 10})}), 0},
        {"a blank label is not read",
         json::array({Label("   ", {0, 0, 10, 10}), Label("b", {5, 5, 10, 10})}), 0},
        {"a label on a button",
         json::array({Item("Other.png", {0, 0, 40, 20}), Label("a", {30, 10, 20, 20})}), 1},
        // The box spans y 100..150 in the window: its title's ink is at y 138..148.
        {"a button on the box's painted title",
         json::array(
             {Sprite("Box.png", {0, 100, 100, 50}), Item("Other.png", {30, 130, 40, 15}, 0)}),
         1},
        {"a button below the title",
         json::array(
             {Sprite("Box.png", {0, 100, 100, 50}), Item("Other.png", {30, 105, 40, 15}, 0)}),
         0},
        {"a button over its own caption", json::array({Item("Button.png", {0, 0, 40, 20})}), 0},
        {"a label on another picture's caption",
         json::array({Item("Button.png", {0, 0, 40, 20}), Label("a", {12, 6, 10, 6})}), 2},
        {"a cell of a picture sheet shows none of the sheet's captions",
         json::array({json{{"kind", "sprite"},
                           {"picture", "Button.png"},
                           {"rect", {0, 0, 10, 20}},
                           {"size", {10, 20}},
                           {"parent", nullptr}},
                      Label("a", {3, 7, 4, 4})}),
         0},
        {"the whole sheet shows them",
         json::array({json{{"kind", "sprite"},
                           {"picture", "Button.png"},
                           {"rect", {0, 0, 10, 20}},
                           {"size", {40, 20}},
                           {"parent", nullptr}},
                      Label("a", {3, 7, 4, 4})}),
         1},
        {"a caption under a later picture that spans it is not seen",
         json::array({Item("Button.png", {0, 0, 40, 20}), Sprite("Cover.png", {-5, -5, 60, 40}),
                      Label("a", {12, 6, 10, 6})}),
         1},
        {"a label reaching outside its box",
         json::array({Sprite("Box.png", {0, 100, 100, 50}), Label("long", {-20, 110, 80, 10}, 0)}),
         1},
        {"an open box covers the rest: only its own contents are read",
         json::array({Label("under", {0, 110, 60, 10}), Label("under too", {0, 110, 60, 10}),
                      Sprite("Messagebox/type1/Messagebox.png", {0, 100, 100, 50}),
                      Label("text", {10, 120, 60, 10}, 2)}),
         0},
    };
    const CaptionTable captions = Captions();
    for (const Case& c : cases) {
        const auto faults = LayoutFaults(c.layout, captions);
        std::string all;
        for (const auto& f : faults) all += f + "\n";
        // The exact count is compared, so an extra fault fails the case as a missing one does.
        // EXPECT lets the remaining cases run, and the joined sentences show which rule fired.
        EXPECT_EQ(faults.size(), c.faults) << c.what << "\n" << all;
    }
}

TEST(ScreenLayoutRules, ReadsTheGeneratorsCaptionFile) {
    const std::string path = ::testing::TempDir() + "captions.tsv";
    {
        // The inner scope closes the stream, which flushes the rows before they are read back.
        std::ofstream out(path);
        out << "# picture\twidth\theight\tx\ty\tw\th\ttext\n"
            << "Messagebox/type30/Messagebox.png\t600\t480\t260\t20\t80\t27\tPAUSE\n"
            << "Button/howtoplay.png\t200\t96\t60\t30\t90\t30\tHOW TO\n";
    }
    const CaptionTable table = ReadCaptions(path);
    // The row starting with # is skipped, which leaves two pictures. ASSERT stops here on a wrong
    // count, since the lookups below throw on a missing picture.
    ASSERT_EQ(table.size(), 2u);
    const PaintedCaption& pause = table.at("Messagebox/type30/Messagebox.png").at(0);
    EXPECT_EQ(pause.text, "PAUSE");
    // This height and the width below would show a shifted column: the neighbours of 480 are 600
    // and 260, those of 80 are 20 and 27.
    EXPECT_EQ(pause.pictureHeight, 480);
    EXPECT_EQ(pause.place.w, 80);
    // The space must survive; a plain stream extraction would stop at HOW.
    EXPECT_EQ(table.at("Button/howtoplay.png").at(0).text, "HOW TO");
}

}  // namespace
}  // namespace e2e
