// The fixture scene drawn by the software renderer, probed at known points.

#include <cstdlib>
#include <string>

#include "CanvasFixture.h"
#include "eng/Label.h"

namespace eng::sdl::test {
namespace {

constexpr Rgba kGround{40, 40, 40, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

struct Probe {
    const char* name;
    Vec2 at;  // window points, origin lower left
    Rgba expected;
};

bool near(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string show(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

class RenderProbeTest : public CanvasTest {
  protected:
    void buildFixture() {
        auto ground = add(solid(320, 240, kGround, "ground"), {0, 0});
        ground->setAnchorPoint({0, 0});

        // Anchor at the lower-left corner: the square extends up and right of its position.
        add(solid(20, 20, kWhite), {10, 10})->setAnchorPoint({0, 0});

        // Red on the left; a quarter turn clockwise brings the left half to the top.
        add(halves(40, 10, kRed, kGreen), {100, 60})->setRotation(90);

        // Scaled three times wider than high.
        auto* wide = add(solid(10, 10, kBlue), {200, 40});
        wide->setScaleX(3);

        // A white picture tinted green.
        add(solid(10, 10, kWhite), {260, 40})->setColor({0, 255, 0});

        // Half opacity on the parent reaches the child.
        auto parent = Node::create();
        parent->setOpacity(128);
        scene().addChild(parent);
        add(solid(10, 10, kWhite), {40, 120}, parent.get());
        add(solid(10, 10, kWhite), {70, 120})->setOpacity(128);

        // Red has the higher z-order although it was added first.
        add(solid(20, 20, kRed), {150, 120}, nullptr, 2);
        add(solid(20, 20, kBlue), {160, 120}, nullptr, 1);

        // Turned about the vertical axis by 180 degrees: mirrored, green now on the left.
        add(halves(40, 10, kRed, kGreen), {240, 120})->setTurn(180);

        // Only the right half of the picture.
        auto rect = Sprite::createWithTexture(halves(40, 10, kRed, kGreen), Rect{20, 0, 20, 10});
        rect->setPosition({290, 120});
        scene().addChild(rect);

        // A square turned 45 degrees inside a parent stretched twice as wide: a flat diamond,
        // which no single rotated rectangle can show.
        auto stretched = Node::create();
        stretched->setPosition({60, 200});
        stretched->setScaleX(2);
        scene().addChild(stretched);
        add(solid(20, 20, kWhite), {0, 0}, stretched.get())->setRotation(45);
    }
};

TEST_F(RenderProbeTest, NodePropertiesLandOnTheExpectedPixels) {
    ASSERT_TRUE(canvas_);
    buildFixture();
    draw();
    constexpr Rgba kHalfWhite{148, 148, 148, 255};  // 40 + (255 - 40) x 128/255
    const Probe probes[] = {
        {"anchor: inside the square", {15, 15}, kWhite},
        {"anchor: below-left of the position", {6, 6}, kGround},
        {"anchor: top-right corner inside", {28, 28}, kWhite},
        {"rotation: former left half now on top", {100, 75}, kRed},
        {"rotation: former right half now below", {100, 45}, kGreen},
        {"rotation: nothing left of centre", {85, 60}, kGround},
        {"scale: stretched to the right", {213, 40}, kBlue},
        {"scale: ends at 1.5 widths", {218, 40}, kGround},
        {"scale: height unchanged", {200, 47}, kGround},
        {"tint: white times green", {260, 40}, kGreen},
        {"opacity: inherited from the parent", {40, 120}, kHalfWhite},
        {"opacity: own", {70, 120}, kHalfWhite},
        {"z-order: higher z drawn on top", {155, 120}, kRed},
        {"z-order: lower z visible beside", {168, 120}, kBlue},
        {"turn: mirrored left side", {230, 120}, kGreen},
        {"turn: mirrored right side", {250, 120}, kRed},
        {"texture rect: right half only", {285, 120}, kGreen},
        {"texture rect: content is the rect", {302, 120}, kGround},
        {"skew: diamond reaches far right", {84, 200}, kWhite},
        {"skew: diamond reaches up", {60, 212}, kWhite},
        {"skew: no corner top right", {74, 210}, kGround},
        {"skew: no corner bottom left", {46, 190}, kGround},
    };
    for (const Probe& p : probes) {
        Rgba got = canvas().pixelAt(int(p.at.x), int(p.at.y));
        EXPECT_TRUE(near(got, p.expected, 3))
            << p.name << ": at (" << p.at.x << "," << p.at.y << ") got " << show(got)
            << ", expected " << show(p.expected);
    }
}

TEST_F(RenderProbeTest, LabelInkStaysInsideItsBoundingBox) {
    ASSERT_TRUE(canvas_);
    auto label = Label::create("Hig", "Arial", 40);
    ASSERT_TRUE(label);
    label->setPosition({160, 120});
    label->setScaleX(1.5f);
    scene().addChild(label);
    draw();
    Rect box = label->boundingBox();
    int inkMinX = 1 << 20, inkMaxX = -1, inkMinY = 1 << 20, inkMaxY = -1;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (canvas().pixelAt(x, y).r > 64) {
                inkMinX = std::min(inkMinX, x);
                inkMaxX = std::max(inkMaxX, x);
                inkMinY = std::min(inkMinY, y);
                inkMaxY = std::max(inkMaxY, y);
            }
    ASSERT_GE(inkMaxX, 0) << "the label drew nothing";
    const float slack = 1.5f;
    EXPECT_GE(inkMinX, box.minX() - slack) << "ink left of the box";
    EXPECT_LE(inkMaxX + 1, box.maxX() + slack) << "ink right of the box";
    EXPECT_GE(inkMinY, box.minY() - slack) << "ink below the box";
    EXPECT_LE(inkMaxY + 1, box.maxY() + slack) << "ink above the box";
    // The horizontal scale reaches the pixels: the ink spans most of the widened box.
    EXPECT_GT(float(inkMaxX - inkMinX), box.size.width * 0.8f) << "ink narrower than the box";
    // "g" descends below the baseline, "H" rises to cap height: the ink is most of the height.
    EXPECT_GT(float(inkMaxY - inkMinY), box.size.height * 0.6f) << "ink flatter than the box";
}

}  // namespace
}  // namespace eng::sdl::test
