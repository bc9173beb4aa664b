/*
 * Checks how settings reach a GameConfig from JSON text, from a file on disk and from key/value
 * overrides, and how ConfigureGame layers overrides on the file. A bad value becomes an entry in
 * `problems` and leaves its field as it was, while good values beside it still count. Some tests
 * change environment variables or the global gameConfig(), which are shared by the whole process,
 * so they tidy those up in their last lines.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "desktop/ConfigFile.h"

namespace {

namespace fs = std::filesystem;

// Owns a fresh directory for one test and removes it with all its contents when the test leaves
// scope, also after a failed ASSERT.
class TempDir {
  public:
    TempDir() {
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/tw-config-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Compares with a default-built GameConfig, so a changed default needs no edit here. A new field
// stays unchecked until it gets its own line.
void ExpectDefaults(const GameConfig& c) {
    GameConfig d;
    EXPECT_EQ(c.serverBaseUrl, d.serverBaseUrl);
    EXPECT_EQ(c.storePageUrl, d.storePageUrl);
    EXPECT_EQ(c.gameServiceIds, d.gameServiceIds);
    EXPECT_EQ(c.testFieldAccessCodes, d.testFieldAccessCodes);
    EXPECT_EQ(c.storeAnswer, d.storeAnswer);
    EXPECT_EQ(c.storeDelaySeconds, d.storeDelaySeconds);
    EXPECT_EQ(c.keepReplays, d.keepReplays);
}

TEST(ConfigFile, EveryKeyIsReadAndUnknownKeysIgnored) {
    auto r = desktop::ParseConfigText(R"({
        "serverBaseUrl": "https://games.test:8443",
        "storePageUrl": "https://store.test/app",
        "gameServiceIds": {"LB_EVENT1": "board-one", "ACH_COMMON_3": "c3", "LB_EVENT99": "x"},
        "testFieldAccessCodes": ["qa1"],
        "storeSigningKey": "a key from an older build, no longer read",
        "storeAnswer": "never",
        "storeDelaySeconds": 1.25,
        "keepReplays": true,
        "futureSetting": {"nested": [1, 2]}
    })",
                                      "test");
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(r.config.serverBaseUrl, "https://games.test:8443");
    EXPECT_EQ(r.config.storePageUrl, "https://store.test/app");
    EXPECT_EQ(r.config.gameServiceIds.at("LB_EVENT1"), "board-one");
    EXPECT_EQ(r.config.gameServiceIds.at("ACH_COMMON_3"), "c3");
    // LB_EVENT2 is not in the text and still names itself: ids from the text are laid over the
    // default map and do not replace it. The unknown LB_EVENT99 is dropped without a problem.
    EXPECT_EQ(r.config.gameServiceIds.at("LB_EVENT2"), "LB_EVENT2");
    EXPECT_EQ(r.config.gameServiceIds.count("LB_EVENT99"), 0u);
    EXPECT_EQ(r.config.testFieldAccessCodes, std::vector<std::string>{"qa1"});
    EXPECT_EQ(r.config.storeAnswer, GameConfig::StoreAnswer::Never);
    EXPECT_DOUBLE_EQ(r.config.storeDelaySeconds, 1.25);
    EXPECT_TRUE(r.config.keepReplays);
}

// One bad input; `problemMentions` is a piece of text its problem message has to contain.
struct MalformedCase {
    const char* name;
    const char* text;
    const char* problemMentions;
};

class MalformedConfig : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedConfig, GivesDefaultsAndOneClearProblem) {
    auto r = desktop::ParseConfigText(GetParam().text, "cfg.json");
    ExpectDefaults(r.config);
    // ASSERT stops here when the count is wrong, since the next lines index problems[0].
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].find("cfg.json"), std::string::npos) << r.problems[0];
    EXPECT_NE(r.problems[0].find(GetParam().problemMentions), std::string::npos) << r.problems[0];
}

// Text that does not parse, the empty string included, is "not valid JSON". A parsed array or
// number is refused for not being an object, and a value of the wrong type or range is reported
// under its own key, for a service id the inner one.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedConfig,
    ::testing::Values(
        MalformedCase{"truncated", R"({"serverBaseUrl": "http://x)", "not valid JSON"},
        MalformedCase{"empty", "", "not valid JSON"},
        MalformedCase{"trailing comma", R"({"storeSigningKey": "a",})", "not valid JSON"},
        MalformedCase{"array", R"(["serverBaseUrl"])", "JSON object"},
        MalformedCase{"number", "42", "JSON object"},
        MalformedCase{"url number", R"({"serverBaseUrl": 8080})", "serverBaseUrl"},
        MalformedCase{"flag string", R"({"storeDeliversError": "yes"})", "storeDeliversError"},
        MalformedCase{"negative delay", R"({"storeDelaySeconds": -1})", "storeDelaySeconds"},
        MalformedCase{"keep replays text", R"({"keepReplays": "yes"})", "keepReplays"},
        MalformedCase{"codes not strings", R"({"testFieldAccessCodes": [1]})",
                      "testFieldAccessCodes"},
        MalformedCase{"service id number", R"({"gameServiceIds": {"LB_EVENT1": 5}})", "LB_EVENT1"}),
    [](const auto& param) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "trailing
        // comma" becomes "trailing_comma".
        std::string n = param.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// The delay is text where a number belongs, so it keeps its default and gives the one problem;
// storeAnswer is still read.
TEST(ConfigFile, OneBadKeyKeepsTheOthers) {
    auto r =
        desktop::ParseConfigText(R"({"storeDelaySeconds": "soon", "storeAnswer": "error"})", "cfg");
    EXPECT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.config.storeAnswer, GameConfig::StoreAnswer::Error);
    EXPECT_DOUBLE_EQ(r.config.storeDelaySeconds, GameConfig{}.storeDelaySeconds);
}

TEST(ConfigFile, PathFollowsXdgConfigHome) {
    TempDir dir;
    const char* home = std::getenv("HOME");
    // Copied at once, because the setenv calls below may invalidate the pointer from getenv.
    std::string savedHome = home != nullptr ? home : "";
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(desktop::DefaultConfigPath(), (dir.path() / "tumblewick/config.json").string());
    // An empty XDG_CONFIG_HOME counts as unset, so the path falls back to .config under HOME.
    setenv("XDG_CONFIG_HOME", "", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(desktop::DefaultConfigPath(), "/home/player/.config/tumblewick/config.json");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", savedHome.c_str(), 1);
}

TEST(ConfigFile, MissingFileIsDefaultsWithoutProblem) {
    TempDir dir;
    auto r = desktop::LoadConfigFile((dir.path() / "tumblewick/config.json").string());
    // `fileFound` is what tells a missing file from one that was read, as neither reports a
    // problem here.
    EXPECT_FALSE(r.fileFound);
    EXPECT_TRUE(r.problems.empty());
    ExpectDefaults(r.config);
}

TEST(ConfigFile, ReadsTheFileOnDiskAndReportsAMalformedOne) {
    TempDir dir;
    fs::create_directories(dir.path() / "tumblewick");
    auto path = (dir.path() / "tumblewick/config.json").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load.
    std::ofstream(path) << R"({"serverBaseUrl": "http://127.0.0.1:9999"})";
    auto good = desktop::LoadConfigFile(path);
    EXPECT_TRUE(good.fileFound);
    EXPECT_EQ(good.config.serverBaseUrl, "http://127.0.0.1:9999");

    std::ofstream(path, std::ios::trunc) << "{\"serverBaseUrl\": ";
    auto bad = desktop::LoadConfigFile(path);
    ASSERT_EQ(bad.problems.size(), 1u);
    EXPECT_NE(bad.problems[0].find(path), std::string::npos);
    ExpectDefaults(bad.config);
}

// Overrides apply in list order, so the second serverBaseUrl wins. A refused one leaves the value
// before it: "abc" keeps the delay at 0, and "maybe" keeps the answer set by storeDeliversError.
// Empty parts of a list are dropped, so "x,,y" gives x and y. The four problems come in the order
// of the entries that caused them.
TEST(ConfigOverrides, AppliedInOrderAndBadOnesReported) {
    GameConfig c;
    auto problems = desktop::ApplyConfigOverrides(c, {{"serverBaseUrl", "http://127.0.0.1:1"},
                                                      {"serverBaseUrl", "http://127.0.0.1:2"},
                                                      {"gameServiceIds.ACH_EVENT2_1", "a21"},
                                                      {"testFieldAccessCodes", "x,,y"},
                                                      {"storeAnswer", "never"},
                                                      {"storeDeliversError", "true"},
                                                      {"storeAnswer", "maybe"},
                                                      {"storeDelaySeconds", "0"},
                                                      {"storeDelaySeconds", "abc"},
                                                      {"gameServiceIds.NOPE", "n"},
                                                      {"colour", "red"}});
    EXPECT_EQ(c.serverBaseUrl, "http://127.0.0.1:2");
    EXPECT_EQ(c.gameServiceIds.at("ACH_EVENT2_1"), "a21");
    EXPECT_EQ(c.testFieldAccessCodes, (std::vector<std::string>{"x", "y"}));
    // The older boolean form still decides the answer where it comes last.
    EXPECT_EQ(c.storeAnswer, GameConfig::StoreAnswer::Error);
    EXPECT_DOUBLE_EQ(c.storeDelaySeconds, 0.0);
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[0].find("storeAnswer"), std::string::npos);
    EXPECT_NE(problems[1].find("storeDelaySeconds"), std::string::npos);
    EXPECT_NE(problems[2].find("NOPE"), std::string::npos);
    EXPECT_NE(problems[3].find("colour"), std::string::npos);
}

TEST(ConfigureGame, FileThenCommandLineBecomeTheGamesConfiguration) {
    TempDir dir;
    fs::create_directories(dir.path() / "tumblewick");
    std::ofstream(dir.path() / "tumblewick/config.json")
        << R"({"serverBaseUrl": "http://127.0.0.1:1111", "storeAnswer": "error"})";
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);

    auto problems = desktop::ConfigureGame({{"serverBaseUrl", "http://127.0.0.1:2222"}});
    EXPECT_TRUE(problems.empty());
    // Both sources set the address and the command line wins; storeAnswer, set only in the file,
    // comes through.
    EXPECT_EQ(gameConfig().serverBaseUrl, "http://127.0.0.1:2222");
    EXPECT_EQ(gameConfig().storeAnswer, GameConfig::StoreAnswer::Error);

    std::ofstream(dir.path() / "tumblewick/config.json", std::ios::trunc) << "{";
    problems = desktop::ConfigureGame({});
    EXPECT_EQ(problems.size(), 1u);
    // The address is neither 1111 nor 2222 any more: each call starts again from the defaults and
    // carries nothing over from the one before.
    EXPECT_EQ(gameConfig().serverBaseUrl, GameConfig{}.serverBaseUrl);

    unsetenv("XDG_CONFIG_HOME");
    // The configuration is global, so later tests would otherwise inherit this one.
    gameConfig() = GameConfig{};
}

}  // namespace
