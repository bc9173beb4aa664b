/*
 * Checks what prepareGame() leaves in process-wide state (configuration, globals, asset root and
 * event seed) for a given set of options and configuration file. The fixture points
 * XDG_CONFIG_HOME at a temporary folder, so the file read is the one a test wrote there, and
 * TearDown puts the asset root, configuration and globals back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/GameStart.h"
#include "eng/Assets.h"
#include "framework/EventRandom.h"
#include "shared/GameConfig.h"
#include "shared/Globals.h"

namespace desktop {

using scenario::HeadlessOptions;
namespace {

class WiringTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        configHome =
            std::filesystem::temp_directory_path() / ("tw-wiring-" + std::to_string(::getpid()));
        std::filesystem::create_directories(configHome / "tumblewick");
        ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        previousAssets = eng::assets::root();
    }
    void TearDown() override {
        std::filesystem::remove_all(configHome);
        eng::assets::setRoot(previousAssets);
        gameConfig() = GameConfig{};
        ResetGlobals();
    }
    void writeConfig(const std::string& text) {
        std::ofstream(configHome / "tumblewick" / "config.json") << text;
    }

    std::filesystem::path configHome;
    std::string previousAssets;
};

TEST_F(WiringTest, ServerFlagOverridesTheConfigurationFile) {
    writeConfig(R"({"serverBaseUrl": "http://10.0.0.1:1"})");
    std::ostringstream err;
    HeadlessOptions options;
    ASSERT_TRUE(prepareGame(options, err)) << err.str();
    EXPECT_EQ(gameConfig().serverBaseUrl, "http://10.0.0.1:1");

    // Only the flag changes between the two calls; the file still holds the other address.
    options.server = "http://127.0.0.1:9000";
    ASSERT_TRUE(prepareGame(options, err)) << err.str();
    EXPECT_EQ(gameConfig().serverBaseUrl, "http://127.0.0.1:9000");
    EXPECT_EQ(err.str(), "");
}

TEST_F(WiringTest, MalformedConfigurationIsReportedAndTheDefaultsAreUsed) {
    writeConfig("{\"serverBaseUrl\": ");
    std::ostringstream err;
    HeadlessOptions options;
    // A file that cannot be parsed does not stop the start: the call succeeds and the problem
    // shows only in the error text.
    ASSERT_TRUE(prepareGame(options, err));
    EXPECT_NE(err.str().find("configuration: "), std::string::npos) << err.str();
    EXPECT_EQ(gameConfig().serverBaseUrl, GameConfig{}.serverBaseUrl);
}

TEST_F(WiringTest, StartStateIsFreshWithTheCountryAndAssetFolderApplied) {
    // Stands for money left over from an earlier game, which has to be gone afterwards.
    g_iGameMoney = 99;
    HeadlessOptions options;
    options.country = "ko";
    options.assetDir = "/nowhere/assets";
    std::ostringstream err;
    ASSERT_TRUE(prepareGame(options, err)) << err.str();
    EXPECT_EQ(g_iGameMoney, 0);
    EXPECT_EQ(g_NationCode, NATION_KOREAN);
    EXPECT_EQ(eng::assets::root(), "/nowhere/assets");
}

TEST_F(WiringTest, SeedFlagFixesEveryEventBuildAndItsAbsenceReturnsToTheClock) {
    HeadlessOptions options;
    options.seed = 42;
    std::ostringstream err;
    ASSERT_TRUE(prepareGame(options, err));
    EXPECT_EQ(NextEventSeed(), 42);
    EXPECT_EQ(NextEventSeed(), 42) << "every build of the run gets the same seed";

    // A seed fixed by an earlier call must not linger. The tolerance of 5 allows for the clock
    // moving on between the two readings.
    options.seed.reset();
    ASSERT_TRUE(prepareGame(options, err));
    EXPECT_NEAR(static_cast<double>(NextEventSeed()), static_cast<double>(std::time(nullptr)), 5);
}

}  // namespace
}  // namespace desktop
