/*
 * Checks how command-line values for a headless run become option fields, and how bad ones are
 * turned down. The tests go through one helper that looks a flag up by name and hands the value to
 * the apply function of the spec it finds. An apply function changes the options it is given and
 * returns its complaint as a string, so the tests read the outcome from either the options or that
 * text.
 */
#include <gtest/gtest.h>

#include "desktop/scenario/Headless.h"

namespace desktop::scenario {
namespace {

// Starts from default options on each call, so one flag's value can't leak into the next check.
// The error is overwritten by whatever apply returns, and an unknown flag leaves the defaults
// untouched.
HeadlessOptions applied(std::string_view flag, std::string_view value, std::string& error) {
    HeadlessOptions options;
    const FlagSpec* spec = findFlag(flag);
    if (!spec) {
        error = "unknown";
        return options;
    }
    error = spec->apply(options, value);
    return options;
}

TEST(HeadlessFlags, GoodValuesLandInTheOptions) {
    std::string error;
    EXPECT_EQ(applied("--scenario", "-", error).scenario, "-");
    EXPECT_EQ(applied("--seed", "-42", error).seed, -42L);
    EXPECT_FLOAT_EQ(applied("--dt", "0.02", error).dt, 0.02f);
    EXPECT_EQ(applied("--server", "http://127.0.0.1:9000", error).server, "http://127.0.0.1:9000");
    EXPECT_EQ(applied("--server", "https://game.invalid/", error).server, "https://game.invalid/");
    EXPECT_EQ(applied("--country", "ko", error).country, "ko");
    EXPECT_EQ(applied("--event", "6", error).event, 6);
    EXPECT_EQ(applied("--start", "stage", error).startMode, 1);
    EXPECT_EQ(applied("--start", "ranking", error).startMode, 2);
    EXPECT_TRUE(applied("--strict-assets", "", error).strictAssets);
    EXPECT_TRUE(applied("--autoplay", "", error).autoplay);
    EXPECT_EQ(applied("--games", "20", error).games, 20);
    EXPECT_EQ(applied("--until-round", "3", error).untilRound, 3);
    EXPECT_TRUE(applied("--career", "", error).career);
    const auto sized = applied("--size", "1920x1080", error);
    EXPECT_FLOAT_EQ(sized.windowSize.width, 1920);
    EXPECT_FLOAT_EQ(sized.windowSize.height, 1080);
    EXPECT_EQ(applied("--data-dir", "/tmp/x", error).dataDir, "/tmp/x");
    EXPECT_EQ(applied("--asset-dir", "/opt/tw/assets", error).assetDir, "/opt/tw/assets");
    EXPECT_EQ(applied("--frames", "120", error).frames, 120);
    EXPECT_EQ(applied("--screenshot", "out.png", error).screenshot, "out.png");
    EXPECT_EQ(error, "");
}

TEST(HeadlessFlags, BadValuesAreRefusedWithTheFlagNamed) {
    // Several pairs sit just outside a limit: 0 and 7 for an event, 1 and 17 for a last round.
    // Others start with a valid number and go on, such as 12a or 1280x720x3, so a parser that
    // stops at the first odd character would fail here.
    const std::pair<const char*, const char*> cases[] = {
        {"--scenario", ""},      {"--seed", "12a"},
        {"--seed", ""},          {"--dt", "0"},
        {"--dt", "-0.1"},        {"--dt", "2"},
        {"--dt", "fast"},        {"--server", "127.0.0.1:9000"},
        {"--server", "ftp://h"}, {"--event", "0"},
        {"--event", "7"},        {"--event", "1.5"},
        {"--size", "1280"},      {"--size", "0x720"},
        {"--size", "1280x-1"},   {"--size", "1280x720x3"},
        {"--size", "99999x720"}, {"--data-dir", ""},
        {"--asset-dir", ""},     {"--frames", "-1"},
        {"--frames", "ten"},     {"--screenshot", ""},
        {"--start", ""},         {"--start", "Stage"},
        {"--start", "1"},        {"--games", "0"},
        {"--games", "many"},     {"--until-round", "1"},
        {"--until-round", "17"},
    };
    for (const auto& [flag, value] : cases) {
        std::string error;
        applied(flag, value, error);
        EXPECT_NE(error.find(flag), std::string::npos) << flag << " " << value << ": " << error;
    }
}

TEST(HeadlessFlags, EveryFlagIsFoundAndUnknownOnesAreNot) {
    for (const auto table : {scenarioFlags(), sharedFlags()}) {
        // Compares addresses, not names: findFlag must return the table's own entry, and a name
        // held twice would fail for the second one.
        for (const FlagSpec& flag : table) EXPECT_EQ(findFlag(flag.name), &flag) << flag.name;
    }
    EXPECT_EQ(findFlag("--fullscreen"), nullptr);
    EXPECT_EQ(findFlag("seed"), nullptr);
}

}  // namespace
}  // namespace desktop::scenario
