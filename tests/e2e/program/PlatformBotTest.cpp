// What the end-to-end runs count as a shot among the lines a platform bot answers with: the
// runs' shot and throw limits hold only if a drag of the golfer or a wait is not counted, and
// every swipe, tap and flick is.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PlatformBot.h"

namespace e2e {
namespace {

using nlohmann::json;

struct Case {
    const char* name;
    std::vector<json> lines;
    bool shot;
};

TEST(PlatformBotTest, ShotsAreSwipesTapsAndFlicksNotDragsOrWaits) {
    const json down = {{"down", {1100, 300}}}, up = {{"up", {1000, 300}}};
    const json move = {{"move", {1110, 280}}}, frames = {{"frames", 2}};
    const Case cases[] = {
        {"wait", {frames}, false},
        {"swipe",
         {json{{"swipe", {{"from", {1, 2}}, {"to", {3, 4}}, {"seconds", 0.2}}}}, frames},
         true},
        {"tap", {json{{"tap", {640, 400}}}, frames}, true},
        {"flick", {down, json{{"frames", 1}}, up}, true},
        {"drag", {down, move, up, frames}, false},
        {"drag then flick", {down, move, up, down, frames, up}, true},
        {"finger held", {down, move, frames}, false},
        {"lift alone", {up}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(PlatformBot::shoots(c.lines), c.shot) << c.name;
}

}  // namespace
}  // namespace e2e
