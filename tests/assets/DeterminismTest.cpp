// Same manifest, same bytes: two runs with different thread counts write identical trees, so
// the build's outputs never change without a change to the generator or the manifest.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "Generator.h"
#include "TestAssets.h"

namespace fs = std::filesystem;

namespace {

using testassets::TempDir;

std::map<std::string, std::string> readTree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& f : fs::recursive_directory_iterator(root))
        if (f.is_regular_file())
            files[fs::relative(f.path(), root).string()] =
                testassets::readFile(f.path().string()).value_or("");
    return files;
}

}  // namespace

TEST(Determinism, TwoRunsWriteTheSameBytes) {
    const auto& entries = testassets::manifest().entries;
    ASSERT_FALSE(entries.empty());
    TempDir a("a"), b("b");
    auto errors = assetgen::generate(entries, {a.path.string(), "", 1});
    ASSERT_TRUE(errors.empty()) << errors.front();
    errors = assetgen::generate(entries, {b.path.string(), "", 3});
    ASSERT_TRUE(errors.empty()) << errors.front();
    const auto first = readTree(a.path), second = readTree(b.path);
    // Every entry's file and the list of painted caption places.
    EXPECT_EQ(first.size(), entries.size() + 1);
    EXPECT_TRUE(first.contains("captions.tsv"));
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        auto it = second.find(name);
        ASSERT_NE(it, second.end()) << name;
        EXPECT_TRUE(it->second == bytes) << name << " differs between runs";
    }
}
