// The shooting event played through the headless program with a fixed seed, the autoplay's bot
// leading every tap at a target along its arc as a player aims by eye. A stage game clears rounds 1
// and 2 with their bonuses and reaches round 3, then runs out and ends on the result panel; a
// ranking game runs to its time-out and keeps its points as the record. At every tested screen the
// event opens with nothing missing and fires at the first tap.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "PlatformBot.h"
#include "Program.h"
#include "ShootingDump.h"
#include "eng/Settings.h"

namespace e2e {
namespace {

using nlohmann::json;
using namespace shooting;

class ShootingPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image"))
            GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        dir = std::filesystem::temp_directory_path() /
              ("tw-e2e-shooting-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    }
    void TearDown() override {
        if (program) program->finish();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    void Launch(const std::string& mode) {
        program.emplace(std::vector<std::string>{
            "--headless", "--data-dir", (dir / "data").string(), "--asset-dir", TW_ASSET_DIR,
            "--event", "5", "--start", mode, "--seed", "11", "--scenario", "-"});
    }
    void Send(const json& line) {
        Record(line);
        program->write(line.dump() + "\n");
    }
    json Dump() {
        Send({{"dump", "state"}});
        std::string line;
        if (!program->readLine(line)) return json();
        return json::parse(line);
    }
    static bool BoxSays(const json& dump, int type, const std::string& text) {
        for (const json& box : dump["boxes"])
            if (box["type"] == type && box["open"] == true && box["text"] == text) return true;
        return false;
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
    // Plays while `more` holds, the autoplay's shooting bot at the trigger: it taps whenever
    // the gun is ready and a target can be met.
    template <class More>
    json Play(json dump, More more, int& shots) {
        for (int look = 0; look < 6000 && dump.is_object() && more(dump); ++look) {
            const auto lines = bot.touches(dump);
            shots += PlatformBot::shoots(lines);
            for (const json& line : lines) Send(line);
            dump = Dump();
        }
        return dump;
    }

    // The replay bench plays this game again: with TW_SHOOTING_PLAY set, every line that moves
    // the game on is appended there as it was sent (bench/plays/record_shooting.py).
    static void Record(const json& line) {
        const char* file = std::getenv("TW_SHOOTING_PLAY");
        if (!file || line.contains("dump")) return;
        std::ofstream out(file, std::ios::app);
        out << line.dump() << "\n";
    }

    std::filesystem::path dir;
    std::optional<Program> program;
    PlatformBot bot{5};
};

TEST_F(ShootingPlayTest, LedTapsClearTwoRoundsThenTheGameEndsOnTheResultPanel) {
    Launch("stage");
    json dump = Dump();
    ASSERT_TRUE(dump.is_object()) << program->finish().err;
    ASSERT_TRUE(BoxSays(dump, 4, "Score more than 20"));
    Send({{"press", "Messagebox/type4/yeson.png"}});
    Send({{"wait", 1.2}});
    dump = Dump();
    ASSERT_EQ(dump["event"]["m_bPlaying"], true);

    int shots = 0;
    dump = Play(
        dump, [](const json& d) { return d["event"]["m_iRound"] == 1; }, shots);
    ASSERT_EQ(dump["event"]["m_iRound"], 2) << "round 1 cleared after " << shots << " shots";
    EXPECT_LE(shots, 25);
    EXPECT_TRUE(BoxSays(dump, 4, "Score more than 40"));
    EXPECT_EQ(dump["event"]["m_iTime"], 50);
    EXPECT_EQ(dump["event"]["m_iBall"], 25);
    // A target pays a coin a point, a bonus target 3 coins for 2 points: the clear bonus of 5
    // lifts the coins at least five above the points.
    const int coinsAfterOne = dump["event"]["m_iEarnCoin"];
    EXPECT_GE(coinsAfterOne, int(dump["event"]["m_iPoint"]) + 5);

    Send({{"press", "Messagebox/type4/yeson.png"}});
    Send({{"wait", 1.2}});
    dump = Play(
        Dump(), [](const json& d) { return d["event"]["m_iRound"] == 2; }, shots);
    ASSERT_EQ(dump["event"]["m_iRound"], 3) << "round 2 cleared after " << shots << " shots";
    EXPECT_TRUE(BoxSays(dump, 4, "Score more than 60"));
    EXPECT_GE(int(dump["event"]["m_iEarnCoin"]), int(dump["event"]["m_iPoint"]) + 5 + 10);

    // Round 3 left to run out without a shot: too few points, the game is over.
    const int points = dump["event"]["m_iPoint"];
    Send({{"press", "Messagebox/type4/yeson.png"}});
    Send({{"wait", 52}});
    dump = Dump();
    ASSERT_TRUE(BoxOpen(dump, 10)) << "the continue is offered";
    Send({{"press", "Item/noon.png"}});
    Send({{"wait", 1.1}});
    dump = Dump();
    EXPECT_TRUE(LabelShows(dump, "RESULT"));
    EXPECT_TRUE(LabelShows(dump, "ROUND : 3"));
    EXPECT_TRUE(LabelShows(dump, "POINT : " + std::to_string(points)));
    EXPECT_EQ(dump["globals"]["g_GameRound"][4], 3);
    EXPECT_TRUE(dump["bodies"].size() == 1u) << "only the floor is left: " << dump["bodies"];
}

// Every tested screen: the event opens strictly (every picture it names exists), the first round
// starts from its box, and a tap high on the right fires a bullet that climbs towards it.
TEST_F(ShootingPlayTest, OpensStrictlyAtEveryTestedScreenAndItsFirstTapFires) {
    const std::pair<int, int> screens[] = {{1280, 720}, {1920, 1080}, {800, 480}, {2340, 1080}};
    for (const auto& [w, h] : screens) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        const json tap = {{"tap", {0.75 * w, 0.8 * h}}};
        const std::string script = json({{"press", "Messagebox/type4/yeson.png"}}).dump() + "\n" +
                                   json({{"wait", 1.2}}).dump() + "\n" + tap.dump() + "\n" +
                                   json({{"frames", 3}}).dump() + "\n" +
                                   json({{"dump", "state"}}).dump() + "\n";
        const Finished run =
            e2e::run({"--headless", "--data-dir", (dir / size).string(), "--asset-dir",
                      TW_ASSET_DIR, "--event", "5", "--start", "stage", "--strict-assets", "--size",
                      size, "--scenario", "-"},
                     script);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err.find("missing asset"), std::string::npos) << run.err;
        const json dump = json::parse(run.out.substr(0, run.out.find('\n')));
        EXPECT_EQ(dump["event"]["m_iBall"], 24) << "one bullet fired";
        int bullets = 0;
        for (const json& body : dump["bodies"]) {
            if (!IsBullet(body)) continue;
            ++bullets;
            EXPECT_GT(float(body["velocity"][0]), 0) << "towards the tap's side";
            EXPECT_GT(float(body["velocity"][1]), 0) << "climbing";
        }
        EXPECT_EQ(bullets, 1);
    }
}

TEST_F(ShootingPlayTest, RankingRunsToItsTimeOutAndKeepsItsPoints) {
    Launch("ranking");
    json dump = Dump();
    ASSERT_TRUE(dump.is_object()) << program->finish().err;
    ASSERT_EQ(dump["event"]["m_bPlaying"], true);
    ASSERT_EQ(dump["event"]["m_iTime"], 60);
    int shots = 0;
    dump = Play(
        dump, [](const json& d) { return d["event"]["m_bPlaying"] == true; }, shots);
    const int points = dump["event"]["m_iPoint"];
    EXPECT_GT(points, 20) << shots << " shots";
    EXPECT_EQ(dump["event"]["m_iEarnCoin"], 0) << "no coins in ranking mode";
    Send({{"wait", 1.2}});
    dump = Dump();
    EXPECT_TRUE(LabelShows(dump, "RANKING MODE"));
    EXPECT_TRUE(LabelShows(dump, "POINT : " + std::to_string(points)));
    EXPECT_EQ(dump["globals"]["g_GamePoint"][4], points);
    const Finished run = program->finish();
    program.reset();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    eng::Settings settings;
    ASSERT_TRUE(settings.open((dir / "data" / "settings.db").string()));
    EXPECT_EQ(settings.getInt("GamePoint5"), points);
}

}  // namespace
}  // namespace e2e
