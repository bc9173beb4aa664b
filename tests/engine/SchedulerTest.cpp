/*
 * Checks when node timers fire, what time they are given and how they behave when the set of
 * timers changes under way. The tests schedule callbacks on nodes, step the director frame by
 * frame and compare counters, call orders or frame numbers. The interval suite passes its own
 * frame times to the main loop; most others let the harness step. Later tests cover changes made
 * inside callbacks and timers of nodes that are outside the scene or destroyed.
 */
#include "eng/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "eng/Node.h"

namespace eng::test {
namespace {

struct Firing {
    std::uint64_t frame;
    float sum;
};

// `firingFrames` and `sums` run in parallel: entry i of each describes the same firing. Frames
// count from 1.
struct IntervalCase {
    const char* name;
    float interval;
    std::vector<float> dts;  // one per frame; repeated cyclically up to `frames`
    int frames;
    std::vector<std::uint64_t> firingFrames;
    std::vector<float> sums;
};

class IntervalTimer : public CoreTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalTimer, FiresOnTheFramesTheSumReachesItsInterval) {
    const IntervalCase& c = GetParam();
    Layer* layer = runLayer();
    std::vector<Firing> firings;
    layer->schedule(
        "tick",
        [&](float sum) {
            firings.push_back({director().frameCount(), sum});
        },
        c.interval);
    // The modulo repeats the list, so a single entry stands for a steady frame rate.
    for (int i = 0; i < c.frames; ++i) director().mainLoop(c.dts[std::size_t(i) % c.dts.size()]);

    // An ASSERT, because the loop below indexes the expected lists by the number of actual
    // firings.
    ASSERT_EQ(firings.size(), c.firingFrames.size());
    for (std::size_t i = 0; i < firings.size(); ++i) {
        EXPECT_EQ(firings[i].frame, c.firingFrames[i]) << "firing " << i;
        EXPECT_NEAR(firings[i].sum, c.sums[i], 1e-5) << "firing " << i;
    }
}

constexpr float k60 = 1.0f / 60;

// In irregular0_2s, 0.05 + 0.1 + 0.03 + 0.02 reaches 0.2 on frame 4, frame 5 brings 0.2 alone, and
// the last two give only 0.1. In overshoot0_5s, 0.3 + 0.3 = 0.6 fires on frame 2, and the surplus
// 0.1 is dropped, so frame 4 reports 0.6 again and not 0.7.
INSTANTIATE_TEST_SUITE_P(
    Scheduler, IntervalTimer,
    ::testing::Values(
        IntervalCase{"every0_2s_at60", 0.2f, {k60}, 37, {12, 24, 36}, {0.2f, 0.2f, 0.2f}},
        IntervalCase{
            "every0_5s_at60", 0.5f, {k60}, 121, {30, 60, 90, 120}, {0.5f, 0.5f, 0.5f, 0.5f}},
        IntervalCase{"every0_7s_at60", 0.7f, {k60}, 127, {42, 84, 126}, {0.7f, 0.7f, 0.7f}},
        IntervalCase{"every1_0s_at60", 1.0f, {k60}, 121, {60, 120}, {1.0f, 1.0f}},
        // Irregular frames: the sum is handed over whole and the count restarts from zero.
        IntervalCase{"irregular0_2s",
                     0.2f,
                     {0.05f, 0.1f, 0.03f, 0.02f, 0.2f, 0.01f, 0.09f},
                     7,
                     {4, 5},
                     {0.2f, 0.2f}},
        IntervalCase{"overshoot0_5s", 0.5f, {0.3f}, 4, {2, 4}, {0.6f, 0.6f}},
        IntervalCase{"irregular0_7s",
                     0.7f,
                     {0.25f, 0.5f, 0.05f, 0.65f},
                     8,
                     {2, 4, 6, 8},
                     {0.75f, 0.7f, 0.75f, 0.7f}},
        // A long frame fires once, never twice, and carries the whole frame time.
        IntervalCase{"longFrameFiresOnce1_0s", 1.0f, {2.5f}, 3, {1, 2, 3}, {2.5f, 2.5f, 2.5f}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(CoreTest, PerFrameTimerGetsEachFramesDt) {
    Layer* layer = runLayer();
    std::vector<float> got;
    // Without an interval the timer runs on each frame and receives that frame's dt unchanged,
    // hence the exact comparison.
    layer->schedule("update", [&](float dt) { got.push_back(dt); });
    for (float dt : {0.01f, 0.05f, 0.02f}) director().mainLoop(dt);
    EXPECT_EQ(got, (std::vector<float>{0.01f, 0.05f, 0.02f}));
}

// The timer of the child node is scheduled between two of the layer's, so the order has to hold
// across nodes and not just within one.
TEST_F(CoreTest, TimersFireInTheOrderTheyWereScheduled) {
    Layer* layer = runLayer();
    auto other = Node::create();
    layer->addChild(other);
    std::vector<std::string> calls;
    layer->schedule(
        "a", [&](float) { calls.push_back("a"); }, 0.1f);
    other->schedule(
        "b", [&](float) { calls.push_back("b"); }, 0.1f);
    layer->schedule(
        "c", [&](float) { calls.push_back("c"); }, 0.1f);
    // A single frame is long enough to make all three due together.
    harness().setDt(0.1f);
    harness().frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
}

// Scheduled on frame 10, the timer first counts frame 11, and twelve frames of 1/60 s make 0.2 s:
// 22, then 34. Counting frame 10 as well would give 21.
TEST_F(CoreTest, TimerScheduledDuringAFrameCountsFromTheNextFrame) {
    Layer* layer = runLayer();
    std::vector<std::uint64_t> fired;
    layer->schedule("starter", [&](float) {
        // Starts the late timer just once; scheduling the same name on each frame would keep
        // replacing it.
        if (director().frameCount() != 10) return;
        layer->schedule(
            "late", [&](float) { fired.push_back(director().frameCount()); }, 0.2f);
    });
    harness().frames(40);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{22, 34}));
}

TEST_F(CoreTest, TimerUnschedulingItselfRunsOnceAndLeavesOthersRunning) {
    Layer* layer = runLayer();
    int self = 0, later = 0, victim = 0;
    layer->schedule("self", [&](float) {
        ++self;
        // Removes the callback that is running, which must stay usable because the next line still
        // reads its captures.
        layer->unschedule("self");
        layer->unschedule("victim");  // scheduled after this one: must not run this frame
    });
    layer->schedule("victim", [&](float) { ++victim; });
    layer->schedule("later", [&](float) { ++later; });
    harness().frames(3);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(victim, 0);
    EXPECT_EQ(later, 3);
    EXPECT_FALSE(layer->isScheduled("self"));
}

// The same name replaces the old timer, and the new one waits for the next frame. Three frames
// therefore give one call of the first and two of the second.
TEST_F(CoreTest, ReschedulingFromInsideItsOwnCallbackReplacesIt) {
    Layer* layer = runLayer();
    int first = 0, second = 0;
    layer->schedule("t", [&](float) {
        ++first;
        layer->schedule("t", [&](float) { ++second; });
    });
    harness().frames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(CoreTest, ScheduleOnceFiresOnceAfterItsDelay) {
    Layer* layer = runLayer();
    std::vector<std::uint64_t> fired;
    layer->scheduleOnce(
        "once", [&](float) { fired.push_back(director().frameCount()); }, 1.0f);
    // Long enough for a repeating timer to fire again on frame 120.
    harness().frames(150);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{60}));
    EXPECT_FALSE(layer->isScheduled("once"));
}

// The first five frames pass before the node is in the scene; they neither call the timer nor get
// made up for later.
TEST_F(CoreTest, TimersOfANodeOutsideTheRunningSceneWaitUntilItEnters) {
    Layer* layer = runLayer();
    auto node = Node::create();
    int calls = 0;
    node->schedule("t", [&](float) { ++calls; });
    harness().frames(5);
    EXPECT_EQ(calls, 0);
    layer->addChild(node);
    harness().frames(5);
    EXPECT_EQ(calls, 5);
    node->removeFromParent();  // cleanup stops its timers
    harness().frames(5);
    EXPECT_EQ(calls, 5);
    EXPECT_FALSE(node->isScheduled("t"));
}

// Removal without cleanup keeps the timer registered. The local pointer then holds the last
// reference, so the node dies at the end of the block and has to take its timer along.
TEST_F(CoreTest, DestroyedNodeLeavesNoTimerBehind) {
    Layer* layer = runLayer();
    int calls = 0;
    {
        auto node = Node::create();
        node->schedule("t", [&](float) { ++calls; });
        layer->addChild(node);
        harness().frame();
        layer->removeChild(node.get(), false);  // no cleanup: only destruction removes it
    }
    harness().frames(3);
    EXPECT_EQ(calls, 1);
    // Shows that the timer is gone and not merely waiting for a node to enter.
    EXPECT_EQ(director().scheduler().timerCount(), 0u);
}

}  // namespace
}  // namespace eng::test
