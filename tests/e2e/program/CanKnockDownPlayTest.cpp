// The can knock-down played through the headless program with a fixed seed, the autoplay's bot
// throwing every ball at a can still standing as a player aims by eye; stage rounds 1 and 2 cleared
// with their bonus, round 3 reached and lost to the clock, the result panel shown; a ranking game
// run to its time-out with its points recorded; and the event opened strictly at every screen size.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CanKnockDownDump.h"
#include "PlatformBot.h"
#include "Program.h"

namespace e2e {
namespace {

using namespace canknockdown;

class CanKnockDownPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image"))
            GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        dir =
            std::filesystem::temp_directory_path() / ("tw-e2e-cans-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    }
    void TearDown() override {
        if (program) program->finish();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    void Launch(const char* mode) {
        program.emplace(std::vector<std::string>{
            "--headless", "--data-dir", (dir / "data").string(), "--asset-dir", TW_ASSET_DIR,
            "--size", "1280x720", "--strict-assets", "--event", "2", "--start", mode, "--seed",
            "11", "--scenario", "-"});
    }
    void Send(const json& line) { program->write(line.dump() + "\n"); }
    json Dump() {
        Send({{"dump", "state"}});
        std::string line;
        if (!program->readLine(line)) return json();
        return json::parse(line);
    }
    // One look at the range with the autoplay's can bot: a throw when a ball is ready and a
    // can can be knocked off, else a short wait.
    json ThrowOrWait(const json& dump) {
        const auto lines = bot.touches(dump);
        throws += PlatformBot::shoots(lines);
        for (const json& line : lines) Send(line);
        json next = Dump();
        if (next.is_object() && next["platform"].is_array())
            for (const json& call : next["platform"]) platformCalls.push_back(call);
        return next;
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

    std::filesystem::path dir;
    std::optional<Program> program;
    PlatformBot bot{2};
    int throws = 0;
    std::vector<std::string> platformCalls;
};

TEST_F(CanKnockDownPlayTest, AimedThrowsClearTwoRoundsAndTheClockEndsTheThird) {
    Launch("stage");
    json dump = Dump();
    ASSERT_TRUE(dump.is_object()) << program->finish().err;
    ASSERT_EQ(dump["scene"], "GameBaseball");
    const auto roundBox = OpenBox(dump, 4);
    ASSERT_TRUE(roundBox.has_value());
    EXPECT_EQ((*roundBox)["text"], "Drop cans");
    Send({{"press", "Messagebox/type4/yeson.png"}});
    Send({{"wait", 1.2}});
    dump = Dump();
    ASSERT_EQ(dump["event"]["m_bPlaying"], true);

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ballsLeft = dump["event"]["m_iBall"];
        const int pointsBefore = dump["event"]["m_iPoint"];
        const int coinsBefore = dump["event"]["m_iEarnCoin"];
        const int throwsBefore = throws;
        for (int look = 0; look < 600 && dump["event"]["m_iRound"] == round; ++look) {
            ballsLeft = dump["event"]["m_iBall"];
            dump = ThrowOrWait(dump);
            ASSERT_TRUE(dump.is_object());
            ASSERT_TRUE(dump["event"]["m_iRound"] != round || dump["event"]["m_bPlaying"] == true)
                << "round " << round << " was lost";
        }
        ASSERT_EQ(dump["event"]["m_iRound"], round + 1);
        EXPECT_LE(throws - throwsBefore, round == 1 ? 6 : 7);
        // A can on a rack scores 1 point and 2 coins; the clear pays 5 x (round + balls left).
        const int cans = int(dump["event"]["m_iPoint"]) - pointsBefore;
        EXPECT_EQ(cans, round == 1 ? 3 : 4);
        EXPECT_EQ(int(dump["event"]["m_iEarnCoin"]) - coinsBefore,
                  2 * cans + 5 * (round + ballsLeft));
        ASSERT_TRUE(OpenBox(dump, 4).has_value());
        Send({{"press", "Messagebox/type4/yeson.png"}});
        Send({{"wait", 1.2}});
        dump = Dump();
    }
    EXPECT_EQ(dump["event"]["m_iBall"], 3) << "round 3's balls";
    EXPECT_EQ(dump["event"]["m_bPlaying"], true);

    // Round 3 left to its clock: the game ends, the continue is declined, the result shows.
    Send({{"wait", 31.5}});
    dump = Dump();
    ASSERT_TRUE(OpenBox(dump, 10).has_value()) << "the continue is offered";
    Send({{"press", "Item/noon.png"}});
    Send({{"wait", 1.1}});
    dump = Dump();
    EXPECT_TRUE(LabelShows(dump, "ROUND : 3"));
    EXPECT_TRUE(LabelShows(dump, "POINT : 7"));
    EXPECT_EQ(dump["globals"]["g_GameRound"][1], 3);
    EXPECT_GT(dump["globals"]["g_iGameMoney"], 0) << "the coins are banked";
}

TEST_F(CanKnockDownPlayTest, RankingGameRunsToItsTimeOutAndRecordsItsPoints) {
    Launch("ranking");
    json dump = Dump();
    ASSERT_TRUE(dump.is_object()) << program->finish().err;
    ASSERT_EQ(dump["event"]["m_iGameMode"], 2);
    ASSERT_EQ(dump["event"]["m_iTime"], 60);
    int layoutsCleared = 0;
    int lastPoints = 0;
    for (int look = 0; look < 2000 && dump["event"]["m_bPlaying"] == true; ++look) {
        lastPoints = dump["event"]["m_iPoint"];
        const bool standing = StandingCan(dump).has_value();
        dump = ThrowOrWait(dump);
        ASSERT_TRUE(dump.is_object());
        if (!standing && StandingCan(dump)) ++layoutsCleared;
    }
    ASSERT_EQ(dump["event"]["m_bPlaying"], false) << "the clock ran out";
    EXPECT_GE(layoutsCleared, 3) << "new layouts keep coming";
    EXPECT_GT(lastPoints, 5);
    Send({{"wait", 1.2}});
    dump = Dump();
    EXPECT_TRUE(LabelShows(dump, "RANKING MODE"));
    EXPECT_TRUE(LabelShows(dump, "POINT : " + std::to_string(lastPoints)));
    EXPECT_EQ(dump["globals"]["g_GamePoint"][1], lastPoints);
    EXPECT_NE(std::find(platformCalls.begin(), platformCalls.end(),
                        "submitScore LB_EVENT2 " + std::to_string(lastPoints)),
              platformCalls.end())
        << "a new record goes to the leaderboard";
    EXPECT_EQ(dump["event"]["m_iEarnCoin"], 0) << "ranking cans pay no coins";
}

// The event opened from the command line at the sizes it is tried at: every picture, sound and
// font found, and a swipe of three tenths of the window from the cat throws at each of them.
class CanKnockDownSizeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CanKnockDownSizeTest, OpensStrictlyAndThrowsFromTheCat) {
    if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image"))
        GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
    const std::string size = GetParam();
    const float w = std::stof(size.substr(0, size.find('x')));
    const float h = std::stof(size.substr(size.find('x') + 1));
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tw-e2e-cans-" + size + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto shot = dir / "round.png";
    const json lines[] = {
        {{"press", "Messagebox/type4/yeson.png"}},
        {{"wait", 2.2}},
        {{"swipe", {{"from", {0.9f * w, h / 3}}, {"to", {0.6f * w, h / 3}}, {"seconds", 0.2}}}},
        {{"frames", 20}},
        {{"screenshot", shot.string()}},
        {{"dump", "state"}},
    };
    std::string script;
    for (const json& line : lines) script += line.dump() + "\n";
    const Finished run =
        e2e::run({"--headless", "--data-dir", (dir / "data").string(), "--asset-dir", TW_ASSET_DIR,
                  "--size", size, "--strict-assets", "--event", "2", "--start", "stage", "--seed",
                  "5", "--scenario", "-"},
                 script);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("missing asset"), std::string::npos) << run.err;
    ASSERT_FALSE(run.out.empty());
    const json dump = json::parse(run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1));
    EXPECT_EQ(dump["scene"], "GameBaseball");
    EXPECT_EQ(dump["event"]["m_iBall"], 5) << "round 1's six balls, one thrown";
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanKnockDownSizeTest,
                         ::testing::Values("1280x720", "1920x1080", "800x480", "1080x2340"),
                         [](const auto& screen) { return std::string(screen.param); });

}  // namespace
}  // namespace e2e
