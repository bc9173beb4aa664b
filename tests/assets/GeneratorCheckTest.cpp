// The generator refuses a manifest it cannot honour before it writes anything.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "Generator.h"
#include "TestAssets.h"

namespace fs = std::filesystem;

namespace {

// Names a folder by tag and process id, so test processes running side by side do not share one,
// and clears leftovers from an earlier run. It does not create the folder, which lets a test check
// that the generator did not either.
struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& tag)
        : path(fs::temp_directory_path() /
               ("tw-assets-" + tag + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

}  // namespace

TEST(GeneratorCheck, InvalidRowsStopTheRunBeforeAnythingIsWritten) {
    TempDir out("bad");
    // This is a copy, because the manifest itself is shared by the tests and must stay unchanged.
    auto entries = testassets::manifest().entries;
    ASSERT_GT(entries.size(), 2u);
    entries[1].recipe = "no-such-recipe";
    entries.push_back(entries[0]);  // listed twice
    const auto errors = assetgen::generate(entries, {out.path.string(), "", 1});
    // One error is expected for each spoiled row, in list order: the recipe of row 1, then the
    // repeat of row 0 at the end.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("unknown recipe"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("listed twice"), std::string::npos) << errors[1];
    EXPECT_FALSE(fs::exists(out.path));
}

TEST(GeneratorCheck, PicturesPaintedFromBodyOutlinesMustKeepTheOutlineSize) {
    TempDir out("size");
    for (const auto& e : testassets::manifest().entries) {
        if (e.param("body").empty()) continue;
        auto wrong = e;
        // One extra pixel of width is enough to disagree with the outline.
        wrong.width += 1;
        const auto errors = assetgen::generate({wrong}, {out.path.string(), "", 1});
        ASSERT_EQ(errors.size(), 1u) << e.name;
        EXPECT_NE(errors[0].find("outline"), std::string::npos) << errors[0];
    }
}

TEST(GeneratorCheck, NamesLeavingTheAssetFolderAreRefused) {
    TempDir out("escape");
    assetgen::Entry e = testassets::manifest().entries.front();
    // One name climbs out with "..", the other is absolute, and joining an absolute path to a root
    // with fs::path drops the root.
    for (const char* name : {"../outside.png", "/tmp/abs.png"}) {
        e.name = name;
        const auto errors = assetgen::generate({e}, {out.path.string(), "", 1});
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_NE(errors[0].find("inside the asset folder"), std::string::npos) << errors[0];
    }
}
