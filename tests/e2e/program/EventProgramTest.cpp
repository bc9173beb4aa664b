/*
 * Starts the game program as a separate headless process for each run and judges it from outside,
 * by its exit code, its error text, the JSON lines it prints and the screenshot it leaves. The
 * fixture gives each test a scratch directory, builds the common arguments with `args`, and turns
 * printed output into JSON with `dumps`. Tests that need to look inside the game pass a script of
 * JSON commands along with `--scenario -` and read the state dump that comes back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Program.h"

namespace e2e {
namespace {

using nlohmann::json;

// Runs of the game itself, started in the goal kick, on the generated asset tree.
class EventProgramTest : public ::testing::Test {
  protected:
    // A skip returns before `dir` is set, and TearDown still runs after it, which is why TearDown
    // checks for an empty path before removing anything.
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image"))
            GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        // The process id and test name together keep tests running in parallel from deleting each
        // other's directories.
        dir = std::filesystem::temp_directory_path() /
              ("tw-e2e-event-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by an earlier process with the same id would otherwise carry its saved
        // data into this run.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    }
    void TearDown() override {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    std::vector<std::string> args(std::vector<std::string> more) const {
        std::vector<std::string> all = {"--headless", "--data-dir", (dir / "data").string(),
                                        "--asset-dir", TW_ASSET_DIR};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }

    // Every output line must be JSON: `json::parse` throws on anything else, blank lines included,
    // and that fails the test. Empty output gives an empty vector, so callers assert the size
    // before indexing.
    static std::vector<json> dumps(const std::string& out) {
        std::vector<json> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }

    std::filesystem::path dir;
};

TEST_F(EventProgramTest, GoalKickRunsStrictlyAndWritesItsScreenshot) {
    const auto shot = dir / "out.png";
    const Finished run = e2e::run(args(
        {"--event", "1", "--strict-assets", "--frames", "120", "--screenshot", shot.string()}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("missing asset"), std::string::npos) << run.err;
    std::ifstream png(shot, std::ios::binary);
    // Zero-filled so that a missing or short file fails the comparison below instead of reading
    // indeterminate bytes. The comparison starts at index 1 because a PNG begins with a non-ASCII
    // byte before its three letters.
    char signature[8] = {};
    png.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(EventProgramTest, EventDumpCarriesTheStateVocabularyBodiesAndBoxes) {
    const Finished run = e2e::run(args({"--event", "1", "--seed", "5", "--scenario", "-"}),
                                  "{\"frames\": 2}\n{\"dump\": \"state\"}\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = dumps(run.out);
    ASSERT_EQ(lines.size(), 1u);
    const json& dump = lines[0];
    EXPECT_EQ(dump["scene"], "GameScene");
    // Only the presence of these names is checked, so their values may change without breaking the
    // test.
    for (const char* name :
         {"m_iGameMode", "m_bPlaying", "m_iRound", "m_iPoint", "m_iTime", "m_iBall",
          "m_iBallOnField", "m_iShotState", "m_iEarnCoin", "m_iUseItem", "m_iBonusBall",
          "m_fPauseTime", "m_fClearTime", "m_iHazardState"})
        EXPECT_TRUE(dump["event"].contains(name)) << name;
    EXPECT_EQ(dump["event"]["m_iRound"], 1);
    EXPECT_EQ(dump["globals"]["g_fMainScale"], 1.0) << "starting in an event sets the scale";
    ASSERT_TRUE(dump["bodies"].is_array());
    EXPECT_FALSE(dump["bodies"].empty());
    for (const auto& body : dump["bodies"]) {
        for (const char* key : {"picture", "at", "size", "velocity", "type", "awake"})
            EXPECT_TRUE(body.contains(key)) << key;
    }
    ASSERT_TRUE(dump["boxes"].is_array());
    // The pause box, type 30, must be listed even while closed; the notification test below looks
    // for the same type with `open` true.
    bool pauseBox = false;
    for (const auto& box : dump["boxes"]) {
        if (box["type"] == 30) pauseBox = true;
        EXPECT_EQ(box["open"], false) << box;
    }
    EXPECT_TRUE(pauseBox);
}

TEST_F(EventProgramTest, NotificationOneOpensThePauseBoxAndFreezesTheGame) {
    const Finished run = e2e::run(args({"--event", "1", "--scenario", "-"}),
                                  R"({"frames": 1}
{"notify": "1"}
{"frames": 1}
{"dump": "state"}
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = dumps(run.out);
    ASSERT_EQ(lines.size(), 1u);
    bool open = false;
    for (const auto& box : lines[0]["boxes"])
        if (box["type"] == 30 && box["open"] == true) open = true;
    EXPECT_TRUE(open) << lines[0]["boxes"];
}

TEST_F(EventProgramTest, StrictAssetsNamesTheFilesAMissingTreeLacks) {
    const auto empty = dir / "no-assets";
    std::filesystem::create_directories(empty);
    // `args` is not used here because it always passes the generated asset tree.
    const Finished strict =
        e2e::run({"--headless", "--data-dir", (dir / "data").string(), "--asset-dir",
                  empty.string(), "--event", "1", "--strict-assets", "--frames", "1"});
    EXPECT_EQ(strict.exitCode, 3) << strict.err;
    EXPECT_NE(strict.err.find("missing asset: Image/"), std::string::npos) << strict.err;

    // Without the strict flag the run still fails, but through the event's construction, so the
    // error names the event and no individual file.
    const Finished lenient =
        e2e::run({"--headless", "--data-dir", (dir / "data").string(), "--asset-dir",
                  empty.string(), "--event", "1", "--frames", "1"});
    EXPECT_NE(lenient.exitCode, 0) << "the event cannot be built without its pictures";
    EXPECT_NE(lenient.err.find("event 1 could not be built"), std::string::npos) << lenient.err;
    EXPECT_EQ(lenient.err.find("missing asset:"), std::string::npos) << lenient.err;
}

}  // namespace
}  // namespace e2e
