// What the director hands the renderer: order, transforms, inherited opacity and blend modes.

#include "eng/Renderer.h"

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "eng/DebugDrawing.h"
#include "eng/Sprite.h"

namespace eng::test {
namespace {

using headless::DrawRecord;

// `above` is added before `below`, so the expected order can only come from the z values: -1, then
// the parent itself, then 1. The hidden child must leave no record, which makes three sprites out
// of four.
TEST_F(CoreTest, TreeIsDrawnInZOrderWithNegativeChildrenBelowTheirParent) {
    Layer* layer = runLayer();
    auto parent = Sprite::create("box40x20.png");
    auto below = Sprite::create("glow16.png");
    auto above = Sprite::create("btn.png");
    auto hidden = Sprite::create("frame1.png");
    // Kept for comparison with the node pointers in the records.
    Sprite *p = parent.get(), *b = below.get(), *a = above.get();
    parent->addChild(above, 1);
    parent->addChild(below, -1);
    parent->addChild(hidden, 2);
    hidden->setVisible(false);
    layer->addChild(parent);
    harness().frame();
    auto sprites = harness().renderer().ofKind(DrawRecord::Kind::Sprite);
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[0]->node, b);
    EXPECT_EQ(sprites[1]->node, p);
    EXPECT_EQ(sprites[2]->node, a);
}

// Position, scale and rotation are spread over two nodes, so the result is right only if the
// parent's transform is combined with the child's.
TEST_F(CoreTest, CommandsCarryTheFullWorldTransform) {
    Layer* layer = runLayer();
    auto holder = Node::create();
    holder->setPosition(100, 50);
    holder->setScale(2);
    auto sprite = Sprite::create("box40x20.png");
    sprite->setPosition(10, 10);
    sprite->setRotation(90);
    holder->addChild(sprite);
    layer->addChild(holder);
    harness().frame();
    const DrawRecord* r = harness().renderer().find(sprite.get());
    ASSERT_TRUE(r);
    // Centre: the anchor at (10,10) in the holder, doubled and moved.
    EXPECT_NEAR(r->centre().x, 120, 1e-3);
    // Holder position plus scaled child position: 100 + 2 * 10 = 120 and 50 + 2 * 10 = 70.
    EXPECT_NEAR(r->centre().y, 70, 1e-3);
    auto corners = r->corners();
    // The content's right edge points down after a clockwise quarter turn.
    EXPECT_NEAR(corners[1].x - corners[0].x, 0, 1e-3);
    // The picture is 40 wide and the holder doubles it, so the edge is 80 long; y grows upwards,
    // hence the minus sign.
    EXPECT_NEAR(corners[1].y - corners[0].y, -80, 1e-3);
    // The source rectangle stays in the picture's own units, untouched by scale or rotation.
    EXPECT_EQ(r->source, (Rect{0, 0, 40, 20}));
}

// One sprite setup and the opacity and blend mode its draw record must show. The first five fields
// are input, the last two the expected result.
struct BlendCase {
    const char* name;
    const char* picture;
    std::uint8_t parentOpacity;
    std::uint8_t opacity;
    bool additive;
    std::uint8_t drawnOpacity;
    BlendMode blend;
};

class BlendChoice : public CoreTest, public ::testing::WithParamInterface<BlendCase> {};

// The parent's opacity multiplies the sprite's own: 128 * 128 / 255 is about 64.25, recorded as
// 64. The blend mode then follows from that product, the picture and the additive flag.
TEST_P(BlendChoice, FollowsPictureAndEffectiveOpacity) {
    const BlendCase& c = GetParam();
    Layer* layer = runLayer();
    auto parent = Node::create();
    parent->setOpacity(c.parentOpacity);
    auto sprite = Sprite::create(c.picture);
    sprite->setOpacity(c.opacity);
    sprite->setAdditive(c.additive);
    sprite->setColor({10, 20, 30});
    parent->addChild(sprite);
    layer->addChild(parent);
    harness().frame();
    const DrawRecord* r = harness().renderer().find(sprite.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->opacity, c.drawnOpacity);
    EXPECT_EQ(r->blend, c.blend);
    // Fading goes into the opacity alone; the colour must arrive as it was set.
    EXPECT_EQ(r->color, (Color3{10, 20, 30}));
}

// The same picture needs no blending at 255 but Alpha at 128. The translucent one needs Alpha even
// at full opacity, and the additive flag decides the mode even for a sprite drawn at 255.
INSTANTIATE_TEST_SUITE_P(
    Renderer, BlendChoice,
    ::testing::Values(
        BlendCase{"opaqueFull", "rgb6x3.png", 255, 255, false, 255, BlendMode::None},
        BlendCase{"opaqueFaded", "rgb6x3.png", 255, 128, false, 128, BlendMode::Alpha},
        BlendCase{"parentFaded", "box40x20.png", 128, 128, false, 64, BlendMode::Alpha},
        BlendCase{"translucent", "glow16.png", 255, 255, false, 255, BlendMode::Alpha},
        BlendCase{"additive", "box40x20.png", 255, 255, true, 255, BlendMode::Additive}),
    [](const auto& tc) { return std::string(tc.param.name); });

// A layer's own drawing (the physics debug lines) sits between its negative and other children.
class DebugLayer : public Layer {
  public:
    void draw(Renderer& renderer, const DrawState&) override {
        Vec2 line[2] = {{0, 0}, {100, 100}};
        PrimitiveCommand c;
        c.kind = PrimitiveCommand::Kind::Segment;
        c.points = line;
        renderer.drawPrimitive(c);
    }
};

// The layer draws itself between its children: z -1 first, then the segment, then z 0. Zero counts
// as above the parent, so the sprite added first is drawn last.
TEST_F(CoreTest, LayerOwnDrawingLiesUnderItsNonNegativeChildren) {
    auto* layer = runLayer<DebugLayer>();
    layer->addChild(Sprite::create("box40x20.png"), 0);
    layer->addChild(Sprite::create("glow16.png"), -1);
    harness().frame();
    std::vector<DrawRecord::Kind> kinds;
    // Only the kinds are compared, in recording order, including the marks for the start and end
    // of the scene.
    for (const auto& r : harness().renderer().records()) kinds.push_back(r.kind);
    EXPECT_EQ(kinds,
              (std::vector<DrawRecord::Kind>{DrawRecord::Kind::SceneBegin, DrawRecord::Kind::Sprite,
                                             DrawRecord::Kind::Primitive, DrawRecord::Kind::Sprite,
                                             DrawRecord::Kind::SceneEnd}));
    // The two end points of the segment.
    EXPECT_EQ(harness().renderer().ofKind(DrawRecord::Kind::Primitive)[0]->count, 2u);
}

// Calls the drawing function directly with its own recording renderer, without a scene. The drawer
// turns metres into points at 32 per metre; the translation and the opacity of 128 are applied
// when its primitives are passed on.
TEST_F(CoreTest, PhysicsDebugPrimitivesReachTheRendererInWindowPoints) {
    DebugDraw drawer(32);
    b2Vec2 box[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    drawer.DrawSolidPolygon(box, 4, b2Color(0.5f, 0.9f, 0.5f, 1));
    drawer.DrawCircle({2, 2}, 0.5f, b2Color(1, 1, 1, 1));
    b2Transform xf;
    // With no offset or rotation, the two axes start at the world origin.
    xf.SetIdentity();
    drawer.DrawTransform(xf);
    headless::RecordingRenderer renderer;
    drawDebugPrimitives(renderer, drawer, Affine::translation(10, 20), 128);
    const auto& r = renderer.records();
    ASSERT_EQ(r.size(), 4u);  // polygon, circle, two axis segments
    ASSERT_EQ(r[0].points.size(), 4u);
    EXPECT_EQ(r[0].points[2], (Vec2{42, 52}));  // (1, 1) m = (32, 32) points, moved
    // The polygon's alpha of 1 is scaled by the opacity 128 out of 255.
    EXPECT_NEAR(r[0].colour.a, 128.0f / 255, 1e-4);
    // The centre (2, 2) m becomes (64, 64) points and moves by (10, 20).
    EXPECT_EQ(r[1].points[0], (Vec2{74, 84}));
    // 0.5 m * 32 = 16 points; a translation does not change a length.
    EXPECT_FLOAT_EQ(r[1].radius, 16);
    // The transform's axes arrive as separate segments, the red one before the green one.
    EXPECT_EQ(r[2].colour.r, 1.0f);
    EXPECT_EQ(r[3].colour.g, 1.0f);
}

// Only the holder is switched off. The sprite keeps its own flag, yet it must not be drawn, and
// isVisibleInTree() has to take the ancestor into account.
TEST_F(CoreTest, InvisibleAncestorHidesTheSubtree) {
    Layer* layer = runLayer();
    auto holder = Node::create();
    auto sprite = Sprite::create("box40x20.png");
    holder->addChild(sprite);
    layer->addChild(holder);
    holder->setVisible(false);
    harness().frame();
    EXPECT_TRUE(harness().renderer().ofKind(DrawRecord::Kind::Sprite).empty());
    EXPECT_FALSE(sprite->isVisibleInTree());
}

}  // namespace
}  // namespace eng::test
