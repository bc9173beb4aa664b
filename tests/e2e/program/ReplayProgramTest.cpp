// Replay files through the built program: a bot's stage game recorded with --record plays back
// with --replay to the same dump hash at every frame, twice, from the recorded saved state and
// without the recording's data folder; damaged, truncated, foreign and mismatched files are
// refused with a message naming the first difference.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Program.h"
#include "ReplayText.h"
#include "eng/Settings.h"

namespace e2e {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct Play {
    const char* name;
    const char* event;
    const char* mode;
    const char* seed;
    const char* script;  ///< in bench/plays/, recorded from the event's end-to-end bot
};

constexpr Play kPlays[] = {
    {"GoalKickStage", "1", "stage", "7", "goal_kick-stage.jsonl"},
    {"HeadingStage", "6", "stage", "7", "heading-stage.jsonl"},
    {"BasketballRanking", "3", "ranking", "7", "basketball-ranking.jsonl"},
};

class ReplayProgramTest : public ::testing::TestWithParam<Play> {
  protected:
    void SetUp() override {
        if (!fs::exists(fs::path(TW_ASSET_DIR) / "Image"))
            GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        dir = fs::temp_directory_path() /
              ("tw-e2e-replay-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        // Coins and an item from earlier games: the replay must start from them too.
        eng::Settings settings;
        ASSERT_TRUE(settings.open((dir / "data" / "settings.db").string()));
        settings.setInt("GameMoney", 1000);
        settings.setInt("Item02", 3);
        settings.close();
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    Finished Record() {
        const Play& play = GetParam();
        return run({"--headless", "--data-dir", (dir / "data").string(), "--asset-dir",
                    TW_ASSET_DIR, "--event", play.event, "--start", play.mode, "--seed", play.seed,
                    "--scenario", std::string(TW_PLAYS_DIR) + "/" + play.script, "--record",
                    replayFile().string()});
    }
    Finished Replay(const fs::path& file) {
        return run({"--headless", "--asset-dir", TW_ASSET_DIR, "--replay", file.string(),
                    "--frame-hashes"});
    }
    fs::path replayFile() const { return dir / "game.replay"; }

    fs::path dir;
};

struct Played {
    std::vector<std::string> frameHashes;
    json finalState;
    json summary;
};

Played Parse(const std::string& out) {
    Played played;
    const auto lines = Lines(out);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const json line = json::parse(lines[i]);
        if (line.contains("hash") && line.contains("frame") && line.size() == 2) {
            EXPECT_EQ(line["frame"], played.frameHashes.size() + 1);
            played.frameHashes.push_back(line["hash"]);
        } else if (line.contains("replay")) {
            played.summary = line["replay"];
        } else {
            played.finalState = line;
        }
    }
    return played;
}

TEST_P(ReplayProgramTest, RecordedBotGameReplaysToTheSameHashAtEveryFrameTwice) {
    const Finished recorded = Record();
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string file = ReadFile(replayFile());
    const json header = json::parse(Lines(file).front());
    const json end = json::parse(Lines(file).back())["end"];
    EXPECT_EQ(header["saved"]["GameMoney"], 1000);
    EXPECT_EQ(header["saved"]["Item02"], 3);
    // A whole stage game must stay small enough to attach to a bug report.
    EXPECT_LT(file.size(), 64u * 1024) << GetParam().name;
    std::printf("%s: %zu bytes, %s frames\n", GetParam().name, file.size(),
                end["frames"].dump().c_str());

    const fs::path data = dir / "data" / "settings.db";
    eng::Settings before;
    ASSERT_TRUE(before.open(data.string()));
    const int coinsAfterGame = before.getInt("GameMoney");
    before.close();

    const Finished first = Replay(replayFile());
    const Finished second = Replay(replayFile());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const Played a = Parse(first.out), b = Parse(second.out);
    ASSERT_EQ(a.frameHashes.size(), end["frames"].get<std::size_t>());
    EXPECT_EQ(a.frameHashes, b.frameHashes);
    EXPECT_EQ(a.summary["hash"], end["hash"]);
    EXPECT_EQ(a.summary["matches"], true);
    EXPECT_EQ(a.summary, b.summary);
    // The game played from the recorded coins, not from an empty store.
    EXPECT_EQ(a.finalState["globals"]["g_iGameMoney"], coinsAfterGame);
    EXPECT_EQ(a.finalState["globals"]["g_Itemcount"], b.finalState["globals"]["g_Itemcount"]);

    // Playing it back left the recording's own data folder alone.
    eng::Settings after;
    ASSERT_TRUE(after.open(data.string()));
    EXPECT_EQ(after.getInt("GameMoney"), coinsAfterGame);
    after.close();
}

// Under AddressSanitizer one recorded game takes the replay through all its code; the other games
// would only repeat it at several times the cost (they run in the normal build).
#ifdef __SANITIZE_ADDRESS__
constexpr std::size_t kPlaysRun = 1;
#else
constexpr std::size_t kPlaysRun = std::size(kPlays);
#endif

INSTANTIATE_TEST_SUITE_P(Plays, ReplayProgramTest, ::testing::ValuesIn(kPlays, kPlays + kPlaysRun),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- refusals, on one recorded game ----

class ReplayRefusalTest : public ReplayProgramTest {};

struct Refusal {
    const char* name;
    std::string (*change)(const std::string& file);
    const char* message;  ///< part of what stderr must say
};

const Refusal kRefusals[] = {
    {"Empty", [](const std::string&) { return std::string(); }, "the file is empty"},
    {"ScenarioScript", [](const std::string&) { return std::string("{\"frames\": 5}\n"); },
     "not a Tumblewick replay"},
    {"Picture", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n\0\0", 10); },
     "not a Tumblewick replay"},
    {"NoEndLine", [](const std::string& f) { return f.substr(0, f.rfind('\n', f.size() - 2) + 1); },
     "truncated: it has no end line"},
    {"CutMidLine", [](const std::string& f) { return f.substr(0, f.size() / 2); },
     "truncated: its last line is cut off"},
    {"FlippedDigit",
     [](const std::string& f) {
         std::string changed = f;
         const auto at = changed.find("\"d\",0,") + 6;
         changed[at] = changed[at] == '1' ? '2' : '1';
         return changed;
     },
     "damaged: its checksum is"},
    {"OtherFormatVersion",
     [](const std::string& f) {
         auto lines = Lines(f);
         json header = json::parse(lines[0]);
         header["version"] = 3;
         lines[0] = header.dump();
         return Reseal(lines);
     },
     "replay format version 3, this program reads version 1 to 2"},
    {"OtherProgram",
     [](const std::string& f) {
         auto lines = Lines(f);
         json header = json::parse(lines[0]);
         header["program"] = "tumblewick 0.0";
         lines[0] = header.dump();
         return Reseal(lines);
     },
     "was recorded by \"tumblewick 0.0\""},
    {"OtherContent",
     [](const std::string& f) {
         auto lines = Lines(f);
         for (auto& line : lines) {
             if (line.find("\"h\"") == std::string::npos) continue;
             json check = json::parse(line);
             check[2] = "0000000000000000";
             line = check.dump();
             break;
         }
         return Reseal(lines);
     },
     "the game differs from its recording: dump hash"},
};

TEST_P(ReplayRefusalTest, DamagedTruncatedForeignAndMismatchedFilesAreRefusedByName) {
    ASSERT_EQ(Record().exitCode, 0);
    const std::string good = ReadFile(replayFile());
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.name);
        const fs::path bad = dir / (std::string(refusal.name) + ".replay");
        WriteFile(bad, refusal.change(good));
        const Finished played = Replay(bad);
        EXPECT_NE(played.exitCode, 0);
        EXPECT_NE(played.err.find(refusal.message), std::string::npos) << played.err;
        // A refused file plays nothing: no frame, no state.
        if (std::string(refusal.name) != "OtherContent") {
            EXPECT_EQ(played.out, "");
        }
    }
    // The content check names the first checkpoint, 60 frames in.
    WriteFile(dir / "x.replay", kRefusals[std::size(kRefusals) - 1].change(good));
    EXPECT_NE(Replay(dir / "x.replay").err.find("frame 60: "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(GoalKick, ReplayRefusalTest, ::testing::Values(kPlays[0]),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace e2e
