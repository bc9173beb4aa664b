// The end of a can knock-down game in the event's own records: the second slot of the record
// arrays and its keys, the event's achievements by the round reached, the leaderboard of its
// ranking points, and the ranking lock read from its own round record.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CanKnockDownTestSupport.h"
#include "GameTestSupport.h"
#include "eng/Settings.h"
#include "shared/Globals.h"

namespace {

using eventtest::CanKnockDownFixture;

// Drives a recorded scene to the end of a game and checks what it leaves behind: the global
// records, their settings keys and the calls sent to the platform. The game-over tests force the
// round, clock or target states they need and then run a single gametimetick; the last test
// presses the ranking button instead. The parameterised class below reuses this set-up for its
// round cases. Settings are opened before the scene is built and closed only after it is gone,
// since the scene's results are read back from them.
class CanKnockDownRecordsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!eventtest::HaveGeneratedAssets()) GTEST_SKIP() << "no generated assets";
        // The process id keeps test processes that run side by side out of one another's database.
        dir = std::filesystem::temp_directory_path() /
              ("tw-cans-records-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(eng::Settings::shared().open((dir / "settings.db").string()));
        f = std::make_unique<CanKnockDownFixture>();
        ASSERT_NE(f->Build(), nullptr);
        s = f->scene;
    }
    void TearDown() override {
        // The scene goes first, while the settings store is still open; s must not be used after
        // this.
        f.reset();
        eng::Settings::shared().close();
        // A skipped SetUp leaves dir empty, and TearDown runs all the same, so there is nothing to
        // remove then.
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    // Keeps the recorded calls that start with prefix, in the order they were made. An empty
    // result means no such call.
    std::vector<std::string> Calls(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& call : platform.calls())
            if (call.rfind(prefix, 0) == 0) found.push_back(call);
        return found;
    }

    std::filesystem::path dir;
    testsupport::RecordedPlatform platform;
    std::unique_ptr<CanKnockDownFixture> f;
    // Borrowed from f, so it is valid only while f holds its fixture.
    eventtest::RecordingBaseball* s = nullptr;
};

struct ReachedCase {
    int round;  // 16: round 15 cleared
    const char* achievement;
};

class CanKnockDownAchievementTest : public CanKnockDownRecordsTest,
                                    public ::testing::WithParamInterface<ReachedCase> {};

TEST_P(CanKnockDownAchievementTest, RoundReachedGoesToTheEventsRecordAndOneAchievement) {
    const ReachedCase& c = GetParam();
    f->PlayStage();
    if (c.round > 15) {
        // The last round won the way a player wins it: no can left standing.
        s->m_iRound = 15;
        for (targetbody& t : s->m_Targets) t.iState = TARGET_CLEAR;
    } else {
        // With the clock already at zero the next tick is a time-out, so the game is lost in the
        // round just set.
        s->m_iRound = c.round;
        s->m_iTime = 0;
    }
    s->gametimetick(1);
    // A single entry means the game ended once: 2 for the win, 1 for a loss.
    ASSERT_EQ(s->gameOvers, std::vector<int>{c.round > 15 ? 2 : 1});
    EXPECT_EQ(g_GameRound[1], c.round);
    EXPECT_EQ(g_GameRound[0], 0) << "the goal kick's slot is not touched";
    EXPECT_EQ(eng::Settings::shared().getInt("GameRound2"), c.round);
    const auto unlocked = Calls("unlockAchievement ACH_EVENT");
    if (c.achievement[0] == '\0') {
        EXPECT_TRUE(unlocked.empty());
    } else {
        // Tiers do not add up: reaching 16 unlocks ACH_EVENT2_1 alone, not the two lower ones with
        // it.
        ASSERT_EQ(unlocked.size(), 1u);
        EXPECT_EQ(unlocked[0], std::string("unlockAchievement ") + c.achievement);
    }
    EXPECT_TRUE(Calls("submitScore").empty()) << "stage rounds go to no leaderboard";
}

// The cases sit on both sides of each boundary: 5 and 6, 10 and 11, 15 and 16.
INSTANTIATE_TEST_SUITE_P(Rounds, CanKnockDownAchievementTest,
                         ::testing::Values(ReachedCase{5, ""}, ReachedCase{6, "ACH_EVENT2_3"},
                                           ReachedCase{10, "ACH_EVENT2_3"},
                                           ReachedCase{11, "ACH_EVENT2_2"},
                                           ReachedCase{15, "ACH_EVENT2_2"},
                                           ReachedCase{16, "ACH_EVENT2_1"}));

TEST_F(CanKnockDownRecordsTest, RankingPointsGoToTheEventsRecordAndLeaderboard) {
    g_GameRound[1] = 6;
    // An older, lower record, so the 9 points scored below have something to replace.
    g_GamePoint[1] = 4;
    f->PlayRanking();
    s->m_iPoint = 9;
    s->m_iTime = 0;
    s->gametimetick(1);
    ASSERT_EQ(s->gameOvers, std::vector<int>{1});
    EXPECT_EQ(g_GamePoint[1], 9);
    EXPECT_EQ(eng::Settings::shared().getInt("GamePoint2"), 9);
    EXPECT_EQ(Calls("submitScore"), std::vector<std::string>{"submitScore LB_EVENT2 9"});
    EXPECT_TRUE(Calls("unlockAchievement").empty()) << "achievements are stage-only";
    // Ranking is played as round 100, which must not end up in the stage record.
    EXPECT_EQ(g_GameRound[1], 6);
}

TEST_F(CanKnockDownRecordsTest, RankingOpensOnTheEventsOwnRoundRecordOnly) {
    g_GameRound[0] = 16;  // another event passed all the way
    // Five is one short: the lock opens at 6, the value stored once round 5 is cleared.
    g_GameRound[1] = 5;
    ASSERT_TRUE(f->harness.press("Button/rankingmode.png"));
    EXPECT_FALSE(s->m_bPlaying);
    ASSERT_TRUE(s->m_NoticeBox->TesaBoxIsOpen());
    EXPECT_EQ(s->m_NoticeBox->GetText(), "Completion More than \n five round in stage mode");
    s->m_NoticeBox->TesaBoxClose();
    f->harness.frame();
    // Only the record changes between the two presses, so it alone explains the different outcome.
    g_GameRound[1] = 6;
    ASSERT_TRUE(f->harness.press("Button/rankingmode.png"));
    EXPECT_TRUE(s->m_bPlaying);
    EXPECT_EQ(s->m_iGameMode, MODE_RANKING);
    EXPECT_FALSE(s->m_Targets.empty()) << "the first layout stands at once";
}

}  // namespace
