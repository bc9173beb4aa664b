// Golf through the headless program: it opens cleanly at four screen sizes; a stage game played
// by the autoplay's golf bot, flicking from what the dump shows, clears rounds 1 and 2, is paid its
// clear bonuses, and ends in round 3 with the result panel; a ranking game runs out its minute and
// keeps its points as the record.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "PlatformBot.h"
#include "Program.h"
#include "eng/Settings.h"

namespace e2e {
namespace {

using nlohmann::json;

class GolfProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image"))
            GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        dir = std::filesystem::temp_directory_path() /
              ("tw-e2e-golf-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    }
    void TearDown() override {
        if (program) program->finish();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    void Launch(std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--headless",
                                         "--data-dir",
                                         (dir / "data").string(),
                                         "--asset-dir",
                                         TW_ASSET_DIR,
                                         "--size",
                                         "1280x720",
                                         "--event",
                                         "4",
                                         "--seed",
                                         "7",
                                         "--scenario",
                                         "-"};
        args.insert(args.end(), more.begin(), more.end());
        program.emplace(args);
    }
    // TW_GOLF_RECORD names a file that receives every line sent: the benchmark replays the
    // stage run's lines as recorded play.
    void Send(const json& line) {
        program->write(line.dump() + "\n");
        if (const char* record = std::getenv("TW_GOLF_RECORD")) {
            std::ofstream(record, std::ios::app) << line.dump() << "\n";
        }
    }
    json Dump() {
        Send({{"dump", "state"}});
        std::string line;
        if (!program->readLine(line)) return json();
        json dump = json::parse(line);
        NoteRoundClear(dump);
        return dump;
    }
    // The coins a stage round's end added, by the round cleared, from the dumps either side of
    // it (a dump comes every few frames, so at most a last hole's coins share that span).
    void NoteRoundClear(const json& dump) {
        if (!dump.is_object()) return;
        const json& now = dump["event"];
        if (last_.is_object() && now["m_iGameMode"] == 1 && now["m_iRound"] > last_["m_iRound"])
            clearCoins[last_["m_iRound"]] = int(now["m_iEarnCoin"]) - int(last_["m_iEarnCoin"]);
        last_ = now;
    }
    std::map<int, int> clearCoins;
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
    // Closes whatever box stands between the player and the course: the round box (its target
    // read) and the "NetWork error" of the item upload (no server here).
    json CloseBoxes(json dump) {
        for (int tries = 0; tries < 3; ++tries) {
            if (OpenBox(dump, 4)) {
                Send({{"press", "Messagebox/type4/yeson.png"}});
                Send({{"wait", 1.2}});
            } else if (OpenBox(dump, 3)) {
                Send({{"press", "Messagebox/type1/yeson.png"}});
            } else {
                break;
            }
            dump = Dump();
        }
        return dump;
    }

    // One look with the autoplay's golf bot at the tee: a flick, a step of the golfer, or a few
    // frames while it waits for the ball or watches where the last one went.
    void Look(json& dump) {
        const auto lines = bot.touches(dump);
        shots += PlatformBot::shoots(lines);
        for (const json& line : lines) Send(line);
        dump = Dump();
    }

    std::filesystem::path dir;
    std::optional<Program> program;
    PlatformBot bot{4};
    int shots = 0;

  private:
    json last_;
};

TEST_F(GolfProgramTest, OpensStrictlyAtFourScreenSizes) {
    for (const char* size : {"1280x720", "1920x1080", "800x480", "2340x1080"}) {
        const auto shot = dir / (std::string(size) + ".png");
        const Finished run =
            e2e::run({"--headless", "--data-dir", (dir / "data").string(), "--asset-dir",
                      TW_ASSET_DIR, "--size", size, "--event", "4", "--start", "stage",
                      "--strict-assets", "--frames", "90", "--screenshot", shot.string()});
        EXPECT_EQ(run.exitCode, 0) << size << "\n" << run.err;
        EXPECT_EQ(run.err.find("missing asset"), std::string::npos) << size << "\n" << run.err;
        EXPECT_TRUE(std::filesystem::exists(shot)) << size;
    }
}

TEST_F(GolfProgramTest, AimedFlicksClearTwoRoundsAndTheGameEndsWithTheResultPanel) {
    Launch({"--start", "stage"});
    json dump = Dump();
    ASSERT_TRUE(dump.is_object()) << program->finish().err;
    ASSERT_TRUE(OpenBox(dump, 4)) << "round 1 is announced";
    EXPECT_EQ(OpenBox(dump, 4).value()["text"], "Score more than 5");
    dump = CloseBoxes(dump);
    ASSERT_EQ(dump["event"]["m_bPlaying"], true);

    for (int look = 0;
         look < 12000 && dump["event"]["m_iRound"] < 3 && dump["event"]["m_iGameMode"] == 1;
         ++look) {
        if (!dump["event"]["m_bPlaying"].get<bool>()) {
            dump = CloseBoxes(dump);
            if (!dump["event"]["m_bPlaying"].get<bool>()) break;
        }
        Look(dump);
        ASSERT_TRUE(dump.is_object());
        // Out of balls short of the target: the continue is offered, and the run fails below.
        if (OpenBox(dump, 10)) break;
    }
    ASSERT_FALSE(OpenBox(dump, 10)) << "lost in round " << dump["event"]["m_iRound"];
    ASSERT_EQ(dump["event"]["m_iRound"], 3) << "after " << shots << " shots";
    EXPECT_EQ(dump["event"]["m_iPoint"], 0) << "round 3's points start from nothing";
    // Each round's end pays its clear bonus, 5 x round, beside at most one last hole's 1 or 3.
    for (const int cleared : {1, 2}) {
        SCOPED_TRACE("round " + std::to_string(cleared));
        ASSERT_EQ(clearCoins.count(cleared), 1u);
        const int beyond = clearCoins[cleared] - 5 * cleared;
        EXPECT_TRUE(beyond == 0 || beyond == 1 || beyond == 3) << clearCoins[cleared];
    }
    EXPECT_TRUE(OpenBox(dump, 4)) << "round 3 is announced";
    const int coins = dump["event"]["m_iEarnCoin"];

    // Round 3 is left to run out: the target is missed and the game ends.
    dump = CloseBoxes(dump);
    Send({{"wait", 52}});
    dump = Dump();
    ASSERT_TRUE(OpenBox(dump, 10)) << "the continue is offered";
    EXPECT_EQ(dump["globals"]["g_iGameMoney"], coins) << "the game's coins are banked";
    Send({{"press", "Item/noon.png"}});
    Send({{"wait", 6}});
    dump = Dump();
    EXPECT_TRUE(LabelShows(dump, "ROUND : 3"));
    EXPECT_TRUE(LabelShows(dump, "POINT : 0"));
    EXPECT_TRUE(LabelShows(dump, "COINS : " + std::to_string(coins)));
    EXPECT_EQ(dump["globals"]["g_GameRound"][3], 3);
}

TEST_F(GolfProgramTest, ARankingGameRunsOutItsMinuteAndKeepsItsPoints) {
    {
        // Six rounds reached in stage mode open ranking mode.
        eng::Settings settings;
        ASSERT_TRUE(settings.open((dir / "data" / "settings.db").string()));
        settings.setInt("GameRound4", 6);
        settings.close();
    }
    Launch();
    json dump = Dump();
    ASSERT_TRUE(dump.is_object()) << program->finish().err;
    Send({{"press", "Button/rankingmode.png"}});
    Send({{"wait", 0.3}});
    dump = CloseBoxes(Dump());
    ASSERT_EQ(dump["event"]["m_iGameMode"], 2);
    ASSERT_EQ(dump["event"]["m_bPlaying"], true);
    EXPECT_EQ(dump["event"]["m_iTime"], 60);

    for (int look = 0; look < 6000 && dump["event"]["m_bPlaying"] == true; ++look) {
        Look(dump);
        ASSERT_TRUE(dump.is_object());
    }
    Send({{"wait", 62}});
    dump = Dump();
    EXPECT_EQ(dump["event"]["m_bPlaying"], false);
    const int points = dump["event"]["m_iPoint"];
    EXPECT_GT(points, 0) << "a minute of aimed flicks holes a ball (" << shots << " shots)";
    EXPECT_EQ(dump["globals"]["g_GamePoint"][3], points);
    EXPECT_FALSE(OpenBox(dump, 10)) << "no continue in ranking mode";
    Send({{"wait", 1.5}});
    dump = Dump();
    EXPECT_TRUE(LabelShows(dump, "RANKING MODE"));
    EXPECT_TRUE(LabelShows(dump, "POINT : " + std::to_string(points)));
}

}  // namespace
}  // namespace e2e
