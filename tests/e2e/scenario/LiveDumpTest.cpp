// The window's demo reads a live game from the same sections a headless dump shows: a bot that
// reads the frame, the labels or the layout must find them there too.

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

}  // namespace
}  // namespace desktop::autoplay
