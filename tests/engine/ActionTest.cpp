/*
 * Checks how actions change a node over time by stepping the director one frame at a time. A test
 * adds a node to the layer from runLayer(), starts an action on it and then drives frames, through
 * harness() or, for uneven steps, by calling mainLoop() directly. A frame lasts 1/60 s unless
 * setDt() says otherwise. Time left over when one step of a sequence ends is passed on to the
 * next, and many of the expected numbers depend on that.
 */
#include "eng/Action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "eng/Actions.h"
#include "eng/Sprite.h"

namespace eng::test {
namespace {

struct CallbackFrameCase {
    const char* name;
    std::vector<float> dts;  // cycled
    // The first frame at which the running sum of `dts` reaches 1.0 s, counted from 1.
    std::uint64_t expectedFrame;
};

class SequenceCallback : public CoreTest,
                         public ::testing::WithParamInterface<CallbackFrameCase> {};

// scale 0.5 s -> spawn(scale, fade) 0.5 s -> callback: the callback runs on the first frame at or
// after 1.0 s, with both earlier steps complete.
TEST_P(SequenceCallback, FiresOnTheFrameTheSequenceReachesItsEnd) {
    const CallbackFrameCase& c = GetParam();
    Layer* layer = runLayer();
    auto node = Node::create();
    // Stays valid because the layer holds the node.
    Node* raw = node.get();
    layer->addChild(node);
    // Zero means not called yet, which works because the first frame is number 1. The loop below
    // ends on the first call, and its limit of 200 frames stops it if the callback does not come.
    std::uint64_t calledAt = 0;
    float scaleAtCall = -1;
    int opacityAtCall = -1;
    // The second ScaleTo must begin at the 2.0 the first one reached, so reading 0.5 with opacity
    // 0 in the callback shows that both earlier steps were finished.
    raw->runAction(
        Sequence::create({ScaleTo::create(0.5, 2.0f),
                          Spawn::create({ScaleTo::create(0.5, 0.5f), FadeOut::create(0.5)}),
                          CallFunc::create([&](Node* n) {
                              calledAt = director().frameCount();
                              scaleAtCall = n->scale();
                              opacityAtCall = n->opacity();
                          })}));
    for (int i = 0; i < 200 && calledAt == 0; ++i)
        director().mainLoop(c.dts[std::size_t(i) % c.dts.size()]);
    EXPECT_EQ(calledAt, c.expectedFrame);
    EXPECT_FLOAT_EQ(scaleAtCall, 0.5f);
    EXPECT_EQ(opacityAtCall, 0);
    // The sequence is removed in the same frame in which its last step ran.
    EXPECT_EQ(raw->numberOfRunningActions(), 0u);
}

// With steps of 0.3 s, three frames make 0.9 and the fourth 1.2, so the callback comes on frame 4.
// The irregular steps add up to 0.45, 0.55 and 1.05, so frame 3. In the first three cases the sum
// should be exactly 1.0, and float rounding must not cost an extra frame.
INSTANTIATE_TEST_SUITE_P(Actions, SequenceCallback,
                         ::testing::Values(CallbackFrameCase{"at60", {1.0f / 60}, 60},
                                           CallbackFrameCase{"at30", {1.0f / 30}, 30},
                                           CallbackFrameCase{"tenths", {0.1f}, 10},
                                           CallbackFrameCase{"overshoot", {0.3f}, 4},
                                           CallbackFrameCase{"irregular", {0.45f, 0.1f, 0.5f}, 3}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(CoreTest, SequenceHandsTheRestOfTheFrameToTheNextStep) {
    Layer* layer = runLayer();
    auto node = Node::create();
    layer->addChild(node);
    node->runAction(
        Sequence::create({MoveBy::create(0.25, {100, 0}), MoveBy::create(0.25, {0, 100})}));
    harness().setDt(0.1f);
    harness().frames(2);
    // 0.2 s of a 0.25 s move is four fifths of 100.
    EXPECT_NEAR(node->position().x, 80, 1e-3);
    EXPECT_NEAR(node->position().y, 0, 1e-3);
    harness().frame();  // 0.3 s: the first move ended at 0.25 and the second ran for 0.05
    EXPECT_NEAR(node->position().x, 100, 1e-3);
    // The 0.05 s left over is a fifth of the second move. Had it been dropped, y would still be 0
    // here.
    EXPECT_NEAR(node->position().y, 20, 1e-3);
}

TEST_F(CoreTest, ActionStartedDuringAFrameEndsOnTheFirstFrameAtOrAfterItsDuration) {
    Layer* layer = runLayer();
    auto node = Node::create();
    layer->addChild(node);
    std::uint64_t startedAt = 0;
    layer->schedule("go", [&](float) {
        // The count already includes the current frame when scheduled functions run, so the action
        // starts inside frame 5.
        if (director().frameCount() != 5) return;
        startedAt = director().frameCount();
        node->runAction(MoveTo::create(0.5, {300, 0}));
    });
    harness().frames(5);
    EXPECT_EQ(startedAt, 5u);
    EXPECT_EQ(node->position().x, 0);  // not advanced in the frame it started
    harness().frames(15);
    // Frame 20 is 15 frames, or 0.25 s, after the start: half of 300.
    EXPECT_NEAR(node->position().x, 150, 0.5);
    harness().frames(14);  // frame 34: 29 frames after the start
    EXPECT_LT(node->position().x, 300);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    harness().frame();  // frame 35 = 5 + 30
    EXPECT_EQ(node->position().x, 300);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CoreTest, ZeroDurationActionCompletesOnTheNextFrame) {
    Layer* layer = runLayer();
    auto node = Node::create();
    layer->addChild(node);
    // Even with no duration, runAction() leaves the node where it is; the jump belongs to the next
    // frame.
    node->runAction(MoveTo::create(0, {7, 9}));
    EXPECT_EQ(node->position(), (Vec2{0, 0}));
    harness().frame();
    EXPECT_EQ(node->position(), (Vec2{7, 9}));
}

TEST_F(CoreTest, RepeatForeverCarriesLeftoverTimeAcrossCycles) {
    Layer* layer = runLayer();
    auto node = Node::create();
    layer->addChild(node);
    node->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.5, {10, 0}), MoveBy::create(0.5, {-10, 0})})));
    // Two frames make 0.6 s: 10 out, then a fifth of the way back, which gives 8. Ten frames make
    // 3.0 s, exactly three cycles. If the remainder were lost at the end of a step, the node would
    // lag behind and not be back at 0.
    harness().setDt(0.3f);
    harness().frames(2);  // 0.6 s: out and 0.1 s back
    EXPECT_NEAR(node->position().x, 8, 1e-3);
    harness().frames(8);  // 3.0 s: three whole cycles
    EXPECT_NEAR(node->position().x, 0, 1e-3);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(CoreTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    Layer* layer = runLayer();
    auto node = Node::create();
    layer->addChild(node);
    int calls = 0;
    node->runAction(Repeat::create(
        Sequence::create({DelayTime::create(0.1), CallFunc::create([&](Node*) { ++calls; })}), 3));
    harness().setDt(0.1f);
    // Ten frames have room for ten rounds of 0.1 s, so the count of 3 comes from the limit and not
    // from lack of time.
    harness().frames(10);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CoreTest, CallbackRemovingItsNodeStopsTheRestOfTheSequence) {
    Layer* layer = runLayer();
    std::weak_ptr<Node> watch;
    bool laterStepRan = false;
    {
        auto node = Node::create();
        watch = node;
        layer->addChild(node);
        node->runAction(Sequence::create({DelayTime::create(0.1),
                                          CallFunc::create([](Node* n) { n->removeFromParent(); }),
                                          CallFunc::create([&](Node*) { laterStepRan = true; })}));
    }
    harness().setDt(0.1f);
    harness().frame();
    EXPECT_FALSE(laterStepRan);
    EXPECT_TRUE(watch.expired());  // released at the end of the frame
    EXPECT_EQ(director().actionManager().count(), 0u);
}

TEST_F(CoreTest, StopAllActionsFromInsideACallbackIsSafe) {
    Layer* layer = runLayer();
    auto node = Node::create();
    layer->addChild(node);
    // Both steps take no time, so the MoveTo would jump to 50,50 in the first frame if the
    // sequence went on. The MoveBy started below is stopped by the same call before it has moved
    // the node at all.
    node->runAction(Sequence::create(
        {CallFunc::create([](Node* n) { n->stopAllActions(); }), MoveTo::create(0, {50, 50})}));
    node->runAction(MoveBy::create(1, {100, 0}));
    harness().frames(3);
    EXPECT_EQ(node->position(), (Vec2{0, 0}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CoreTest, ActionsOfANodeOutsideTheRunningSceneDoNotAdvance) {
    auto node = Node::create();
    node->runAction(MoveTo::create(0.1, {10, 0}));
    runLayer();
    // Ten frames are more than the 0.1 s the move needs, so it is held back and not merely
    // unfinished.
    harness().frames(10);
    EXPECT_EQ(node->position().x, 0);
}

// One action that lasts 1 s. `before` sets the starting state, `read` reduces the result to a
// single number, and `halfway` and `end` are that number after 0.5 s and 1 s.
struct ValueCase {
    const char* name;
    std::function<std::shared_ptr<Action>()> make;
    std::function<void(Node&)> before;
    std::function<float(const Node&)> read;
    float halfway;
    float end;
};

class IntervalValues : public CoreTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(IntervalValues, InterpolatesFromTheStartValueToTheTarget) {
    const ValueCase& c = GetParam();
    Layer* layer = runLayer();
    auto node = Node::create();
    layer->addChild(node);
    c.before(*node);
    node->runAction(c.make());
    harness().setDt(0.25f);
    harness().frames(2);
    // Opacity and colour are whole numbers, so a halfway value of 127.5 may read as 127 or 128;
    // the tolerance of 0.51 allows either.
    EXPECT_NEAR(c.read(*node), c.halfway, 0.51f);
    harness().frames(2);
    EXPECT_NEAR(c.read(*node), c.end, 1e-3f);
}

// ScaleXY packs both axes into one number: halfway x is 2 and y is 1.5, so 2 + 10 * 1.5 = 17.
// FadeIn starts from 0 even though the opacity was set to 255. RotateTo takes the shorter way from
// 350 to 10, which is 20 degrees forward, and the angle runs on to 370 instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(
    Actions, IntervalValues,
    ::testing::Values(
        ValueCase{"ScaleXY", [] { return ScaleTo::create(1, 3.0f, 2.0f); }, [](Node&) {},
                  [](const Node& n) { return n.scaleX() + 10 * n.scaleY(); }, 2.0f + 15, 3.0f + 20},
        ValueCase{"FadeInFromZero", [] { return FadeIn::create(1); },
                  [](Node& n) { n.setOpacity(255); },
                  [](const Node& n) { return float(n.opacity()); }, 127.5f, 255},
        ValueCase{"FadeTo", [] { return FadeTo::create(1, 100); }, [](Node&) {},
                  [](const Node& n) { return float(n.opacity()); }, 177.5f, 100},
        ValueCase{"TintToRed",
                  [] {
                      return TintTo::create(1, Color3{255, 0, 0});
                  },
                  [](Node&) {}, [](const Node& n) { return float(n.color().g); }, 127.5f, 0},
        ValueCase{"RotateToShortWay", [] { return RotateTo::create(1, 10); },
                  [](Node& n) { n.setRotation(350); }, [](const Node& n) { return n.rotation(); },
                  360, 370},
        ValueCase{"RotateByFullTurns", [] { return RotateBy::create(1, 720); }, [](Node&) {},
                  [](const Node& n) { return n.rotation(); }, 360, 720},
        ValueCase{"TurnToHalf", [] { return TurnTo::create(1, 180); }, [](Node&) {},
                  [](const Node& n) { return n.turn(); }, 90, 180},
        ValueCase{"TurnToBackRound", [] { return TurnTo::create(1, 360); },
                  [](Node& n) { n.setTurn(180); }, [](const Node& n) { return n.turn(); }, 270,
                  360},
        ValueCase{"TurnBy", [] { return TurnBy::create(1, -90); }, [](Node&) {},
                  [](const Node& n) { return n.turn(); }, -45, -90}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(CoreTest, AnimateShowsEachFrameFromItsDelayOn) {
    Layer* layer = runLayer();
    auto sprite = Sprite::create("frame1.png");
    ASSERT_TRUE(sprite);
    layer->addChild(sprite);
    auto animation =
        Animation::create(std::vector<std::string>{"frame1.png", "frame2.png", "frame3.png"}, 0.1);
    ASSERT_TRUE(animation);
    EXPECT_DOUBLE_EQ(animation->duration(), 0.3);
    // Starts on the last picture, so that seeing frame1.png proves the action set it.
    ASSERT_TRUE(sprite->setPicture("frame3.png"));
    sprite->runAction(Animate::create(animation));
    // Half of a picture's 0.1 s. A picture changes on the frame that reaches its start time: the
    // second at 0.10 s, the third at 0.20 s, and the last one stays after the end at 0.30 s.
    harness().setDt(0.05f);
    std::vector<std::string> shown;
    for (int i = 0; i < 7; ++i) {
        harness().frame();
        shown.push_back(sprite->pictureName());
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"frame1.png", "frame2.png", "frame2.png", "frame3.png",
                                        "frame3.png", "frame3.png", "frame3.png"}));
}

// One missing picture makes the whole animation null, and so does an empty list. Only the missing
// name is noted.
TEST_F(CoreTest, AnimationWithAMissingFrameIsNull) {
    EXPECT_FALSE(Animation::create(std::vector<std::string>{"frame1.png", "nope.png"}, 0.1));
    EXPECT_FALSE(Animation::create(std::vector<std::string>{}, 0.1));
    EXPECT_EQ(assets::missing(), (std::vector<std::string>{"nope.png"}));
}

TEST_F(CoreTest, CloneRunsTheSameDescriptionIndependently) {
    Layer* layer = runLayer();
    auto a = Node::create();
    auto b = Node::create();
    layer->addChild(a);
    layer->addChild(b);
    b->setPosition(100, 0);
    auto move = MoveBy::create(0.5, {10, 0});
    a->runAction(move);
    // The clone is made after the original has been started on `a`, and must not take over that
    // node or its progress. Since the move is relative, `b` goes from 100 to 110.
    b->runAction(move->clone());
    harness().advance(0.5);
    EXPECT_NEAR(a->position().x, 10, 1e-4);
    EXPECT_NEAR(b->position().x, 110, 1e-4);
}

}  // namespace
}  // namespace eng::test
