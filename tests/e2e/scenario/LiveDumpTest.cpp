// The window's demo reads a live game from the same sections a headless dump shows: a bot that
// reads the frame, the labels or the layout must find them there too. And it swipes at the
// speed the bot planned whatever the frames' lengths.

#include <gtest/gtest.h>

#include <sstream>

#include "ProbeScene.h"
#include "desktop/autoplay/LivePlayer.h"
#include "desktop/scenario/Runner.h"
#include "eng/Assets.h"
#include "eng/Director.h"

namespace desktop::autoplay {
namespace {

TEST(LiveDumpTest, ShowsWhatTheRunnersDumpShowsOfTheSectionsBotsRead) {
    eng::assets::setRoot(TW_TEST_FIXTURES);
    ScenarioProbeLayer* probe = nullptr;
    scenario::GameHooks hooks;
    hooks.launch = [&probe](std::string&) {
        eng::Director::shared().runWithScene(ScenarioProbeLayer::scene(probe));
        return true;
    };
    std::ostringstream out, err;
    scenario::Runner runner({}, std::move(hooks), out, err);
    ASSERT_TRUE(runner.start()) << err.str();
    std::string error;
    ASSERT_TRUE(runner.execute(scenario::Frames{5}, error)) << error;

    const Dump headless = runner.dumpState();
    const Dump live = liveDump();
    for (const char* section : {"frame", "time", "menus", "labels", "layout"}) {
        ASSERT_TRUE(live.contains(section)) << section;
        EXPECT_EQ(live[section], headless[section]) << section;
    }
    EXPECT_FALSE(live["labels"].empty()) << "the probe's label is shown";
}

// A swipe of 300 points over 0.2 s: the game reckons its speed from the travel over the time
// the finger was down, planned as the swipe's seconds and the frame before its first move.
TEST(LiveSwipeTest, KeepsThePlannedSpeedAtSteadyAndAtSlowFrames) {
    eng::assets::setRoot(TW_TEST_FIXTURES);
    for (const float dt : {1.0f / 60, 1.0f / 40}) {
        ScenarioProbeLayer* probe = nullptr;
        scenario::GameHooks hooks;
        hooks.launch = [&probe](std::string&) {
            eng::Director::shared().runWithScene(ScenarioProbeLayer::scene(probe));
            return true;
        };
        std::ostringstream out, err;
        scenario::Runner runner({}, std::move(hooks), out, err);
        ASSERT_TRUE(runner.start()) << err.str();
        FrameSteps steps(1.0f / 60);
        steps.add(Lines::array(
            {{{"swipe", {{"from", {100, 100}}, {"to", {400, 100}}, {"seconds", 0.2}}}}}));
        const double start = eng::Director::shared().time();
        double began = -1, ended = -1;
        for (int frame = 0; frame < 40 && steps.step(); ++frame) {
            eng::Director::shared().mainLoop(dt);
            const auto& events = probe->events;
            if (began < 0 && !events.empty()) began = eng::Director::shared().time() - start;
            if (ended < 0 && !events.empty() && events.back().starts_with("ended"))
                ended = eng::Director::shared().time() - start;
        }
        ASSERT_FALSE(probe->events.empty());
        const std::string& last = probe->events.back();
        ASSERT_TRUE(last.starts_with("ended 0 ")) << last;
        const float liftX = std::stof(last.substr(8));
        // Down from the frame that delivered it to the frame before the lift's.
        const double down = ended - began;
        const double planned = 300 / (0.2 + 1.0 / 60);
        EXPECT_NEAR((liftX - 100) / down, planned, 0.01 * planned) << "frames of " << dt << " s";
        EXPECT_EQ(probe->events.front(), "began 0 100,100");
    }
}

}  // namespace
}  // namespace desktop::autoplay
