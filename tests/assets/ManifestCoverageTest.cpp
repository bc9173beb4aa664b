// The manifest names every asset file the game's sources name, so no scene meets a missing
// picture. The scan runs over whatever is under Classes/ when the tests run.

#include <gtest/gtest.h>

#include <filesystem>

#include "LiteralScan.h"
#include "TestAssets.h"

using namespace testassets;
namespace fs = std::filesystem;

namespace {

// Groups are already expanded in the entries, so these are final file names that a pattern can be
// matched against.
std::vector<std::string> manifestNames() {
    std::vector<std::string> names;
    for (const auto& e : manifest().entries) names.push_back(e.name);
    return names;
}

}  // namespace

TEST(LiteralScan, FindsAssetLiteralsAndSkipsCommentsAndOtherStrings) {
    const auto src = readFile(std::string(TW_TEST_FIXTURES) + "/scan/Sample.cpp");
    ASSERT_TRUE(src.has_value());
    // The list is compared whole, so order of appearance, trailing spaces and unexpanded
    // conversions all have to agree.
    const std::vector<std::string> expected = {
        "Image/goal.png",
        "Button/Soccer-on.png ",
        "Image/round/round%d.png",
        "Item/item0%d_1.png",
        "Image/kitty/golfmotion%d.png",
        "Sounds/coin+01.ogg",
        "Messagebox/type%d/yeson_kr.png",
        "Image/Basketball/%d/net.png",
    };
    EXPECT_EQ(assetLiterals(*src), expected);
}

TEST(LiteralScan, PatternsMatchOnlyNamesThatFillTheirConversions) {
    const std::vector<std::string> names = {"Image/round/round12.png", "Item/item04_1.png",
                                            "Button/Soccer-on.png "};
    struct Case {
        const char* literal;
        bool covered;
    };
    // The whole name must match: "item0%d.png" fails on "item04_1.png" because "_1" is left over,
    // and "rounds%d" fails on the extra s. "round%s" passes, since %s accepts digits too.
    const Case cases[] = {
        {"Image/round/round%d.png", true},   {"Image/round/round%02d.png", true},
        {"Image/round/rounds%d.png", false}, {"Item/item0%d_1.png", true},
        {"Item/item0%d.png", false},         {"Button/Soccer-on.png ", true},
        {"Button/Soccer-on.png", false},     {"Image/round/round.png", false},
        {"Image/round/round%s.png", true},
    };
    for (const auto& c : cases) EXPECT_EQ(coveredBy(c.literal, names), c.covered) << c.literal;
}

TEST(ManifestCoverage, EveryAssetNamedInTheGameSourcesIsGenerated) {
    const auto names = manifestNames();
    int scanned = 0;
    std::vector<std::string> missing;
    // With an error code, a folder that cannot be opened gives an end iterator instead of an
    // exception, and the count of scanned files then fails the test.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(TW_CLASSES_DIR, ec), end; it != end;
         it.increment(ec)) {
        const auto ext = it->path().extension();
        if (ec || !(ext == ".cpp" || ext == ".h" || ext == ".hpp")) continue;
        // Only C++ sources and headers are counted, so a folder holding other files alone still
        // fails below.
        ++scanned;
        for (const auto& lit : assetLiterals(readFile(it->path().string()).value_or("")))
            if (!coveredBy(lit, names))
                missing.push_back(it->path().filename().string() + ": \"" + lit + "\"");
    }
    // A scan that found no sources would otherwise report nothing missing and pass.
    EXPECT_GT(scanned, 0);
    // The names are gathered first and reported one by one, so a single run shows every gap
    // together with the file that names it.
    for (const auto& m : missing) ADD_FAILURE() << "not in the manifest: " << m;
}
