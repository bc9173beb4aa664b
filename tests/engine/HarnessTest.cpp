/*
 * Checks how the harness turns commands into frames: how many it runs for a stretch of time, in
 * which frame each touch arrives, when the frame hooks fire and where notifications go. A tracing
 * layer stores every touch it is given together with the frame count, so the tests can compare
 * timing as well as order. Taps, swipes and holds run their own frames, while the tests follow
 * single touch calls with frame() to have them delivered.
 */
#include "eng/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "eng/NotificationCenter.h"

namespace eng::test {
namespace {

class TraceLayer : public Layer {
  public:
    TraceLayer() { setTouchEnabled(true); }
    void onTouchesBegan(const TouchSet& t) override { add("down", t); }
    void onTouchesMoved(const TouchSet& t) override { add("move", t); }
    void onTouchesEnded(const TouchSet& t) override { add("up", t); }
    void onTouchesCancelled(const TouchSet& t) override { add("cancel", t); }

    struct Event {
        std::string what;
        // The count has already gone up when touches are delivered, so a touch in the first frame
        // is stored with 1, not 0.
        std::uint64_t frame;
        Vec2 at;
        int id;
    };
    std::vector<Event> events;

  private:
    // Makes one entry per touch, so two fingers arriving in the same callback give two events with
    // the same frame.
    void add(const char* what, const TouchSet& set) {
        for (const Touch& t : set)
            events.push_back({what, Director::shared().frameCount(), t.location, t.id});
    }
};

// The expected count is the time divided by the step, rounded up: 0.21 s at 1/60 is 12.6 steps and
// takes 13 frames, 0.35 s at 0.1 is 3.5 and takes 4. No time takes no frames.
struct AdvanceCase {
    float dt;
    double seconds;
    std::uint64_t frames;
};

class HarnessAdvance : public CoreTest, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(HarnessAdvance, RunsTheFramesThatCoverTheTime) {
    const AdvanceCase& c = GetParam();
    harness().setDt(c.dt);
    harness().advance(c.seconds);
    EXPECT_EQ(director().frameCount(), c.frames);
    // The small allowance absorbs rounding, since many steps of 1/60 may add up to slightly less
    // than the time asked for.
    EXPECT_GE(director().time() + 1e-6, c.seconds);
}

INSTANTIATE_TEST_SUITE_P(Harness, HarnessAdvance,
                         ::testing::Values(AdvanceCase{1.0f / 60, 0.2, 12},
                                           AdvanceCase{1.0f / 60, 1.0, 60},
                                           AdvanceCase{1.0f / 60, 0.21, 13},
                                           AdvanceCase{0.1f, 0.35, 4}, AdvanceCase{0.1f, 0, 0}));

TEST_F(CoreTest, SwipeIsADownAMoveEveryFrameAndAnUp) {
    auto* layer = runLayer<TraceLayer>();
    harness().swipe({100, 100}, {40, 160}, 0.05, 2);
    ASSERT_EQ(layer->events.size(), 5u);  // down, 3 moves (0.05 s at 1/60), up
    EXPECT_EQ(layer->events[0].what, "down");
    EXPECT_EQ(layer->events[1].what, "move");
    EXPECT_EQ(layer->events[4].what, "up");
    for (std::size_t i = 1; i < layer->events.size(); ++i)
        EXPECT_EQ(layer->events[i].frame, layer->events[i - 1].frame + 1);
    // The three moves split the path evenly. From (100, 100) to (40, 160) a third is (-20, 20),
    // which puts the first move at (80, 120).
    EXPECT_NEAR(layer->events[1].at.x, 80, 1e-3);
    EXPECT_NEAR(layer->events[1].at.y, 120, 1e-3);
    // The last move already reaches the end point, and the up repeats it one frame later.
    EXPECT_EQ(layer->events[3].at, (Vec2{40, 160}));
    EXPECT_EQ(layer->events[4].at, (Vec2{40, 160}));
    EXPECT_EQ(layer->events[4].id, 2);
}

TEST_F(CoreTest, TapIsADownThenAnUpOneFrameLater) {
    auto* layer = runLayer<TraceLayer>();
    harness().tap({5, 6});
    ASSERT_EQ(layer->events.size(), 2u);
    EXPECT_EQ(layer->events[0].frame, 1u);
    EXPECT_EQ(layer->events[1].frame, 2u);
    EXPECT_EQ(layer->events[1].what, "up");
}

TEST_F(CoreTest, HoldKeepsTheFingerDownForTheGivenTime) {
    auto* layer = runLayer<TraceLayer>();
    // Half a second at 1/60 is 30 frames. No moves are sent while the finger rests, so the layer
    // hears just the down and the up.
    harness().hold({300, 200}, 0.5);
    ASSERT_EQ(layer->events.size(), 2u);
    EXPECT_EQ(layer->events[1].frame - layer->events[0].frame, 31u);  // 30 frames held, then up
    EXPECT_EQ(layer->events[1].what, "up");
}

TEST_F(CoreTest, FrameHooksBracketEveryFrameOfACommand) {
    auto* layer = runLayer<TraceLayer>();
    std::vector<std::string> trace;
    harness().setFrameHooks(
        [&] { trace.push_back("before " + std::to_string(director().frameCount())); },
        [&] {
            trace.push_back("after " + std::to_string(director().frameCount()) + " " +
                            std::to_string(layer->events.size()));
        });
    // 0.02 s is 1.2 frames and still gives a single move: a swipe does not round its moves up the
    // way advance() rounds its frames.
    harness().swipe({100, 100}, {40, 160}, 0.02, 0);  // down, one move, up: three frames
    // The first hook runs before the frame count goes up and the second after the touches are
    // delivered, so "after 2 2" means frame 2 is done and two events have been heard.
    const std::vector<std::string> expected = {"before 0",  "after 1 1", "before 1",
                                               "after 2 2", "before 2",  "after 3 3"};
    EXPECT_EQ(trace, expected);
    // Empty functions turn the hooks off, so the extra frame must leave the trace as it was.
    harness().setFrameHooks({}, {});
    harness().frame();
    EXPECT_EQ(trace.size(), expected.size());
}

TEST_F(CoreTest, TwoFingersAreTrackedApart) {
    auto* layer = runLayer<TraceLayer>();
    harness().touchDown({10, 10}, 0);
    harness().touchDown({500, 500}, 1);
    harness().frame();
    harness().touchUp({20, 20}, 0);
    harness().touchCancel({510, 510}, 1);
    harness().frame();
    harness().touchMove({30, 30}, 0);  // ended: nobody hears about it any more
    harness().frame();
    std::vector<std::string> seen;
    for (const auto& e : layer->events) seen.push_back(e.what + std::to_string(e.id));
    EXPECT_EQ(seen, (std::vector<std::string>{"down0", "down1", "up0", "cancel1"}));
}

TEST_F(CoreTest, NotificationsReachTheNotificationCentreUnlessRedirected) {
    std::vector<std::string> observed;
    int owner = 0;
    // The address of owner serves only as a key, by which the observer is removed again below.
    NotificationCenter::shared().addObserver(
        &owner, "notification", [&](const std::string& text) { observed.push_back(text); });
    EXPECT_TRUE(harness().postNotification("notification", "1"));
    EXPECT_EQ(observed, (std::vector<std::string>{"1"}));
    NotificationCenter::shared().removeObserver(&owner);

    std::vector<std::string> posted;
    harness().setNotificationPoster([&](const std::string& name, const std::string& text) {
        posted.push_back(name + "=" + text);
    });
    // While a poster is set it receives the name and the text in place of the centre, and the post
    // counts as delivered.
    EXPECT_TRUE(harness().postNotification("notification", "1"));
    EXPECT_EQ(posted, (std::vector<std::string>{"notification=1"}));
    harness().setNotificationPoster({});
    // Clearing the poster sends posts to the centre again. The observer was removed earlier, so
    // nobody is listening and the result is false.
    EXPECT_FALSE(harness().postNotification("notification", "2"));
}

}  // namespace
}  // namespace eng::test
