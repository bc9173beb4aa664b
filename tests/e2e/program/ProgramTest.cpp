/*
 * Drives the headless program from outside, feeding it one JSON command per line and checking its
 * exit code, error text, dumps and files. Most tests send a whole script at once and parse the
 * output afterwards; those that need an answer before choosing or sending the next line keep a
 * `Program` open instead. Dumps carry a frame counter, and many checks rest on it: each command
 * has a known cost in frames, so the total shows what really ran. Every test works in a data
 * folder of its own, which keeps saved state from leaking between them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Program.h"

namespace e2e {
namespace {

using nlohmann::json;

// Every line must be JSON: `parse` throws on anything else, which fails the calling test. Empty
// output gives an empty list.
std::vector<json> jsonLines(const std::string& text) {
    std::vector<json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

const std::vector<std::string> kHeadless = {"--headless", "--scenario", "-"};

// `args` is taken by value, so the shared `kHeadless` list is not changed.
std::vector<std::string> with(std::vector<std::string> args, std::vector<std::string> more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep tests apart, also when several processes run them
        // at the same time.
        dataDir = std::filesystem::temp_directory_path() /
                  ("tw-e2e-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        // The program reads its configuration file from here: keep the user's own out of it.
        ::setenv("XDG_CONFIG_HOME", (dataDir / "config").c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    // The extra flags follow the common ones. Runs that need no script from standard input build
    // their own list, because `kHeadless` includes `--scenario -`.
    std::vector<std::string> headless(std::vector<std::string> more = {}) const {
        return with(with(kHeadless, {"--data-dir", dataDir.string()}), std::move(more));
    }

    std::filesystem::path dataDir;
};

TEST_F(ProgramTest, EngineLineKindsRunAndDumpsComeOutAsJsonLines) {
    // The script covers the line kinds in one run and has an empty line near its end, which has to
    // be accepted as well.
    const Finished run = e2e::run(headless({"--size", "1024x768"}), R"({"dump": "state"}
{"wait": 0.5}
{"frames": 3}
{"tap": [500, 300]}
{"down": [10, 10], "id": 1}
{"move": [20, 10], "id": 1}
{"up": [20, 10], "id": 1}
{"swipe": {"from": [900, 100], "to": [100, 100], "seconds": 0.1}}
{"background": true}
{"foreground": true}

{"dump": "state"}
{"key": "back"}
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = jsonLines(run.out);
    ASSERT_EQ(dumps.size(), 2u) << run.out;
    // A dump costs no frame: the first one is answered before the game has advanced.
    EXPECT_EQ(dumps[0]["frame"], 0);
    // 30 + 3 + 2 (tap) + 3 (raw touches) + 1 + 6 + 1 (swipe)
    EXPECT_EQ(dumps[1]["frame"], 46);
    // Without `--dt` a frame is a sixtieth of a second, so 0.5 seconds took 30 frames and the 46
    // frames add up to about 0.767 seconds.
    EXPECT_NEAR(dumps[1]["time"].get<double>(), 46 / 60.0, 1e-4);
    EXPECT_TRUE(dumps[1]["scene"].is_string());
    for (const char* key : {"menus", "labels", "log", "http"})
        EXPECT_TRUE(dumps[1][key].is_array()) << key;
}

TEST_F(ProgramTest, GameCallbackLinesAndScreenshotsAreAccepted) {
    const auto shot = dataDir / "shot.png";
    // The raw string is closed and reopened around the screenshot path, which is known only at run
    // time.
    const Finished run = e2e::run(headless(), R"({"country": "ko"}
{"notify": "2"}
{"purchase": {"data": "error", "signature": ""}}
{"frames": 2}
{"screenshot": ")" + shot.string() + R"("}
{"dump": "state"}
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = jsonLines(run.out);
    ASSERT_EQ(dumps.size(), 1u);
    // The `country` line sets this value, and the dump comes last in the script, so the earlier
    // lines have already taken effect.
    EXPECT_EQ(dumps[0]["globals"]["g_NationCode"], 1) << "\"ko\" selects Korean";
    EXPECT_TRUE(dumps[0]["platform"].is_array());
    EXPECT_TRUE(dumps[0]["audio"].is_array());
    EXPECT_TRUE(std::filesystem::is_regular_file(shot));
}

// Width and height from a PNG's header chunk.
std::pair<unsigned, unsigned> pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // A missing or short file, or one without the PNG letters, gives 0 by 0, which matches no
    // requested size.
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
    // PNG numbers are stored with the highest byte first: the bytes 0, 0, 2, 128 give 2 * 256 +
    // 128 = 640.
    auto be = [&](int at) {
        return unsigned(header[at]) << 24 | unsigned(header[at + 1]) << 16 |
               unsigned(header[at + 2]) << 8 | unsigned(header[at + 3]);
    };
    // The 8-byte signature, the chunk length and the chunk type fill the first 16 bytes, so width
    // starts at 16 and height at 20.
    return {be(16), be(20)};
}

TEST_F(ProgramTest, WithoutAScriptItRunsTheFramesAndWritesTheScreenshot) {
    const auto shot = dataDir / "frame.png";
    // There is no `--scenario` here, so `--frames` alone decides how long the run lasts.
    const Finished run = e2e::run({"--headless", "--data-dir", dataDir.string(), "--size",
                                   "640x360", "--frames", "5", "--screenshot", shot.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(pngSize(shot), (std::pair<unsigned, unsigned>{640, 360}));
}

TEST_F(ProgramTest, CountryGivenOnTheCommandLineArrivesBeforeTheFirstDump) {
    // The match is case-sensitive: "KO" gets 2 just as "us" does, and only the lower-case "ko"
    // gets 1.
    const std::pair<const char*, int> cases[] = {{"ko", 1}, {"KO", 2}, {"us", 2}};
    for (const auto& [country, nation] : cases) {
        const Finished run = e2e::run(headless({"--country", country}), "{\"dump\": \"state\"}\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // `at(0)` throws when no dump came out, where plain indexing of an empty vector would be
        // undefined.
        EXPECT_EQ(jsonLines(run.out).at(0)["globals"]["g_NationCode"], nation) << country;
    }
}

TEST_F(ProgramTest, PressTapsAnItemTheDumpOffers) {
    // The start scene has no buttons; the goal kick's menu has several.
    Program program(headless({"--event", "1"}));
    // The dump has to be read before the next line can be written, since the picture to press is
    // taken from it.
    program.write("{\"dump\": \"state\"}\n");
    std::string line;
    ASSERT_TRUE(program.readLine(line));
    const json menus = json::parse(line)["menus"];
    ASSERT_FALSE(menus.empty()) << "the goal kick offers its menu";
    program.write(json{{"press", menus[0]["picture"]}}.dump() + "\n{\"dump\": \"state\"}\n");
    ASSERT_TRUE(program.readLine(line));
    // Nothing before the press advanced the game, so both frames counted here belong to it.
    EXPECT_EQ(json::parse(line)["frame"], 2) << "a press is a tap: two frames";
    const Finished finished = program.finish();
    EXPECT_EQ(finished.exitCode, 0) << finished.err;
}

TEST_F(ProgramTest, MalformedOrUnknownLineStopsWithItsNumber) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"{\"frames\": 1}\n{\"frames\": 1\n{\"dump\": \"state\"}\n", "scenario line 2: not valid"},
        {"{\"frames\": 1}\n\n{\"fly\": 1}\n{\"dump\": \"state\"}\n", "scenario line 3: unknown"},
        {"{\"press\": \"Button/no-such-button.png\"}\n{\"dump\": \"state\"}\n",
         "scenario line 1: no visible, enabled menu item"},
        {"{\"frames\": 1}\n{\"type\": {\"tag\": 999, \"text\": \"x\"}}\n{\"dump\": \"state\"}\n",
         "scenario line 2: no edit box with tag 999"},
    };
    for (const auto& c : cases) {
        const Finished run = e2e::run(headless(), c.script);
        // The code must be exactly 1; a child killed by a signal would give -1 and one that could
        // not be started 127.
        EXPECT_EQ(run.exitCode, 1) << c.script;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "nothing after the bad line runs";
    }
}

TEST_F(ProgramTest, ScriptFromAFileRunsLikeStandardInput) {
    const auto script = dataDir / "script.jsonl";
    // The temporary stream is destroyed at the end of this statement, so the script is fully on
    // disk before the program opens it.
    std::ofstream(script) << "{\"frames\": 4}\n{\"dump\": \"state\"}\n";
    const Finished run =
        e2e::run({"--headless", "--data-dir", dataDir.string(), "--scenario", script.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(jsonLines(run.out).size(), 1u);
    EXPECT_EQ(jsonLines(run.out)[0]["frame"], 4);

    const Finished missing = e2e::run(
        {"--headless", "--data-dir", dataDir.string(), "--scenario", (dataDir / "none").string()});
    EXPECT_NE(missing.exitCode, 0);
    // The error has to name the file that could not be found, here `none` in the data folder.
    EXPECT_NE(missing.err.find("none"), std::string::npos) << missing.err;
}

TEST_F(ProgramTest, InteractiveModeAnswersEachDumpBeforeTheNextLineIsSent) {
    Program program(headless());
    std::string line;
    for (int step = 1; step <= 3; ++step) {
        // The next line is written only once the previous dump has been read: a runner that
        // buffered its output or read ahead would leave this waiting.
        program.write("{\"frames\": " + std::to_string(step) + "}\n{\"dump\": \"state\"}\n");
        ASSERT_TRUE(program.readLine(line)) << "no dump after step " << step;
        // The steps add 1, 2 and 3 frames to a running count, so the dumps show 1, 3 and 6.
        EXPECT_EQ(json::parse(line)["frame"], step * (step + 1) / 2);
    }
    const Finished finished = program.finish();
    EXPECT_EQ(finished.exitCode, 0) << finished.err;
    // All three dumps were consumed by `readLine`, so anything left here would be output nobody
    // asked for.
    EXPECT_EQ(finished.out, "");
}

TEST_F(ProgramTest, DtIsTheGameTimeOfEachFrame) {
    const Finished run =
        e2e::run(headless({"--dt", "0.05"}), "{\"wait\": 0.5}\n{\"dump\": \"state\"}\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = jsonLines(run.out);
    ASSERT_EQ(dumps.size(), 1u);
    // Half a second at 0.05 seconds a frame is 10 frames, against 30 at the default step.
    EXPECT_EQ(dumps[0]["frame"], 10);
    EXPECT_NEAR(dumps[0]["time"].get<double>(), 0.5, 1e-5);
}

TEST_F(ProgramTest, BadFlagValuesAreRefusedBeforeAnythingRuns) {
    const std::vector<std::string> cases[] = {
        {"--event", "9"}, {"--dt", "0"}, {"--size", "wide"}, {"--server", "example"}};
    for (const auto& flags : cases) {
        const Finished run = e2e::run(headless(flags), "{\"dump\": \"state\"}\n");
        EXPECT_NE(run.exitCode, 0) << flags[0];
        // The message must name the offending flag, so a failure for some other reason does not
        // pass.
        EXPECT_NE(run.err.find(flags[0]), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(ProgramTest, DamagedSavedGameIsKeptAsideAndAGameIsPlayed) {
    // The content is no valid database, and it is kept in a variable so the file set aside can be
    // compared with it byte for byte.
    const std::string garbage(8192, '\x5a');
    std::ofstream(dataDir / "settings.db", std::ios::binary) << garbage;
    // The event start loads the saved state, as the lobby would.
    const Finished run = e2e::run(headless({"--event", "1", "--start", "stage"}), R"({"wait": 1.0}
{"dump": "state"}
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
    const std::vector<json> dumps = jsonLines(run.out);
    ASSERT_FALSE(dumps.empty());
    EXPECT_EQ(dumps.back()["scene"], "GameScene") << dumps.back().dump().substr(0, 300);
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        const std::string name = entry.path().filename().string();
        // Only names starting with this prefix count, which leaves out a new `settings.db` and the
        // other entries in the folder.
        if (name.rfind("settings.db.damaged-", 0) != 0) continue;
        ++kept;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // Comparing inside `EXPECT_TRUE` keeps a failure from printing thousands of bytes.
        EXPECT_TRUE(bytes == garbage) << "the damaged file is kept as it was";
    }
    // Exactly one copy is expected: none would mean the damaged save was lost, and two that it was
    // set aside twice in one run.
    EXPECT_EQ(kept, 1);
}

}  // namespace
}  // namespace e2e
