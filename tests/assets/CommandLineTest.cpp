// tumblewick-assets as the build runs it: exit codes, the output tree and the contact sheet.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "TestAssets.h"

namespace fs = std::filesystem;

namespace {

// Runs the generator through the shell, which splits args into separate arguments, and discards
// its output. The result is the exit code, or -1 when the shell could not be started or did not
// exit normally.
int run(const std::string& args) {
    const std::string cmd = std::string(TW_ASSETGEN_EXE) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using testassets::TempDir;

const std::string kFixtures = TW_TEST_FIXTURES;

}  // namespace

TEST(CommandLine, WritesTheTreeAndTheSheet) {
    TempDir out("cli");
    const fs::path sheet = out.path / "sheet.png";
    // A failed run ends the test here, since the checks below look at the files it should have
    // written.
    ASSERT_EQ(run((out.path / "tree").string() + " --manifest " + kFixtures +
                  "/small-manifest.tsv --threads 2 --contact-sheet " + sheet.string()),
              0);
    EXPECT_EQ(testassets::pngSize((out.path / "tree/Button/close.png").string()),
              std::make_pair(72, 72));
    EXPECT_TRUE(fs::exists(out.path / "tree/Image/round/round2.png"));
    EXPECT_GT(fs::file_size(out.path / "tree/Sounds/button.ogg"), 0u);
    const auto size = testassets::pngSize(sheet.string());
    ASSERT_TRUE(size.has_value()) << "no contact sheet";
    EXPECT_GT(size->first, 0);
}

TEST(CommandLine, RefusesBadInvocationsWithTheirExitCodes) {
    TempDir out("cli");
    // The expected codes separate two kinds of failure: 2 for a command line that is wrong in
    // itself, 1 for a well-formed one whose manifest is absent or bad.
    struct Case {
        std::string args;
        int code;
    };
    const Case cases[] = {
        {"", 2},                                   // no output folder
        {out.path.string() + " --frobnicate", 2},  // unknown option
        {out.path.string() + " --manifest", 2},    // option without value
        {out.path.string() + " --manifest /nonexistent/manifest.tsv", 1},
        {out.path.string() + " --manifest " + kFixtures + "/bad-manifest.tsv", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.args), c.code) << "args: " << c.args;
    // The runs above share one output folder, so one look after the loop covers each of them that
    // names it.
    EXPECT_FALSE(fs::exists(out.path / "Image/bad.png"));
}
