// The autoplay bot of every event played through the headless program with a fixed seed: it
// must see its way through the first two rounds, so an event that a good player can no longer
// clear (or a dump that stops showing what the bot aims by) fails here.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "Program.h"

namespace e2e {
namespace {

using nlohmann::json;

struct AutoplayCase {
    int event;
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter;
// otherwise it would print the struct's raw bytes.
void PrintTo(const AutoplayCase& c, std::ostream* out) {
    *out << "event " << c.event;
}

constexpr AutoplayCase kCases[] = {{1, "GoalKick"}, {2, "CanKnockDown"}, {3, "Basketball"},
                                   {4, "Golf"},     {5, "Shooting"},     {6, "Heading"}};

class AutoplayTest : public ::testing::TestWithParam<AutoplayCase> {
  protected:
    void SetUp() override {
        // Skipping here leaves dir empty, and TearDown still runs afterwards, which is why it
        // checks dir before removing anything.
        if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image"))
            GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        // The process id keeps test processes running side by side apart. Both tests of one event
        // share the name within a process, but they run in turn and each starts from an emptied
        // directory.
        dir = std::filesystem::temp_directory_path() /
              ("tw-e2e-autoplay-" + std::to_string(::getpid()) + "-" +
               std::to_string(GetParam().event));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
};

TEST_P(AutoplayTest, TheBotReachesRoundThree) {
    // The fixed seed makes a failure repeatable. The run stops on reaching round 3, so the bot has
    // to clear rounds 1 and 2.
    const Finished run = e2e::run({"--headless", "--data-dir", dir.string(), "--asset-dir",
                                   TW_ASSET_DIR, "--event", std::to_string(GetParam().event),
                                   "--autoplay", "--seed", "3", "--until-round", "3"});
    // Checked before the output is parsed, so a failed run shows its error text instead of a JSON
    // exception.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)) << run.err;
    const json game = json::parse(line);
    EXPECT_EQ(game["event"], GetParam().event);
    EXPECT_EQ(game["seed"], 3);
    EXPECT_EQ(game["mode"], "stage");
    EXPECT_EQ(game["reason"], "round reached") << line;
    EXPECT_EQ(game["round"], 3) << line;
    EXPECT_GT(game["points"], 0) << line;
    // Two cleared rounds pay at least their clear bonuses.
    EXPECT_GE(game["coins"], 15) << line;
    // Round 3 has an entry too, although the game ends as soon as it is reached.
    EXPECT_EQ(game["round_seconds"].size(), 3u) << line;
    EXPECT_FALSE(std::getline(lines, line)) << "one game, one line";
}

TEST_P(AutoplayTest, TheBotScoresInARankingGame) {
    // No round limit is given, so the game is expected to run until its clock is out.
    const Finished run = e2e::run({"--headless", "--data-dir", dir.string(), "--asset-dir",
                                   TW_ASSET_DIR, "--event", std::to_string(GetParam().event),
                                   "--autoplay", "--start", "ranking", "--seed", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Takes the first line only; without a newline, find gives npos and substr keeps the whole
    // output.
    const json game = json::parse(run.out.substr(0, run.out.find('\n')));
    EXPECT_EQ(game["mode"], "ranking");
    EXPECT_EQ(game["reason"], "out of time") << run.out;
    EXPECT_GT(game["points"], 0) << run.out;
    EXPECT_EQ(game["continues"], 0) << "no continue in ranking mode";
}

TEST(AutoplayFlagsTest, GamesAreCountedAndEachStartsAfresh) {
    // This test has no fixture, so it names its own data directory and leaves creating it to the
    // program.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tw-e2e-autoplay-games-" + std::to_string(::getpid()));
    const Finished run =
        e2e::run({"--headless", "--data-dir", dir.string(), "--asset-dir", TW_ASSET_DIR, "--event",
                  "1", "--autoplay", "--seed", "10", "--games", "2", "--until-round", "2"});
    // Removed before the assertions, because a failing ASSERT returns at once and would leave the
    // directory behind.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.out);
    std::string first, second;
    ASSERT_TRUE(std::getline(lines, first) && std::getline(lines, second)) << run.out;
    EXPECT_EQ(json::parse(first)["seed"], 10);
    // The seed goes up by one per game: --seed 10 with two games gives 10, then 11.
    EXPECT_EQ(json::parse(second)["seed"], 11) << "each game has its own seed";
    EXPECT_EQ(json::parse(second)["continues"], 0);
    EXPECT_EQ(json::parse(second)["career"], false);
    EXPECT_EQ(json::parse(second)["purse"], 0) << "nothing carried over: " << second;
}

TEST(AutoplayFlagsTest, ACareerCarriesTheCoinsAndSpendsThemInTheShop) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tw-e2e-autoplay-career-" + std::to_string(::getpid()));
    // Unlike the test above, this passes --career and no round limit, so the first game can go on
    // earning coins for the second to spend.
    const Finished run =
        e2e::run({"--headless", "--data-dir", dir.string(), "--asset-dir", TW_ASSET_DIR, "--event",
                  "1", "--autoplay", "--seed", "1", "--games", "2", "--career"});
    std::filesystem::remove_all(dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.out);
    std::string firstLine, secondLine;
    ASSERT_TRUE(std::getline(lines, firstLine) && std::getline(lines, secondLine)) << run.out;
    const json first = json::parse(firstLine), second = json::parse(secondLine);
    EXPECT_EQ(first["career"], true);
    EXPECT_EQ(first["purse"], 0) << "a career starts from nothing saved";
    // This and the next check are preconditions: the purse comparison and the shopping check below
    // are only made after a first game that used no continue and earned more than 300 coins.
    ASSERT_EQ(first["continues"], 0) << firstLine;
    ASSERT_GT(first["coins"], 300) << firstLine;
    // The first game's coins were banked and saved, then found by the second game.
    EXPECT_EQ(second["purse"], first["coins"]) << secondLine;
    int bought = 0;
    // Adds up the counts per item, so it doesn't matter which items the bot picks: counts of 0, 2
    // and 1 give 3.
    for (const auto& count : second["items_bought"]) bought += count.get<int>();
    EXPECT_GT(bought, 0) << "the coins buy items in the menu: " << secondLine;
}

// The refusal must show in two ways: exit code 2 and an error text that names the absent flag. No
// data or asset directory is passed.
TEST(AutoplayFlagsTest, AutoplayWithoutAnEventIsRefused) {
    const Finished run = e2e::run({"--headless", "--autoplay"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--event"), std::string::npos) << run.err;
}

// Runs both parameterised tests for each of the six events, twelve in all, with names such as
// Events/AutoplayTest.TheBotReachesRoundThree/Golf.
INSTANTIATE_TEST_SUITE_P(Events, AutoplayTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AutoplayCase>& test) {
                             return std::string(test.param.name);
                         });

}  // namespace
}  // namespace e2e
