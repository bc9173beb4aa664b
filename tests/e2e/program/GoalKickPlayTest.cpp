// The goal kick played through the headless program: a stage game started at once, every ball
// swiped from the kicker towards where the goal will be, round 1's target reached within its 20
// balls, its clear bonus paid and round 2 announced.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "GoalKickDump.h"
#include "PlatformBot.h"
#include "Program.h"

namespace e2e {
namespace {

using nlohmann::json;

using namespace goalkick;

class GoalKickPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image"))
            GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        dir = std::filesystem::temp_directory_path() /
              ("tw-e2e-goalkick-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        program.emplace(std::vector<std::string>{
            "--headless", "--data-dir", (dir / "data").string(), "--asset-dir", TW_ASSET_DIR,
            "--event", "1", "--start", "stage", "--seed", "7", "--scenario", "-"});
    }
    void TearDown() override {
        if (program) program->finish();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    void Send(const json& line) { program->write(line.dump() + "\n"); }

    json Dump() {
        Send({{"dump", "state"}});
        std::string line;
        if (!program->readLine(line)) return json();
        return json::parse(line);
    }

    static bool RoundBoxSays(const json& dump, const std::string& text) {
        for (const json& box : dump["boxes"])
            if (box["type"] == 4 && box["open"] == true && box["text"] == text) return true;
        return false;
    }

    std::filesystem::path dir;
    std::optional<Program> program;
};

TEST_F(GoalKickPlayTest, AimedSwipesClearRoundOneAndRoundTwoIsAnnounced) {
    json dump = Dump();
    ASSERT_TRUE(dump.is_object()) << program->finish().err;
    ASSERT_TRUE(RoundBoxSays(dump, "Score more than 10"));
    Send({{"press", "Messagebox/type4/yeson.png"}});
    Send({{"wait", 1.2}});
    dump = Dump();
    ASSERT_EQ(dump["event"]["m_bPlaying"], true);

    int shots = 0;
    PlatformBot bot(1);
    for (int look = 0; look < 400 && dump["event"]["m_iRound"] == 1; ++look) {
        ASSERT_TRUE(Body(dump, "Image/goalpost/720/goalpost-1.png").has_value());
        const auto lines = bot.touches(dump);
        shots += PlatformBot::shoots(lines);
        for (const json& line : lines) Send(line);
        dump = Dump();
        ASSERT_TRUE(dump.is_object());
    }
    EXPECT_LE(shots, 20);
    EXPECT_EQ(dump["event"]["m_iRound"], 2);
    EXPECT_GE(dump["event"]["m_iPoint"], 10);
    EXPECT_EQ(dump["event"]["m_iBall"], 20);
    // Goals pay a coin per point plus one per bonus goal, and twenty balls hold at most four
    // bonus balls: only round 1's clear bonus of 5 lifts the coins five above the points.
    EXPECT_GE(dump["event"]["m_iEarnCoin"], int(dump["event"]["m_iPoint"]) + 5);
    EXPECT_TRUE(RoundBoxSays(dump, "Score more than 20"));
    EXPECT_EQ(dump["event"]["m_bPlaying"], false);
}

}  // namespace
}  // namespace e2e
