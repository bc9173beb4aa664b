// Round lookups stay inside the 15-entry tables whatever round the hidden test field starts at.

#include <gtest/gtest.h>

#include <string>

#include "data/RoundTables.h"

namespace {

// Checks that RoundValue holds a round number, counted from 1, within the point table, and that
// the English and Korean round texts mention boxes in the same rounds. Rounds 16 and 100 both read
// the last entry, 250, while 0 and -3 read the first, 10.
struct LookupCase {
    int round;
    int expected;
};

class RoundLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(RoundLookupTest, RoundsOutsideTheTableUseItsNearestEnd) {
    EXPECT_EQ(RoundValue(RoundPoint, GetParam().round), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(GoalKick, RoundLookupTest,
                         ::testing::Values(LookupCase{1, 10}, LookupCase{2, 20},
                                           LookupCase{15, 250}, LookupCase{16, 250},
                                           LookupCase{100, 250}, LookupCase{0, 10},
                                           LookupCase{-3, 10}));

TEST(RoundTextTest, RoundsWithoutBoxesOnlyAskForCans) {
    for (int round = 1; round <= kRoundCount; ++round) {
        // Text for a round sits at index round - 1. A change to which rounds have boxes needs this
        // list and both languages updated together.
        const bool cansOnly = round == 1 || round == 2 || round == 5 || round == 6 || round == 15;
        const std::string english = GameroundObject[round - 1];
        const std::string korean = GameroundObjectkr[round - 1];
        EXPECT_EQ(english == "Drop cans", cansOnly) << round;
        EXPECT_EQ(english.find("boxes") != std::string::npos, !cansOnly) << round;
        EXPECT_EQ(korean.find("상자") != std::string::npos, !cansOnly) << round;
    }
}

}  // namespace
