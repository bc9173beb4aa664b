/*
 * Checks the parts of a state dump that show the game's globals, the calls made to the platform
 * services and the calls made to the audio engine. Globals are read afresh each time and show
 * their present values. The platform and audio collectors instead remember what they have already
 * shown, so each call to one gives only what is new. The globals, the opened URLs and the audio
 * engine are shared by the whole process, so the tests clear or reset what they rely on.
 */
#include "desktop/scenario/GameState.h"

#include <gtest/gtest.h>

#include <cstring>

#include "RecordingPlatformServices.h"
#include "eng/AudioEngine.h"
#include "eng/Platform.h"
#include "shared/Globals.h"

namespace desktop::scenario {
namespace {

using nlohmann::json;

TEST(ScenarioGameState, GlobalsShowEveryNameWithItsValue) {
    ResetGlobals();
    json fresh = collectGlobals();
    // A global added to or dropped from the dump must change this count too.
    EXPECT_EQ(fresh.size(), 18u);
    EXPECT_EQ(fresh["g_NationCode"], 2);
    EXPECT_EQ(fresh["g_GameVersion"], 1);
    EXPECT_EQ(fresh["g_iStartRound"], 1);
    EXPECT_EQ(fresh["g_Itemcount"], json(std::vector<int>(6, 0)));
    EXPECT_EQ(fresh["g_GameRound"], json(std::vector<int>(8, 0)));
    EXPECT_EQ(fresh["g_strNotice"], "");
    EXPECT_EQ(fresh["g_bLogIn"], false);

    g_iGameMoney = 350;
    // The last of the six slots, so a dump that stopped short of the array's end would fail.
    g_Itemcount[5] = 2;
    g_GamePoint[0] = 41;
    g_bInternetOn = true;
    g_iBuyState = 4;
    stringPurchaseData = "{\"productId\":\"coin1\"}";
    std::strcpy(g_strNotice, "공지");
    const json changed = collectGlobals();
    EXPECT_EQ(changed["g_iGameMoney"], 350);
    EXPECT_EQ(changed["g_Itemcount"], json::parse("[0,0,0,0,0,2]"));
    EXPECT_EQ(changed["g_GamePoint"][0], 41);
    EXPECT_EQ(changed["g_bInternetOn"], true);
    EXPECT_EQ(changed["g_iBuyState"], 4);
    EXPECT_EQ(changed["stringPurchaseData"], "{\"productId\":\"coin1\"}");
    EXPECT_EQ(changed["g_strNotice"], "공지");
    ResetGlobals();
}

TEST(ScenarioGameState, AFullNoticeBufferIsNeverReadPastItsEnd) {
    ResetGlobals();
    // With every byte filled, reading up to a terminator would run off the buffer. The reader has
    // to stop at kNoticeCapacity, and the string must come out exactly that long.
    std::memset(g_strNotice, 'n', kNoticeCapacity);  // no terminator at all
    EXPECT_EQ(collectGlobals()["g_strNotice"].get<std::string>().size(),
              static_cast<std::size_t>(kNoticeCapacity));
    // Puts a terminated notice back for whatever reads the buffer next.
    ResetGlobals();
}

TEST(ScenarioGameState, PlatformShowsServiceCallsAndUrlsOnlyOnce) {
    RecordingPlatformServices services;
    // URLs opened by an earlier test would otherwise turn up in the first, empty dump.
    eng::platform::clearOpenedURLs();
    auto collect = platformCollector(services);
    EXPECT_EQ(collect(), json::array());

    services.submitScore("LB_EVENT1", 120);
    services.buy("coin_pack_1");
    (void)eng::platform::openURL("https://store.invalid/tumblewick");
    EXPECT_EQ(collect(), json::parse(R"(["submitScore LB_EVENT1 120", "buy coin_pack_1",
                                         "openURL https://store.invalid/tumblewick"])"));
    // Nothing has happened since the last dump, so the same entries must not come back; the next
    // call made is then shown alone.
    EXPECT_EQ(collect(), json::array());

    services.unlockAchievement("ACH_COMMON_1");
    EXPECT_EQ(collect(), json::parse(R"(["unlockAchievement ACH_COMMON_1"])"));
    eng::platform::clearOpenedURLs();
}

TEST(ScenarioGameState, AudioShowsTheCallsSinceThePreviousDump) {
    // Without a backend nothing is played, yet the calls are still recorded.
    eng::AudioEngine::shared().setBackend(nullptr);
    auto collect = audioCollector();
    eng::AudioEngine::shared().playEffect("Sounds/button.ogg");
    eng::AudioEngine::shared().rewindBackgroundMusic();
    const json first = collect();
    // Asserted because the two entries are taken by index next.
    ASSERT_EQ(first.size(), 2u) << first;
    EXPECT_EQ(first[0], "play Sounds/button.ogg");
    EXPECT_EQ(first[1], "music rewind");
    EXPECT_EQ(collect(), json::array());
}

}  // namespace
}  // namespace desktop::scenario
