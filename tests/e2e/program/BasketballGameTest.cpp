// Basketball played through the headless program with a fixed seed: every ball lobbed from the
// shooter's hands at the rim as a player aims by eye. A stage game clears rounds 1 and 2 with
// their clear bonus, reaches round 3 and, with no more throws, ends in its result panel; a ranking
// game runs to its time-out and keeps its points as the event's record.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "BasketballDump.h"
#include "PlatformBot.h"
#include "Program.h"

namespace e2e {
namespace {

using nlohmann::json;

using namespace basketball;

constexpr Screen kScreen{1280, 720};

class BasketballGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image"))
            GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        dir = std::filesystem::temp_directory_path() /
              ("tw-e2e-basketball-" + std::to_string(::getpid()) + "-" +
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
        program.emplace(
            std::vector<std::string>{"--headless", "--data-dir", (dir / "data").string(),
                                     "--asset-dir", TW_ASSET_DIR, "--size", "1280x720", "--event",
                                     "3", "--start", mode, "--seed", "7", "--scenario", "-"});
    }
    void Send(const json& line) { program->write(line.dump() + "\n"); }
    json Dump() {
        Send({{"dump", "state"}});
        std::string line;
        if (!program->readLine(line)) return json();
        return json::parse(line);
    }
    static std::optional<json> OpenBox(const json& dump, int type) {
        for (const json& box : dump["boxes"])
            if (box["type"] == type && box["open"] == true) return box;
        return std::nullopt;
    }
    static bool LabelShows(const json& dump, const std::string& text) {
        for (const json& label : dump["labels"])
            if (label["text"] == text) return true;
        return false;
    }
    // One look at the court: a lob when a ball waits in the hands, else a few frames.
    void ShootOrWait(const json& dump) {
        const auto lines = bot.touches(dump);
        shots += PlatformBot::shoots(lines);
        for (const json& line : lines) Send(line);
    }

    std::filesystem::path dir;
    std::optional<Program> program;
    int shots = 0;
    PlatformBot bot{3};
};

TEST_F(BasketballGameTest, AimedLobsClearTwoRoundsThenTheGameEndsInItsResultPanel) {
    Launch("stage");
    json dump = Dump();
    ASSERT_TRUE(dump.is_object()) << program->finish().err;
    EXPECT_EQ(dump["scene"], "GameBasketball");
    std::vector<std::string> announced;
    for (int look = 0; look < 600 && announced.size() < 3; ++look) {
        if (const auto box = OpenBox(dump, 4)) {
            announced.push_back(box->at("text"));
            if (announced.size() < 3) Send({{"press", "Messagebox/type4/yeson.png"}});
        } else {
            ShootOrWait(dump);
        }
        dump = Dump();
        ASSERT_TRUE(dump.is_object());
    }
    ASSERT_EQ(announced, (std::vector<std::string>{"Score more than 15", "Score more than 35",
                                                   "Score more than 55"}));
    EXPECT_LE(shots, 30) << "more shots than two rounds hold";
    EXPECT_EQ(dump["event"]["m_iRound"], 3);
    const int points = dump["event"]["m_iPoint"];
    EXPECT_GE(points, 35);
    // Every basket pays at least a coin per point; the two clear bonuses (5 and 10) come on top.
    EXPECT_GE(dump["event"]["m_iEarnCoin"], points + 15);

    // Then no more throws: each round's clock runs out until the points fall short of a
    // round's target (the surplus of the first two may clear a round or two first).
    std::optional<json> offer;
    for (int round = 0; round < 13 && !offer; ++round) {
        Send({{"press", "Messagebox/type4/yeson.png"}});
        Send({{"wait", 33}});
        dump = Dump();
        offer = OpenBox(dump, 10);
    }
    ASSERT_TRUE(offer.has_value()) << "no continue offered";
    const int lost = dump["event"]["m_iRound"];
    EXPECT_GE(lost, 3);
    Send({{"press", "Item/noon.png"}});
    Send({{"wait", 1.1}});
    dump = Dump();
    EXPECT_TRUE(LabelShows(dump, "ROUND : " + std::to_string(lost)));
    EXPECT_TRUE(LabelShows(dump, "POINT : " + std::to_string(points)));
    EXPECT_EQ(dump["globals"]["g_GameRound"][2], lost);
}

TEST_F(BasketballGameTest, ARankingGameRunsToItsTimeOutAndKeepsItsPoints) {
    Launch("ranking");
    json dump = Dump();
    ASSERT_TRUE(dump.is_object()) << program->finish().err;
    ASSERT_EQ(dump["event"]["m_iGameMode"], 2);
    for (int look = 0; look < 2000 && dump["event"]["m_bPlaying"] == true; ++look) {
        ShootOrWait(dump);
        dump = Dump();
        ASSERT_TRUE(dump.is_object());
    }
    ASSERT_EQ(dump["event"]["m_bPlaying"], false) << "the minute never ran out";
    const int points = dump["event"]["m_iPoint"];
    EXPECT_GT(points, 0) << "no basket against the sliding hoop in " << shots << " shots";
    EXPECT_EQ(dump["event"]["m_iEarnCoin"], 0) << "ranking baskets pay no coins";
    EXPECT_EQ(dump["globals"]["g_GamePoint"][2], points);
    Send({{"wait", 1.1}});
    dump = Dump();
    EXPECT_TRUE(LabelShows(dump, "RANKING MODE"));
    EXPECT_TRUE(LabelShows(dump, "POINT : " + std::to_string(points)));
}

// Every picture a round loads is there at each screen size: the court, the hoop and net of the
// size's folder, the shooter's throw and the players' runs.
class BasketballScreensTest : public BasketballGameTest,
                              public ::testing::WithParamInterface<Screen> {};

TEST_P(BasketballScreensTest, ARoundRunsWithStrictAssets) {
    const Screen sc = GetParam();
    const std::string size = std::to_string(int(sc.w)) + "x" + std::to_string(int(sc.h));
    // A throw from the shooter's hands, so his throw frames load too.
    const json swipe = {{"swipe",
                         {{"from", {0.85f * sc.w, 0.15f * sc.h}},
                          {"to", {0.55f * sc.w, 0.6f * sc.h}},
                          {"seconds", 0.3}}}};
    const Finished run =
        e2e::run({"--headless", "--data-dir", (dir / "data").string(), "--asset-dir", TW_ASSET_DIR,
                  "--size", size, "--event", "3", "--start", "stage", "--strict-assets", "--seed",
                  "3", "--scenario", "-"},
                 "{\"press\": \"Messagebox/type4/yeson.png\"}\n"
                 "{\"wait\": 2.2}\n" +
                     swipe.dump() + "\n{\"wait\": 1.0}\n{\"dump\": \"state\"}\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("missing asset"), std::string::npos) << run.err;
    ASSERT_FALSE(run.out.empty());
    const json dump = json::parse(run.out.substr(0, run.out.find('\n')));
    EXPECT_EQ(dump["scene"], "GameBasketball");
    EXPECT_EQ(dump["event"]["m_iBall"], 14) << "the throw did not happen at " << size;
    EXPECT_TRUE(Body(dump, sc.hoopPicture()).has_value());
}

INSTANTIATE_TEST_SUITE_P(Sizes, BasketballScreensTest,
                         ::testing::Values(Screen{1280, 720}, Screen{1920, 1080}, Screen{800, 480},
                                           Screen{1560, 720}, Screen{2400, 1080}),
                         [](const ::testing::TestParamInfo<Screen>& row) {
                             return std::to_string(int(row.param.w)) + "x" +
                                    std::to_string(int(row.param.h));
                         });

}  // namespace
}  // namespace e2e
