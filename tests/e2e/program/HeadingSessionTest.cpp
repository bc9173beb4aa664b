// Heading played through the headless program as a player plays it: the autoplay's bot follows
// the ball by eye, read from each dump. A stage game clears round 1 and round 2 (the cat walked
// away from the ball once the run is long enough, which ends a round at once), pays each
// round-clear bonus, loses round 3 and ends on the result panel; a ranking game keeps its one ball
// up until the time runs out and records its points.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "HeadingDump.h"
#include "PlatformBot.h"
#include "Program.h"
#include "eng/Settings.h"

namespace e2e {
namespace {

using nlohmann::json;

using namespace heading;

constexpr int kFramesPerLook = 3;

class HeadingSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image"))
            GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        dir = std::filesystem::temp_directory_path() /
              ("tw-e2e-heading-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    }
    void TearDown() override {
        if (program) program->finish();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    void Launch() {
        program.emplace(std::vector<std::string>{
            "--headless", "--data-dir", (dir / "data").string(), "--asset-dir", TW_ASSET_DIR,
            "--strict-assets", "--event", "6", "--seed", "7", "--scenario", "-"});
    }

    void Send(const json& line) { program->write(line.dump() + "\n"); }

    json Dump() {
        Send({{"dump", "state"}});
        std::string line;
        if (!program->readLine(line)) return json();
        return json::parse(line);
    }

    static bool BoxOpen(const json& dump, int type) {
        for (const json& box : dump["boxes"])
            if (box["type"] == type && box["open"] == true) return true;
        return false;
    }
    static bool LabelShows(const json& dump, const std::string& text) {
        for (const json& label : dump["labels"])
            if (label["text"] == text) return true;
        return false;
    }

    // Closes the round box and the "NetWork error" box (no server here) as a player does;
    // true when one was open.
    bool CloseBoxes(const json& dump) {
        bool closed = false;
        if (BoxOpen(dump, 3)) {
            Send({{"press", "Messagebox/type1/yeson.png"}});
            closed = true;
        }
        if (BoxOpen(dump, 4)) {
            Send({{"press", "Messagebox/type4/yeson.png"}});
            closed = true;
        }
        return closed;
    }

    // One look: the autoplay's heading bot keeps the ball up, or the walking finger loses it;
    // the one taking over lifts the other's finger first.
    void Look(const json& dump, bool keepUp) {
        if (keepUp) {
            for (const json& line : away.Lift()) Send(line);
            for (const json& line : bot.touches(dump)) Send(line);
            return;
        }
        for (const json& line : bot.release()) Send(line);
        const auto ball = Ball(dump);
        const auto cat = Cat(dump);
        if (ball && cat)
            for (const json& line : away.From(*ball, *cat)) Send(line);
        Send({{"frames", kFramesPerLook}});
    }
    // Lifts whichever finger is down.
    void Lift() {
        for (const json& line : bot.release()) Send(line);
        for (const json& line : away.Lift()) Send(line);
    }

    std::filesystem::path dir;
    std::optional<Program> program;
    PlatformBot bot{6};
    WalkAway away;
};

TEST_F(HeadingSessionTest, StageClearsTwoRoundsPaysTheirBonusesAndEndsOnTheResultPanel) {
    Launch();
    json dump = Dump();
    ASSERT_TRUE(dump.is_object()) << program->finish().err;
    Send({{"press", "Button/startbtn.png"}});
    int coinsBeforeClear = 0;
    int clears = 0;
    for (int look = 0; look < 6000 && !BoxOpen(dump, 10); ++look) {
        dump = Dump();
        ASSERT_TRUE(dump.is_object());
        const json& e = dump["event"];
        if (CloseBoxes(dump)) continue;
        const int round = e["m_iRound"];
        if (round > 1 + clears) {
            ++clears;
            EXPECT_EQ(int(e["m_iEarnCoin"]), coinsBeforeClear + 5 * clears)
                << "the bonus of round " << clears;
            EXPECT_EQ(e["m_iBall"], 3);
            EXPECT_EQ(e["m_iPoint"], 0);
        }
        coinsBeforeClear = e["m_iEarnCoin"];
        const int target = round == 1 ? 5 : 10;
        Look(dump, round < 3 && int(e["m_iPoint"]) < target);
    }
    ASSERT_TRUE(BoxOpen(dump, 10)) << "no continue offered in round " << dump["event"]["m_iRound"];
    EXPECT_EQ(clears, 2);
    EXPECT_EQ(dump["event"]["m_iRound"], 3);
    EXPECT_EQ(dump["globals"]["g_GameRound"][5], 3);
    Lift();
    Send({{"press", "Item/noon.png"}});
    Send({{"wait", 1.05}});
    dump = Dump();
    EXPECT_TRUE(LabelShows(dump, "ROUND : 3"));
    EXPECT_TRUE(LabelShows(dump, "POINT : 0"));
    Send({{"wait", 3}});
    dump = Dump();
    EXPECT_TRUE(LabelShows(dump, "COINS : " + std::to_string(int(dump["event"]["m_iEarnCoin"]))));
    const Finished finished = program->finish();
    program.reset();
    EXPECT_EQ(finished.exitCode, 0) << finished.err;
}

TEST_F(HeadingSessionTest, RankingKeepsItsOneBallUpUntilTheTimeOutAndRecordsThePoints) {
    {
        eng::Settings settings;
        ASSERT_TRUE(settings.open((dir / "data" / "settings.db").string()));
        settings.setInt("GameRound6", 6);
    }
    Launch();
    json dump = Dump();
    ASSERT_TRUE(dump.is_object()) << program->finish().err;
    Send({{"press", "Button/rankingmode.png"}});
    int points = 0;
    for (int look = 0; look < 3000; ++look) {
        dump = Dump();
        ASSERT_TRUE(dump.is_object());
        const json& e = dump["event"];
        if (CloseBoxes(dump)) continue;
        if (e["m_iGameMode"] == 2 && e["m_bPlaying"] == false) break;
        points = e["m_iPoint"];
        Look(dump, true);
    }
    const json& e = dump["event"];
    ASSERT_EQ(e["m_bPlaying"], false);
    EXPECT_EQ(e["m_iTime"], 0) << "the ball was lost before the time ran out";
    EXPECT_EQ(e["m_iBall"], 1);
    EXPECT_GE(points, 20);
    EXPECT_EQ(e["m_iPoint"], points);
    EXPECT_EQ(dump["globals"]["g_GamePoint"][5], points);
    Lift();
    Send({{"wait", 1.05}});
    dump = Dump();
    EXPECT_TRUE(LabelShows(dump, "RANKING MODE"));
    EXPECT_TRUE(LabelShows(dump, "POINT : " + std::to_string(points)));
    const Finished finished = program->finish();
    program.reset();
    EXPECT_EQ(finished.exitCode, 0) << finished.err;
    eng::Settings settings;
    ASSERT_TRUE(settings.open((dir / "data" / "settings.db").string()));
    EXPECT_EQ(settings.getInt("GamePoint6"), points);
}

}  // namespace
}  // namespace e2e
