// The heading event opened from the command line at the sizes players have, with every asset it
// loads present: a stage round starts, a ball is served onto the cat, and a screenshot is taken.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "Program.h"

namespace e2e {
namespace {

using nlohmann::json;

// The parameter is the size text handed to `--size`; it also ends the folder name, so the runs for
// different sizes never share saved data or a screenshot.
class HeadingProgramTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(TW_ASSET_DIR) / "Image"))
            GTEST_SKIP() << "no generated assets in " << TW_ASSET_DIR;
        dir = std::filesystem::temp_directory_path() /
              ("tw-e2e-heading-size-" + std::to_string(::getpid()) + "-" + GetParam());
        // A folder left by an earlier process with the same id would otherwise lend this run its
        // old data or an old `round.png`.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    }
    void TearDown() override {
        // `TearDown` also runs after a skip in `SetUp`; `dir` is still empty then and there is
        // nothing to remove.
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
};

TEST_P(HeadingProgramTest, OpensStrictlyAndServesABallOntoTheCat) {
    const auto shot = dir / "round.png";
    // The round box closed as a player closes it.
    const std::string script = R"({"press": "Messagebox/type4/yeson.png"}
{"wait": 2.6}
{"dump": "state"}
{"screenshot": ")" + shot.string() +
                               "\"}\n";
    // `--scenario -` takes the script from standard input, and the fixed seed goes with checks
    // that depend on what has been served after 2.6 seconds.
    const Finished run =
        e2e::run({"--headless", "--data-dir", (dir / "data").string(), "--asset-dir", TW_ASSET_DIR,
                  "--strict-assets", "--size", GetParam(), "--event", "6", "--start", "stage",
                  "--seed", "3", "--scenario", "-"},
                 script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("missing asset"), std::string::npos) << run.err;
    std::istringstream out(run.out);
    std::string line;
    // The script asks for one dump, so the first output line is the state to check.
    ASSERT_TRUE(std::getline(out, line));
    const json dump = json::parse(line);
    EXPECT_EQ(dump["scene"], "GameSoccer");
    EXPECT_EQ(dump["event"]["m_bPlaying"], true);
    bool ball = false, cat = false;
    for (const json& body : dump["bodies"]) {
        // Bodies whose picture is not a string are passed over, since converting such a value to a
        // string would throw.
        if (!body["picture"].is_string()) continue;
        const std::string picture = body["picture"];
        // `rfind` with position 0 is a prefix test, while the cat is recognised by `/motion`
        // anywhere in its path.
        ball = ball || picture.rfind("Image/Soccer/soccerball", 0) == 0;
        cat = cat || picture.find("/motion") != std::string::npos;
    }
    EXPECT_TRUE(ball) << "no ball served";
    EXPECT_TRUE(cat);
    std::ifstream png(shot, std::ios::binary);
    // A PNG begins with one non-text byte and then the letters PNG, hence the offset of 1. The
    // zeroed array makes a missing file fail the comparison.
    char signature[8] = {};
    png.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

INSTANTIATE_TEST_SUITE_P(Sizes, HeadingProgramTest,
                         ::testing::Values("1280x720", "1920x1080", "800x480", "2340x1080",
                                           "1080x2340"),
                         [](const auto& param) { return std::string(param.param); });

}  // namespace
}  // namespace e2e
