/*
 * Checks that the static NativeUtils calls arrive at whichever platform services are installed,
 * and that game service ids and access codes are looked up correctly. The fixture swaps in a
 * recorder for each test and puts the earlier services back afterwards; the id tests share one
 * global configuration and reset it themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NativeUtils.h"
#include "PlatformServices.h"
#include "RecordingPlatformServices.h"
#include "shared/GameConfig.h"

namespace {

// Keeps the earlier services while the recorder is installed, so other tests find them unchanged.
class NativeUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto rec = std::make_unique<RecordingPlatformServices>();
        // Taken before the move, since ownership then passes to the installed services. It is
        // valid only as long as they stay installed.
        recorder = rec.get();
        previous = SetPlatformServices(std::move(rec));
    }
    void TearDown() override { SetPlatformServices(std::move(previous)); }

    RecordingPlatformServices* recorder = nullptr;
    std::unique_ptr<PlatformServices> previous;
};

struct DispatchCase {
    const char* name;
    std::function<void()> call;
    const char* recorded;
};

// The table includes the largest 32-bit score and a null id, which is recorded as empty text after
// the blank.
TEST_F(NativeUtilsTest, EachFunctionReachesTheInstalledServices) {
    const DispatchCase cases[] = {
        {"score", [] { NativeUtils::submitScore("LB_EVENT3", 4200); },
         "submitScore LB_EVENT3 4200"},
        {"large score", [] { NativeUtils::submitScore("LB_EVENT1", 2147483647L); },
         "submitScore LB_EVENT1 2147483647"},
        {"achievement", [] { NativeUtils::unlockAchievement("ACH_COMMON_2"); },
         "unlockAchievement ACH_COMMON_2"},
        {"leaderboards", [] { NativeUtils::showLeaderboards(); }, "showLeaderboards"},
        {"achievements", [] { NativeUtils::showAchievements(); }, "showAchievements"},
        {"buy", [] { NativeUtils::Buy("item0030"); }, "buy item0030"},
        {"null id", [] { NativeUtils::unlockAchievement(nullptr); }, "unlockAchievement "},
    };
    for (const auto& c : cases) {
        recorder->clear();
        c.call();
        // Exactly one call must arrive, which also makes the index below valid.
        ASSERT_EQ(recorder->calls().size(), 1u) << c.name;
        EXPECT_EQ(recorder->calls()[0], c.recorded) << c.name;
    }
}

TEST_F(NativeUtilsTest, RecorderForwardsToTheServicesItWraps) {
    auto inner = std::make_unique<RecordingPlatformServices>();
    RecordingPlatformServices* innerView = inner.get();
    // Replaces and destroys the fixture's recorder, so only innerView may be read from here on.
    SetPlatformServices(std::make_unique<RecordingPlatformServices>(std::move(inner)));
    NativeUtils::Buy("item001");
    NativeUtils::submitScore("LB_EVENT2", 7);
    EXPECT_EQ(innerView->calls(),
              (std::vector<std::string>{"buy item001", "submitScore LB_EVENT2 7"}));
}

// With no services installed, each call has to return without effect, even with a null id.
TEST(NativeUtilsWithoutServices, CallsAreDroppedSafely) {
    auto previous = SetPlatformServices(nullptr);
    NativeUtils::submitScore("LB_EVENT1", 1);
    NativeUtils::Buy(nullptr);
    NativeUtils::showAchievements();
    SetPlatformServices(std::move(previous));
}

TEST(GameServiceIds, DefaultsAreTheSymbolicNames) {
    gameConfig() = GameConfig{};
    EXPECT_EQ(LeaderboardId(1), "LB_EVENT1");
    EXPECT_EQ(LeaderboardId(6), "LB_EVENT6");
    EXPECT_EQ(EventAchievementId(4, 2), "ACH_EVENT4_2");
    EXPECT_EQ(CommonAchievementId(3), "ACH_COMMON_3");
    // One id for each of six leaderboards, 18 event achievements and three common ones, 27 in all.
    EXPECT_EQ(GameConfig::DefaultGameServiceIds().size(), 6u + 18u + 3u);
}

// Overrides are keyed by the symbolic name, and a name without one keeps its default.
TEST(GameServiceIds, ConfiguredIdsReplaceTheSymbols) {
    gameConfig() = GameConfig{};
    gameConfig().gameServiceIds["LB_EVENT2"] = "board-can-knock-down";
    gameConfig().gameServiceIds["ACH_COMMON_1"] = "ach-all-round";
    EXPECT_EQ(LeaderboardId(2), "board-can-knock-down");
    EXPECT_EQ(CommonAchievementId(1), "ach-all-round");
    EXPECT_EQ(LeaderboardId(1), "LB_EVENT1");
    gameConfig() = GameConfig{};
}

// The whole string must match: mixed case, a trailing blank or a shortened code is refused.
TEST(TestFieldAccessCodes, ExactCodesOnly) {
    gameConfig() = GameConfig{};
    for (const char* code : {"mipo", "MIPO", "zand", "ZAND"})
        EXPECT_TRUE(IsTestFieldAccessCode(code));
    for (const char* other : {"Mipo", "mipo ", "", "zan", "player1"})
        EXPECT_FALSE(IsTestFieldAccessCode(other)) << other;
}

}  // namespace
