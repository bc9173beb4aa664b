// Replays of the bots' games and of the window through the built program: every event's bot game
// recorded headless plays back to the same hash at every frame twice headless and once through
// the window's own loop; a game recorded in the window, with its own uneven frame times, plays
// back the same headless and in the window; the script lines that reach the game outside its
// input (a notification, a trip to the background, a country change) are recorded and replayed;
// playback reads no configuration file.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Program.h"
#include "ReplayText.h"

namespace e2e {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// What a playback printed: its frame-hash lines in order, and its summary.
struct Played {
    std::vector<std::string> hashes;
    json summary;
};

Played Parse(const Finished& finished) {
    Played played;
    for (const std::string& text : Lines(finished.out)) {
        const json line = json::parse(text, nullptr, false);
        if (line.is_discarded()) continue;  // the window's own chatter, if any
        if (line.size() == 2 && line.contains("frame") && line.contains("hash")) {
            EXPECT_EQ(line["frame"], played.hashes.size() + 1);
            played.hashes.push_back(line["hash"]);
        } else if (line.contains("replay")) {
            played.summary = line["replay"];
        }
    }
    return played;
}

class ReplayPlayersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(fs::path(TW_ASSET_DIR) / "Image"))
            GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        // Parameterised names hold a slash.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '-';
        dir = fs::temp_directory_path() /
              ("tw-e2e-replay-players-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir / "config" / "tumblewick");
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    fs::path file() const { return dir / "game.replay"; }
    static Finished PlayHeadless(const fs::path& replay) {
        return run({"--headless", "--asset-dir", TW_ASSET_DIR, "--replay", replay.string(),
                    "--frame-hashes"});
    }
    // The window's loop, on SDL's dummy video driver: nobody watches, so it plays straight to
    // the end.
    static Finished PlayInWindow(const fs::path& replay) {
        return run({"--asset-dir", TW_ASSET_DIR, "--replay", replay.string(), "--frame-hashes"});
    }
    json Header() const { return json::parse(Lines(ReadFile(file())).front()); }
    json End() const { return json::parse(Lines(ReadFile(file())).back())["end"]; }

    // Two headless playbacks and one in the window: the same hash at every frame, all frames,
    // and the recorded run's hash.
    void ExpectEveryPlaybackTheSame() {
        const json end = End();
        const Finished a = PlayHeadless(file()), b = PlayHeadless(file());
        const Finished window = PlayInWindow(file());
        ASSERT_EQ(a.exitCode, 0) << a.err;
        ASSERT_EQ(b.exitCode, 0) << b.err;
        ASSERT_EQ(window.exitCode, 0) << window.err;
        const Played first = Parse(a), second = Parse(b), watched = Parse(window);
        ASSERT_EQ(first.hashes.size(), end["frames"].get<std::size_t>());
        EXPECT_EQ(first.summary["hash"], end["hash"]);
        EXPECT_EQ(first.summary["matches"], true);
        EXPECT_EQ(first.hashes, second.hashes);
        EXPECT_EQ(first.hashes, watched.hashes) << "the window's loop plays the same frames";
        EXPECT_EQ(watched.summary, first.summary);
    }

    fs::path dir;
};

// ---- every event's bot ----

class ReplayBotGameTest : public ReplayPlayersTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReplayBotGameTest, RecordedBotGameReplaysTheSameHeadlessTwiceAndInTheWindow) {
    const std::string event = std::to_string(GetParam());
    // Round 1 played out, to the start of round 2: a short game, each event's own play.
    const Finished recorded =
        run({"--headless", "--asset-dir", TW_ASSET_DIR, "--event", event, "--autoplay", "--seed",
             "5", "--until-round", "2", "--record", file().string()});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const json report = json::parse(Lines(recorded.out).front());
    EXPECT_EQ(report["reason"], "round reached") << recorded.out;
    const json header = Header();
    EXPECT_EQ(header["event"], GetParam());
    // The bot's stage game begins at the pre-game menu, where it shops and presses start: the
    // recording starts with no game begun.
    EXPECT_EQ(header["mode"], 0);
    EXPECT_EQ(header["seed"], 5) << "the bot's game is the seed given";
    EXPECT_FALSE(header.contains("ticks")) << "a fixed frame time";
    ExpectEveryPlaybackTheSame();
}

// Under AddressSanitizer one event takes the code through; the others repeat it at more cost.
#ifdef __SANITIZE_ADDRESS__
const auto kEvents = ::testing::Values(3);
#else
const auto kEvents = ::testing::Range(1, 7);
#endif

INSTANTIATE_TEST_SUITE_P(Events, ReplayBotGameTest, kEvents,
                         [](const auto& param) { return "Event" + std::to_string(param.param); });

TEST_F(ReplayPlayersTest, ARecordingKeepsOneBotGame) {
    const Finished refused = run({"--headless", "--asset-dir", TW_ASSET_DIR, "--event", "2",
                                  "--autoplay", "--games", "2", "--record", file().string()});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("--record keeps one game"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(file()));
}

// ---- the window's own recording ----

TEST_F(ReplayPlayersTest, AGameRecordedInTheWindowPlaysBackTheSameHeadlessAndInTheWindow) {
    // The basketball bot plays in the window for 150 frames of whatever length the loop gives.
    const Finished recorded =
        run({"--asset-dir", TW_ASSET_DIR, "--data-dir", (dir / "data").string(), "--event", "3",
             "--autoplay", "--record", file().string(), "--frames", "150"});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const json header = Header();
    EXPECT_EQ(header["host"], "window");
    EXPECT_EQ(header["ticks"], 10000);
    EXPECT_EQ(End()["frames"], 150);
    // Each frame's own time is kept: the window's frames are not of one length.
    std::set<long> lengths;
    for (const std::string& text : Lines(ReadFile(file()))) {
        const json line = json::parse(text);
        if (line.is_array() && line[1] == "f")
            for (std::size_t i = 2; i < line.size(); ++i) lengths.insert(line[i].get<long>());
    }
    EXPECT_GT(lengths.size(), 1u);
    bool touched = false;
    for (const std::string& text : Lines(ReadFile(file())))
        touched = touched || text.find(",\"d\",") != std::string::npos;
    EXPECT_TRUE(touched) << "the bot's touches are in the recording";
    ExpectEveryPlaybackTheSame();
}

TEST_F(ReplayPlayersTest, AGameSavedFromALongerSessionIsShownFromWhereItBegan) {
    ASSERT_EQ(run({"--headless", "--asset-dir", TW_ASSET_DIR, "--event", "2", "--autoplay",
                   "--seed", "5", "--until-round", "2", "--record", file().string()})
                  .exitCode,
              0);
    const Played whole = Parse(PlayHeadless(file()));
    // As F10 saves a game begun mid-session: the window runs the frames before it unseen.
    auto lines = Lines(ReadFile(file()));
    json header = json::parse(lines[0]);
    header["from"] = whole.hashes.size() / 2;
    lines[0] = header.dump();
    WriteFile(file(), Reseal(lines));
    const Finished window = PlayInWindow(file());
    ASSERT_EQ(window.exitCode, 0) << window.err;
    EXPECT_EQ(Parse(window).hashes, whole.hashes) << "every frame, those skipped included";
    EXPECT_EQ(Parse(window).summary["matches"], true);
}

// ---- what reaches the game outside its input ----

TEST_F(ReplayPlayersTest, NotificationsTripsAwayAndCountryChangesReplay) {
    // A configuration the recording reads and complains about; the playback must not read it.
    std::ofstream(dir / "config" / "tumblewick" / "config.json") << "{ not json";
    const fs::path script = dir / "script.jsonl";
    std::ofstream(script) << R"({"frames": 10}
{"country": "ko"}
{"frames": 10}
{"notify": "1"}
{"frames": 70}
{"background": true}
{"frames": 10}
{"foreground": true}
{"frames": 70}
{"dump": "state"}
)";
    const Finished recorded =
        run({"--headless", "--asset-dir", TW_ASSET_DIR, "--data-dir", (dir / "data").string(),
             "--event", "1", "--start", "stage", "--seed", "4", "--scenario", script.string(),
             "--record", file().string()});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    EXPECT_NE(recorded.err.find("configuration:"), std::string::npos) << recorded.err;
    const json state = json::parse(Lines(recorded.out).back());
    // What they did to the game, which the playback must do again.
    EXPECT_EQ(state["globals"]["g_NationCode"], 1) << "Korean, from the country line";
    bool pauseBoxOpen = false;
    for (const json& box : state["boxes"]) pauseBoxOpen = pauseBoxOpen || box["open"] == true;
    EXPECT_TRUE(pauseBoxOpen) << "the notification opened the pause box";

    const std::string text = ReadFile(file());
    for (const char* entry :
         {"[11,\"cc\",\"ko\"]", "[21,\"n\",\"notification\",\"1\"]", "[91,\"bg\"]", "[101,\"fg\"]"})
        EXPECT_NE(text.find(entry), std::string::npos) << entry << " in\n" << text;

    const Finished played = PlayHeadless(file());
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(Parse(played).summary["matches"], true);
    EXPECT_EQ(played.err.find("configuration:"), std::string::npos)
        << "the playback read the player's configuration file: " << played.err;
    ExpectEveryPlaybackTheSame();
}

}  // namespace
}  // namespace e2e
