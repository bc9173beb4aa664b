/*
 * Checks the geometry of nodes and the upkeep of the node tree: bounding boxes, conversion between
 * node and world space, child order, and what removal does to actions and timers. The geometry and
 * ordering tests work on loose nodes. The removal tests need a running layer and step frames,
 * because that is what makes timers tick and actions advance. Angles are in degrees, with positive
 * rotation clockwise and y pointing up.
 */
#include "eng/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "eng/Actions.h"
#include "eng/Renderer.h"
#include "eng/Sprite.h"

namespace eng::test {
namespace {

// Rotation spins the content within the plane. Turn swings it about its vertical axis, so 180
// mirrors it and 90 leaves it with no width. The expected box is given as lower left corner, then
// width and height.
struct BoxCase {
    const char* name;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY;
    float rotation;
    float turn;
    Rect expected;
};

class BoundingBox : public ::testing::TestWithParam<BoxCase> {};

// A 40 x 20 content rectangle under each transform; the box is in the parent's coordinates, so a
// transformed parent must not change it.
TEST_P(BoundingBox, IsTheAxisAlignedBoxOfTheTransformedContent) {
    const BoxCase& c = GetParam();
    auto parent = Node::create();
    parent->setScale(3);
    parent->setRotation(30);
    parent->setPosition(500, 500);
    auto node = Node::create();
    node->setContentSize({40, 20});
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotation(c.rotation);
    node->setTurn(c.turn);
    parent->addChild(node);
    Rect box = node->boundingBox();
    EXPECT_NEAR(box.minX(), c.expected.minX(), 1e-3);
    EXPECT_NEAR(box.minY(), c.expected.minY(), 1e-3);
    EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3);
    EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3);
}

constexpr float kDiag = 42.426407f;  // (40 + 20) * cos 45

// Content is scaled first and rotated afterwards. In the last case 40 x 20 becomes 80 x 10, and
// the quarter turn makes that 10 x 80 around (100, 100), so the box starts at (95, 60). With the
// upper right anchor the doubled 80 x 40 content ends at (100, 100) and starts at (20, 60).
INSTANTIATE_TEST_SUITE_P(
    Node, BoundingBox,
    ::testing::Values(
        BoxCase{"centred", {0.5f, 0.5f}, {100, 100}, 1, 1, 0, 0, {80, 90, 40, 20}},
        BoxCase{"lowerLeftAnchor", {0, 0}, {100, 100}, 1, 1, 0, 0, {100, 100, 40, 20}},
        BoxCase{"upperRightAnchorScaled", {1, 1}, {100, 100}, 2, 2, 0, 0, {20, 60, 80, 40}},
        BoxCase{"quarterTurnCentred", {0.5f, 0.5f}, {100, 100}, 1, 1, 90, 0, {90, 80, 20, 40}},
        // Clockwise: the right edge swings down below the anchor.
        BoxCase{"quarterTurnClockwiseCorner", {0, 0}, {100, 100}, 1, 1, 90, 0, {100, 60, 20, 40}},
        BoxCase{
            "quarterTurnAnticlockwiseCorner", {0, 0}, {100, 100}, 1, 1, -90, 0, {80, 100, 20, 40}},
        BoxCase{"eighthTurn",
                {0.5f, 0.5f},
                {0, 0},
                1,
                1,
                45,
                0,
                {-kDiag / 2, -kDiag / 2, kDiag, kDiag}},
        BoxCase{"mirroredByScale", {0, 0}, {100, 100}, -1, 1, 0, 0, {60, 100, 40, 20}},
        BoxCase{"mirroredByTurn", {0, 0}, {100, 100}, 1, 1, 0, 180, {60, 100, 40, 20}},
        BoxCase{"edgeOnTurn", {0.5f, 0.5f}, {100, 100}, 1, 1, 0, 90, {100, 90, 0, 20}},
        BoxCase{"stretchedThenTurned", {0.5f, 0.5f}, {100, 100}, 2, 0.5f, 90, 0, {95, 60, 10, 80}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(NodeSpace, WorldAndNodeConversionsRoundTripThroughAncestors) {
    auto root = Node::create();
    root->setPosition(200, 100);
    root->setScale(2);
    auto child = Node::create();
    child->setContentSize({50, 30});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    child->setRotation(90);
    root->addChild(child);
    // The child's content origin is 25 left and 15 below its anchor; turned clockwise by 90 it
    // lands 15 left and 25 above, then the parent doubles and shifts it.
    Vec2 origin = child->convertToWorldSpace({0, 0});
    // In numbers the origin lands at 200 - 10 = 190 across and 100 + 70 = 170 up.
    EXPECT_NEAR(origin.x, 200 + 2 * (10 - 15), 1e-3);
    EXPECT_NEAR(origin.y, 100 + 2 * (10 + 25), 1e-3);
    // The last point lies outside the content; conversion must work there as well.
    for (Vec2 p : {Vec2{0, 0}, Vec2{50, 30}, Vec2{-7, 12.5f}}) {
        Vec2 back = child->convertToNodeSpace(child->convertToWorldSpace(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
}

TEST(NodeTree, ChildrenAreOrderedByZThenInsertion) {
    auto parent = Node::create();
    std::vector<std::shared_ptr<Node>> made;
    for (int z : {1, 0, 1, -1, 0}) {
        auto n = Node::create();
        // The tag is read before the node is stored, so it equals the node's index in made.
        n->setTag(int(made.size()));
        parent->addChild(n, z);
        made.push_back(n);
    }
    std::vector<int> order;
    for (const auto& c : parent->children()) order.push_back(c->tag());
    // Tag 3 has z -1, tags 1 and 4 have z 0, tags 0 and 2 have z 1. Equal z keeps the order of
    // insertion.
    EXPECT_EQ(order, (std::vector<int>{3, 1, 4, 0, 2}));

    parent->reorderChild(made[1].get(), 1);  // now above both earlier z-1 children
    order.clear();
    for (const auto& c : parent->children()) order.push_back(c->tag());
    EXPECT_EQ(order, (std::vector<int>{3, 4, 0, 2, 1}));
    EXPECT_EQ(parent->getChildByTag(2), made[2].get());
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
}

TEST(NodeTree, ANodeWithAParentCannotBeAddedTwice) {
    auto a = Node::create();
    auto b = Node::create();
    auto child = Node::create();
    a->addChild(child);
    // The second parent turns the child away rather than taking it over, so a node must be removed
    // before it can move.
    b->addChild(child);
    EXPECT_EQ(child->parent(), a.get());
    EXPECT_TRUE(b->children().empty());
    // Adding null is ignored and leaves no empty slot among the children.
    a->addChild(nullptr);
    EXPECT_EQ(a->children().size(), 1u);
}

TEST_F(CoreTest, RemovalWithCleanupStopsActionsAndTimersOfTheSubtree) {
    Layer* layer = runLayer();
    auto holder = Node::create();
    auto leaf = Node::create();
    holder->addChild(leaf);
    layer->addChild(holder);
    int ticks = 0;
    leaf->schedule("t", [&](float) { ++ticks; });
    leaf->runAction(MoveBy::create(10, {100, 0}));
    harness().frame();
    // Only the holder is removed, but the cleanup must reach the leaf below it. The local pointers
    // keep both nodes alive so they can be added again.
    holder->removeFromParent(true);
    float x = leaf->position().x;
    EXPECT_GT(x, 0);
    layer->addChild(holder);  // back in the tree: nothing left to resume
    harness().frames(3);
    // The one tick comes from the frame before removal. A timer that was merely paused would have
    // ticked three more times.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(leaf->position().x, x);
    EXPECT_EQ(leaf->numberOfRunningActions(), 0u);
    EXPECT_FALSE(leaf->isScheduled("t"));
}

TEST_F(CoreTest, RemovalWithoutCleanupKeepsTimersForWhenTheNodeReturns) {
    Layer* layer = runLayer();
    auto node = Node::create();
    layer->addChild(node);
    int ticks = 0;
    node->schedule("t", [&](float) { ++ticks; });
    harness().frame();
    // Without cleanup the timer is paused, not dropped: one tick before removal, none in the two
    // frames away, two after the return, three in all.
    layer->removeChild(node.get(), false);
    harness().frames(2);
    EXPECT_EQ(ticks, 1);
    layer->addChild(node);
    harness().frames(2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(CoreTest, NodeRemovingItselfFromItsOwnTimerIsSafe) {
    Layer* layer = runLayer();
    std::weak_ptr<Node> watch;
    int siblingTicks = 0;
    {
        // The inner block ends the test's own hold on the node, so the tree is left as its owner
        // and watch can show whether removal frees it.
        auto node = Node::create();
        watch = node;
        layer->addChild(node);
        Node* raw = node.get();
        // The timer captures a plain pointer. A shared one would make the node own itself through
        // its timer, which could keep it alive after removal.
        node->schedule("vanish", [raw](float) { raw->removeFromParent(); });
        // A running action gives the removal a second thing to clear while the frame is still
        // being processed.
        node->runAction(MoveBy::create(1, {1, 0}));
    }
    layer->schedule("sibling", [&](float) { ++siblingTicks; });
    harness().frame();
    EXPECT_TRUE(watch.expired());
    harness().frame();
    // The layer's own timer must tick in both frames, including the one in which the node
    // vanished.
    EXPECT_EQ(siblingTicks, 2);
}

}  // namespace
}  // namespace eng::test
