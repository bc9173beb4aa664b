// The golf bot through the headless program over a whole stage game: the windmill rounds from
// 10 on ask for 7 to 9 holes of 10 balls past turning blades, so a course, a picture or a dump
// that stops a good player from clearing them fails here.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "Program.h"

namespace e2e {
namespace {

using nlohmann::json;

TEST(GolfAutoplayTest, TheBotClearsEveryRoundWithoutAContinue) {
    if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image"))
        GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
#ifdef __SANITIZE_ADDRESS__
    // A whole game costs the sanitizer build most of a minute; the bot's code runs there in the
    // round-three game and in its parts' tests, and the whole game in the normal build.
    GTEST_SKIP() << "the whole game runs in the normal build";
#endif
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tw-e2e-golf-autoplay-" + std::to_string(::getpid()));
    const Finished run = e2e::run({"--headless", "--data-dir", dir.string(), "--asset-dir",
                                   TW_ASSET_DIR, "--event", "4", "--autoplay", "--seed", "5"});
    std::filesystem::remove_all(dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json game = json::parse(run.out.substr(0, run.out.find('\n')));
    EXPECT_EQ(game["reason"], "cleared") << run.out;
    EXPECT_EQ(game["round"], 15) << run.out;
    EXPECT_EQ(game["continues"], 0) << run.out;
    ASSERT_EQ(game["round_seconds"].size(), 15u) << run.out;
    for (const auto& seconds : game["round_seconds"])
        EXPECT_LT(seconds.get<double>(), 50) << "a round played out its clock: " << run.out;
}

}  // namespace
}  // namespace e2e
