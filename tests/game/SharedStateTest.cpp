/*
 * Checks the small pieces of state that the game's screens share: the scale, the nation code, the
 * globals with their reset and snapshot, and the spelling of the settings keys. Since the globals
 * outlive a test, cases that depend on their starting values call the reset first. The snapshot
 * case also resets at its end, while some others leave their last values behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shared/Globals.h"
#include "shared/GlobalsSnapshot.h"
#include "shared/NationCode.h"
#include "shared/ScreenScale.h"
#include "shared/SettingsKeys.h"

namespace {

// Screen width and height in pixels, with the scale expected against a 1280 by 720 layout.
struct ScaleCase {
    float w, h, scale;
};

class ScreenScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScreenScaleTest, SmallerOfTheTwoAxisRatios) {
    const ScaleCase& c = GetParam();
    EXPECT_FLOAT_EQ(ComputeMainScale(c.w, c.h), c.scale);
}

// At 2048 by 1536 the ratios are 1.6 and about 2.13, so the width decides there too. At 720 by
// 1280 they are 0.5625 and about 1.78. Taking the larger one would push the layout off the screen.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenScaleTest,
                         ::testing::Values(ScaleCase{1280, 720, 1.0f}, ScaleCase{1920, 1080, 1.5f},
                                           ScaleCase{2560, 1440, 2.0f}, ScaleCase{2048, 1536, 1.6f},
                                           // a tall screen: the width decides
                                           ScaleCase{720, 1280, 0.5625f}));

struct CountryCase {
    const char* country;
    int nation;
};

class NationCodeTest : public ::testing::TestWithParam<CountryCase> {};

// The whole string has to match, case included, so "kor" and "ko " with its trailing space select
// English.
TEST_P(NationCodeTest, OnlyExactLowerCaseKoSelectsKorean) {
    ResetGlobals();
    OnNetworkCountry(GetParam().country);
    EXPECT_EQ(g_NationCode, GetParam().nation);
}

// A null country is a valid input and counts as English, so the callback must test the pointer
// before comparing text.
INSTANTIATE_TEST_SUITE_P(
    Countries, NationCodeTest,
    ::testing::Values(CountryCase{"ko", NATION_KOREAN}, CountryCase{"KO", NATION_ENGLISH},
                      CountryCase{"Ko", NATION_ENGLISH}, CountryCase{"kr", NATION_ENGLISH},
                      CountryCase{"ko ", NATION_ENGLISH}, CountryCase{"kor", NATION_ENGLISH},
                      CountryCase{"", NATION_ENGLISH}, CountryCase{"us", NATION_ENGLISH},
                      CountryCase{nullptr, NATION_ENGLISH}));

// No reset is needed here: the first call sets Korean whatever was there before, and the second
// must undo it.
TEST(NationCode, LaterCallbackReplacesKorean) {
    OnNetworkCountry("ko");
    OnNetworkCountry("us");
    EXPECT_EQ(g_NationCode, NATION_ENGLISH);
}

TEST(Globals, ResetRestoresLoadTimeValues) {
    // Each value set here differs from the one expected after the reset, so a global that the
    // reset forgets shows up as a failure.
    g_fMainScale = 2.0f;
    g_NationCode = NATION_KOREAN;
    g_GameVersion = 9;
    std::strcpy(g_strNotice, "hello");
    g_iGameMoney = 5;
    // The last slots of g_Itemcount and g_GamePoint are marked, which catches a reset that stops
    // one short.
    g_Itemcount[5] = 3;
    g_GamePoint[7] = 4;
    g_GameRound[0] = 6;
    g_bLogIn = g_bInternetOn = true;
    g_iStartRound = 7;
    g_iStartPoint = 8;
    g_iGameViewAccess = 2;
    g_OpenMessageboxCount = -1;
    g_iBuyState = 4;
    g_iSelectPurchaseIndex = 3;
    stringPurchaseData = "x";
    stringDataSignature = "y";

    ResetGlobals();

    EXPECT_EQ(g_fMainScale, 0.0f);
    EXPECT_EQ(g_NationCode, NATION_ENGLISH);
    // The version and the start round go back to 1, not 0, so clearing everything to zero would
    // not be a correct reset.
    EXPECT_EQ(g_GameVersion, 1);
    EXPECT_STREQ(g_strNotice, "");
    EXPECT_EQ(g_iGameMoney, 0);
    for (int v : g_Itemcount) EXPECT_EQ(v, 0);
    for (int v : g_GamePoint) EXPECT_EQ(v, 0);
    for (int v : g_GameRound) EXPECT_EQ(v, 0);
    EXPECT_FALSE(g_bLogIn);
    EXPECT_FALSE(g_bInternetOn);
    EXPECT_EQ(g_iStartRound, 1);
    EXPECT_EQ(g_iStartPoint, 0);
    EXPECT_EQ(g_iGameViewAccess, 0);
    EXPECT_EQ(g_OpenMessageboxCount, 0);
    EXPECT_EQ(g_iBuyState, 0);
    EXPECT_EQ(g_iSelectPurchaseIndex, 0);
    EXPECT_TRUE(stringPurchaseData.empty());
    EXPECT_TRUE(stringDataSignature.empty());
}

TEST(SettingsKeys, NumberedKeysFollowTheirFormats) {
    char key[32];
    for (int k = 1; k <= kItemKindCount; ++k) {
        // The 0 in "Item0%d" is a fixed character and not padding: a tenth item would be spelled
        // Item010, not Item10. Saved games are found by these exact spellings, so changing one
        // would orphan stored values.
        std::snprintf(key, sizeof key, "Item0%d", k);
        EXPECT_STREQ(kItemKeys[k - 1], key);
    }
    for (int n = 1; n <= kRecordSlotCount; ++n) {
        std::snprintf(key, sizeof key, "GamePoint%d", n);
        EXPECT_STREQ(kGamePointKeys[n - 1], key);
        std::snprintf(key, sizeof key, "GameRound%d", n);
        EXPECT_STREQ(kGameRoundKeys[n - 1], key);
    }
}

TEST(GlobalsSnapshot, NamesEveryGlobalWithItsCurrentValue) {
    ResetGlobals();
    g_iGameMoney = 750;
    g_Itemcount[3] = 2;
    g_bLogIn = true;
    std::strcpy(g_strNotice, "Welcome");
    stringDataSignature = "ab";
    // The snapshot is taken after the writes above, because it has to show current values and not
    // those of the reset.
    const auto snapshot = SnapshotGlobals();

    std::vector<std::string> names;
    for (const auto& g : snapshot) names.push_back(g.name);
    // Comparing whole vectors fixes the order as well as the names. A global added to the snapshot
    // must be added here at the same place.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "g_fMainScale", "g_NationCode", "g_GameVersion", "g_strNotice",
                         "g_iGameMoney", "g_Itemcount", "g_GamePoint", "g_GameRound", "g_bLogIn",
                         "g_bInternetOn", "g_iStartRound", "g_iStartPoint", "g_iGameViewAccess",
                         "g_OpenMessageboxCount", "g_iBuyState", "g_iSelectPurchaseIndex",
                         "stringPurchaseData", "stringDataSignature"}));
    auto value = [&](const char* name) {
        for (const auto& g : snapshot)
            if (std::string(g.name) == name) return g.value;
        // An unknown name gives a default value. std::get for a type other than the variant's
        // first then throws, so a misspelt name fails the test.
        return GlobalValue{};
    };
    EXPECT_EQ(std::get<int>(value("g_iGameMoney")), 750);
    // One marked slot among zeros shows that the array is copied in slot order and at its full
    // length of six.
    EXPECT_EQ(std::get<std::vector<int>>(value("g_Itemcount")),
              (std::vector<int>{0, 0, 0, 2, 0, 0}));
    EXPECT_EQ(std::get<std::vector<int>>(value("g_GameRound")).size(), 8u);
    EXPECT_TRUE(std::get<bool>(value("g_bLogIn")));
    EXPECT_EQ(std::get<std::string>(value("g_strNotice")), "Welcome");
    EXPECT_EQ(std::get<int>(value("g_iStartRound")), 1);
    EXPECT_EQ(std::get<float>(value("g_fMainScale")), 0.0f);
    EXPECT_EQ(std::get<std::string>(value("stringDataSignature")), "ab");
    // Puts the load-time values back so that the money and login set here do not reach tests that
    // run later.
    ResetGlobals();
}

}  // namespace
