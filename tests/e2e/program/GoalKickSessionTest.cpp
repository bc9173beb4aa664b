// A goal-kick session through the headless program and its input lines: an item bought in the
// menu, a stage game started, the item used, round 1 cleared with aimed swipes, a later round
// lost on purpose, the continue declined, the result panel counting the coins up, the menu again;
// then a second run on the same data folder finds the coins, the items and the record.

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
#include "eng/Settings.h"

namespace e2e {
namespace {

using nlohmann::json;

using namespace goalkick;
// The first menu card ("Add 5 sec", 300 coins) in window points: the menu picture spans the
// 1280 x 720 window, and the card sits at (140, 0.65 H) of it.
constexpr float kFirstCard[] = {140, 468};
// The in-play row with one card: its last cell, 0.63 w + 5 x 80, at 0.8 h.
constexpr float kOnlyPlayCard[] = {0.63f * kW + 5 * 80, 0.8f * kH};

class GoalKickSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image"))
            GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        dir = std::filesystem::temp_directory_path() /
              ("tw-e2e-session-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        // The coins a player brings from earlier games.
        eng::Settings settings;
        ASSERT_TRUE(settings.open((dir / "data" / "settings.db").string()));
        settings.setInt("GameMoney", 1000);
        settings.close();
    }
    void TearDown() override {
        if (program) program->finish();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    void Launch() {
        program.emplace(std::vector<std::string>{
            "--headless", "--data-dir", (dir / "data").string(), "--asset-dir", TW_ASSET_DIR,
            "--size", "1280x720", "--event", "1", "--seed", "7", "--scenario", "-"});
    }
    void Send(const json& line) { program->write(line.dump() + "\n"); }
    json Dump() {
        Send({{"dump", "state"}});
        std::string line;
        if (!program->readLine(line)) return json();
        return json::parse(line);
    }
    // Presses the item when the dump offers it; false otherwise (nothing sent).
    bool PressIfOffered(const json& dump, const std::string& picture) {
        for (const json& menu : dump["menus"]) {
            if (menu["picture"] != picture) continue;
            Send({{"press", picture}});
            return true;
        }
        return false;
    }
    static bool LabelShows(const json& dump, const std::string& text) {
        for (const json& label : dump["labels"])
            if (label["text"] == text) return true;
        return false;
    }
    static std::optional<json> OpenBox(const json& dump, int type) {
        for (const json& box : dump["boxes"])
            if (box["type"] == type && box["open"] == true) return box;
        return std::nullopt;
    }
    // Closes the "NetWork error" box the failed item upload opens (no server here).
    void CloseNetworkError() {
        Send({{"wait", 0.3}});
        const json dump = Dump();
        if (OpenBox(dump, 3)) PressIfOffered(dump, "Messagebox/type1/yeson.png");
    }

    std::filesystem::path dir;
    std::optional<Program> program;
};

TEST_F(GoalKickSessionTest, APlayedSessionSurvivesARestart) {
    Launch();
    json dump = Dump();
    ASSERT_TRUE(dump.is_object()) << program->finish().err;
    ASSERT_EQ(dump["globals"]["g_iGameMoney"], 1000);

    Send({{"tap", {kFirstCard[0], kFirstCard[1]}}});
    Send({{"press", "Button/buybt.png"}});
    Send({{"press", "Button/buybt.png"}});
    dump = Dump();
    EXPECT_EQ(dump["globals"]["g_iGameMoney"], 400);
    EXPECT_EQ(dump["globals"]["g_Itemcount"][0], 2);

    Send({{"press", "Button/startbtn.png"}});
    Send({{"press", "Messagebox/type4/yeson.png"}});
    CloseNetworkError();
    Send({{"wait", 1.2}});
    dump = Dump();
    ASSERT_EQ(dump["event"]["m_bPlaying"], true);
    const int time = dump["event"]["m_iTime"];
    Send({{"tap", {kOnlyPlayCard[0], kOnlyPlayCard[1]}}});
    dump = Dump();
    EXPECT_EQ(dump["event"]["m_iTime"], time + 5);
    EXPECT_EQ(dump["globals"]["g_Itemcount"][0], 1);

    PlatformBot bot(1);
    for (int look = 0; look < 400 && dump["event"]["m_iRound"] == 1; ++look) {
        ASSERT_TRUE(Body(dump, "Image/goalpost/720/goalpost-1.png").has_value());
        for (const json& line : bot.touches(dump)) Send(line);
        dump = Dump();
    }
    ASSERT_GE(dump["event"]["m_iRound"], 2);
    // Then lost on purpose: no more kicks, each round's clock left to run out, until the
    // points fall short of a round's target (the surplus may clear a round or two first).
    std::optional<json> offer;
    for (int round = 0; round < 15 && !offer; ++round) {
        PressIfOffered(dump, "Messagebox/type4/yeson.png");
        Send({{"wait", 33}});
        dump = Dump();
        offer = OpenBox(dump, 10);
    }
    ASSERT_TRUE(offer.has_value()) << "the continue is offered";
    const int lost = dump["event"]["m_iRound"];
    const int coins = dump["event"]["m_iEarnCoin"];
    ASSERT_GE(coins, 15);
    EXPECT_EQ(dump["globals"]["g_iGameMoney"], 400 + coins);
    Send({{"press", "Item/noon.png"}});
    Send({{"wait", 1.05}});
    dump = Dump();
    EXPECT_TRUE(LabelShows(dump, "ROUND : " + std::to_string(lost)));
    EXPECT_FALSE(LabelShows(dump, "COINS : " + std::to_string(coins))) << "still counting";
    Send({{"wait", 2.5}});
    dump = Dump();
    EXPECT_TRUE(LabelShows(dump, "COINS : " + std::to_string(coins)));
    Send({{"press", "Button/yeson.png"}});
    dump = Dump();
    bool menuBack = false;
    for (const json& menu : dump["menus"])
        menuBack = menuBack || menu["picture"] == "Button/startbtn.png";
    EXPECT_TRUE(menuBack) << "the menu is back";
    const Finished first = program->finish();
    program.reset();
    EXPECT_EQ(first.exitCode, 0) << first.err;

    Launch();
    dump = Dump();
    ASSERT_TRUE(dump.is_object()) << program->finish().err;
    EXPECT_EQ(dump["globals"]["g_iGameMoney"], 400 + coins);
    EXPECT_EQ(dump["globals"]["g_Itemcount"][0], 1);
    EXPECT_EQ(dump["globals"]["g_GameRound"][0], lost);
    EXPECT_TRUE(LabelShows(
        dump, "Stage mode : " + std::to_string(lost - 1) + " round \n Ranking mode : 0 point"));
}

}  // namespace
}  // namespace e2e
