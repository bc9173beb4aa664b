/*
 * Checks who receives a touch when a menu lies above a layer that also takes touches. The place
 * where the finger goes down decides: a menu item that can be used claims the touch, otherwise it
 * goes to the layer, and whoever got it keeps it until the finger is lifted. The item's callback
 * count and the layer's counters show which way each touch went. Further tests cover the item's
 * pictures, overlapping menus, a callback that removes its own menu and pressing an item by its
 * picture.
 */
#include "eng/Menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CoreFixture.h"

namespace eng::test {
namespace {

class CountingLayer : public Layer {
  public:
    CountingLayer() { setTouchEnabled(true); }
    void onTouchesBegan(const TouchSet&) override { ++began; }
    void onTouchesMoved(const TouchSet&) override { ++moved; }
    void onTouchesEnded(const TouchSet&) override { ++ended; }
    int began = 0, moved = 0, ended = 0;
};

// A layer taking touches with, above it, `holder` > menu > one 100 x 50 item centred at (640, 360).
struct MenuScene {
    CountingLayer* layer = nullptr;
    Node* holder = nullptr;
    Menu* menu = nullptr;
    MenuItemImage* item = nullptr;
    int callbacks = 0;
    MenuItem* sender = nullptr;

    // The nodes belong to the scene, which is handed to the harness at the end; the members here
    // are plain pointers into it. The item's callback refers to this object, so it must not be
    // moved or go away while touches can still arrive. The return type has to be void for
    // ASSERT_TRUE to be allowed.
    void build(testing::Harness& harness) {
        auto scene = Scene::create();
        auto l = std::make_shared<CountingLayer>();
        layer = l.get();
        scene->addChild(l);
        auto h = Node::create();
        holder = h.get();
        l->addChild(h, 1);
        auto i = MenuItemImage::create("btn.png", "btn_on.png", "btn_off.png", [this](MenuItem* s) {
            ++callbacks;
            sender = s;
        });
        ASSERT_TRUE(i);
        item = i.get();
        i->setPosition(640, 360);
        i->setTag(7);
        auto m = Menu::create({i});
        menu = m.get();
        h->addChild(m);
        harness.run(scene);
    }
};

// The arrange step changes the finished scene before the finger goes down. The layer counts are 0
// when the menu claims the touch and 1 when it falls through.
struct ClaimCase {
    const char* name;
    std::function<void(MenuScene&)> arrange;
    Vec2 down;
    Vec2 up;
    int callbacks;
    int layerBegan;
    int layerEnded;
};

class MenuClaiming : public CoreTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(MenuClaiming, DecidesWhichHandlerGetsTheTouch) {
    const ClaimCase& c = GetParam();
    MenuScene s;
    s.build(harness());
    c.arrange(s);
    harness().touchDown(c.down);
    harness().frame();
    // A move is sent even if both points are the same, so a layer that got the touch hears exactly
    // one move in every case.
    harness().touchMove(c.up);
    harness().frame();
    harness().touchUp(c.up);
    harness().frame();
    EXPECT_EQ(s.callbacks, c.callbacks);
    EXPECT_EQ(s.layer->began, c.layerBegan);
    EXPECT_EQ(s.layer->ended, c.layerEnded);
    EXPECT_EQ(s.layer->moved, c.layerBegan);  // a touch the layers got keeps going to them
    // Lifting the finger clears the selection, whether or not the callback ran.
    EXPECT_FALSE(s.item->isSelected());
}

const Vec2 kOnItem{640, 360};
// The upper right corner of the item: 640 + 100 / 2 and 360 + 50 / 2. Points on the border belong
// to the item.
const Vec2 kItemEdge{690, 385};
const Vec2 kOffItem{100, 100};

// Being disabled or hidden, on the item, its menu or a node further up, makes the menu pass the
// touch on instead of swallowing it.
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuClaiming,
    ::testing::Values(
        ClaimCase{"enabledItem", [](MenuScene&) {}, kOnItem, kOnItem, 1, 0, 0},
        ClaimCase{"itemEdgeCounts", [](MenuScene&) {}, kItemEdge, kItemEdge, 1, 0, 0},
        ClaimCase{"disabledItem", [](MenuScene& s) { s.item->setEnabled(false); }, kOnItem, kOnItem,
                  0, 1, 1},
        ClaimCase{"disabledMenu", [](MenuScene& s) { s.menu->setEnabled(false); }, kOnItem, kOnItem,
                  0, 1, 1},
        ClaimCase{"hiddenMenu", [](MenuScene& s) { s.menu->setVisible(false); }, kOnItem, kOnItem,
                  0, 1, 1},
        ClaimCase{"hiddenAncestor", [](MenuScene& s) { s.holder->setVisible(false); }, kOnItem,
                  kOnItem, 0, 1, 1},
        ClaimCase{"hiddenItem", [](MenuScene& s) { s.item->setVisible(false); }, kOnItem, kOnItem,
                  0, 1, 1},
        ClaimCase{"missesTheItem", [](MenuScene&) {}, kOffItem, kOffItem, 0, 1, 1},
        // Claimed on the item, released elsewhere: no callback and still never seen by layers.
        ClaimCase{"releasedOutside", [](MenuScene&) {}, kOnItem, kOffItem, 0, 0, 0},
        // Began off the item: sliding onto it later does not hand the touch to the menu.
        ClaimCase{"slidesOntoItem", [](MenuScene&) {}, kOffItem, kOnItem, 0, 1, 1}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(CoreTest, ItemIsShownSelectedWhileTheFingerIsOnIt) {
    MenuScene s;
    s.build(harness());
    // Looks the item up again on each call, because the picture recorded by the renderer is only
    // as fresh as the last frame.
    auto picture = [&] { return harness().renderer().find(s.item)->picture; };
    harness().frame();
    EXPECT_EQ(picture(), "btn.png");
    harness().touchDown(kOnItem);
    harness().frame();
    EXPECT_TRUE(s.item->isSelected());
    EXPECT_EQ(picture(), "btn_on.png");
    // Sliding off takes the selection away but the menu keeps the touch, so sliding back selects
    // the item again. The callback waits for the finger to be lifted on the item.
    harness().touchMove(kOffItem);
    harness().frame();
    EXPECT_FALSE(s.item->isSelected());
    harness().touchMove(kOnItem);
    harness().frame();
    EXPECT_TRUE(s.item->isSelected());
    EXPECT_EQ(s.callbacks, 0);
    harness().touchUp(kOnItem);
    harness().frame();
    EXPECT_EQ(s.callbacks, 1);
    EXPECT_EQ(s.sender, s.item);
    EXPECT_EQ(s.sender->tag(), 7);
    s.item->setEnabled(false);
    harness().frame();
    EXPECT_EQ(picture(), "btn_off.png");
}

TEST_F(CoreTest, TopmostMenuClaimsOverlappingItems) {
    MenuScene s;
    s.build(harness());
    int upperCalls = 0;
    auto upperItem = MenuItemImage::create("btn.png", "", [&](MenuItem*) { ++upperCalls; });
    // This item spans 610 to 710 across and the lower one 590 to 690, so the tap at 640 lies on
    // both.
    upperItem->setPosition(660, 360);  // overlaps the lower item
    auto upper = Menu::create({upperItem});
    s.layer->addChild(upper, 5);
    harness().tap(kOnItem);
    EXPECT_EQ(upperCalls, 1);
    EXPECT_EQ(s.callbacks, 0);
    // A disabled menu on top does not block the one below it, which now gets the tap.
    upper->setEnabled(false);
    harness().tap(kOnItem);
    EXPECT_EQ(upperCalls, 1);
    EXPECT_EQ(s.callbacks, 1);
}

TEST_F(CoreTest, CallbackMayRemoveItsOwnMenu) {
    MenuScene s;
    s.build(harness());
    Menu* menu = s.menu;
    // Nothing in the test owns the menu, so removing it may free both menu and item while the
    // item's callback is still running. Touch handling must not rely on either of them afterwards.
    s.item->setCallback([menu](MenuItem*) { menu->removeFromParent(); });
    harness().tap(kOnItem);
    EXPECT_TRUE(s.holder->children().empty());
    harness().tap(kOnItem);  // falls through now
    EXPECT_EQ(s.layer->began, 1);
}

TEST_F(CoreTest, PressFindsAnItemByItsPictureOnlyWhenItCanTakeATouch) {
    MenuScene s;
    s.build(harness());
    // Moves the item's centre from (640, 360) to (540, 410) in the world. A press aimed at its
    // local position would land on the edge of nothing it should hit at its new centre.
    s.holder->setPosition(-100, 50);  // the press must follow the item's world position
    EXPECT_TRUE(harness().press("btn.png"));
    EXPECT_EQ(s.callbacks, 1);
    // Items are found by their normal picture; the one shown while pressed does not count.
    EXPECT_FALSE(harness().press("btn_on.png"));
    s.menu->setEnabled(false);
    EXPECT_EQ(harness().findMenuItem("btn.png"), nullptr);
    EXPECT_FALSE(harness().press("btn.png"));
    EXPECT_EQ(s.callbacks, 1);
}

TEST_F(CoreTest, MenuItemWithAMissingPictureIsNull) {
    EXPECT_FALSE(MenuItemImage::create("missing.png", "btn_on.png"));
    EXPECT_FALSE(MenuItemImage::create("btn.png", "missing_on.png"));
    auto item = MenuItemImage::create("btn.png", "");
    ASSERT_TRUE(item);
    // The item takes its size from the normal picture.
    EXPECT_EQ(item->contentSize(), (Size{100, 50}));
    EXPECT_EQ(item->normalFile(), "btn.png");
}

}  // namespace
}  // namespace eng::test
