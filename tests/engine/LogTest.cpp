// The debug log keeps each line exactly as formatted, short or long, empty or not.

#include <gtest/gtest.h>

#include <string>

#include "eng/Log.h"

namespace {

std::string LastLine() {
    const auto lines = eng::debuglog::lines();
    return lines.empty() ? "<none>" : lines.back();
}

TEST(LogTest, KeepsEachLineAsFormattedWhateverItsLength) {
    const std::string longWord(300, 'x');
    eng::log("MOVECHAR:%0.2f", -12.5);
    EXPECT_EQ(LastLine(), "MOVECHAR:-12.50");
    eng::log("%s", "");
    EXPECT_EQ(LastLine(), "");
    // Lines either side of the formatting buffer's size.
    for (std::size_t length : {254u, 255u, 256u, 257u, 1000u}) {
        const std::string text(length, 'a');
        eng::log("%s|%d", text.c_str(), 7);
        EXPECT_EQ(LastLine(), text + "|7") << length;
    }
    eng::log("%s and %s", longWord.c_str(), longWord.c_str());
    EXPECT_EQ(LastLine(), longWord + " and " + longWord);
}

}  // namespace
