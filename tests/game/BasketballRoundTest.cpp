// The basketball's framework values and how the shared round flow plays them: its table, the
// gravity at the screen's scale, round targets and the clear bonus, the early end when the balls
// run out, ranking mode with its lock, records, leaderboard and achievements.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasketballTestSupport.h"
#include "GameTestSupport.h"
#include "eng/Settings.h"
#include "shared/Globals.h"

using namespace basketball;

using eventtest::BasketballFixture;

namespace {

// What EventValuesTest's table across the events leaves out of this one.
TEST(BasketballValuesTable, HoldsTheEventsOwnValues) {
    const EventValues& v = BasketballValues();
    EXPECT_EQ(v.eventCode, 3);
    // The address check makes sure the event points at the shared table itself, not at an equal
    // copy. It is an assert because the next line dereferences the pointer.
    ASSERT_EQ(v.roundTable, &BasketballRoundPoint);
    EXPECT_EQ(*v.roundTable,
              (RoundTable{15, 35, 55, 75, 95, 115, 130, 155, 180, 205, 230, 255, 280, 305, 330}));
    EXPECT_STREQ(v.roundText.english, "Score more than %d");
    EXPECT_STREQ(v.roundText.korean, "%d점 이상 득점하세요");
    EXPECT_EQ(v.rankingSeconds, 60);
    EXPECT_EQ(v.rankingRound, 100);
    EXPECT_EQ(v.pointsNormal, 2);
    EXPECT_EQ(v.coinsNormal, 2);
    EXPECT_EQ(v.pointsBonus, 3);
    EXPECT_EQ(v.coinsBonus, 5);
    EXPECT_FLOAT_EQ(v.swipe.moveDivisor, 3);
    EXPECT_FLOAT_EQ(v.swipe.liftDivisor, 30);
    EXPECT_FLOAT_EQ(v.ballCreateInterval, 0.5f);
    EXPECT_FLOAT_EQ(v.hud.digits.x, 0.75f);
    EXPECT_FLOAT_EQ(v.hud.goalSprite.x, 0.25f);
    for (int round : {1, 3, 4, 5, 6, 15}) {
        SCOPED_TRACE(round);
        // Three bands with their own rate per round: 5 up to round 3, 10 in rounds 4 and 5, and 20
        // from round 6. So round 3 pays 15, round 4 pays 40, round 5 pays 50, round 6 jumps to 120
        // and round 15 pays 300. The rounds listed sit on both sides of each change of rate.
        const int bonus = round <= 3 ? 5 * round : round <= 5 ? 10 * round : 20 * round;
        EXPECT_EQ(v.roundClearCoins(round, 0), bonus);
    }
}

TEST(BasketballValuesTable, HazardsFlyFlatAndTheBottleStartsAtTheStandsEdge) {
    const ThrownHazards& h = BasketballValues().hazards;
    EXPECT_FLOAT_EQ(h.chance, 0.05f);
    struct Case {
        // A reference into `h`, not a copy, so the cases are usable only while `h` is.
        const HazardThrow& t;
        float vx, spin;
    };
    for (const Case& c : {Case{h.right, -15, 5}, Case{h.middle, -10, 3}, Case{h.left, 5, -3},
                          Case{h.centre, -5, 3}}) {
        EXPECT_FLOAT_EQ(c.t.velocity.x, c.vx);
        EXPECT_FLOAT_EQ(c.t.velocity.y, 0);
        EXPECT_FLOAT_EQ(c.t.spin, c.spin);
    }
    EXPECT_FLOAT_EQ(h.density, 10);
    EXPECT_FLOAT_EQ(h.friction, 0.5f);
    EXPECT_FLOAT_EQ(h.restitution, 0.2f);
    EXPECT_TRUE(h.bottleAtStandsEdge);
}

TEST(BasketballValuesTable, ThePlayersRunTheirOwnFrames) {
    const auto& p = BasketballValues().players;
    EXPECT_STREQ(p[0].framePattern, "Image/Basketball/player/charactermotion1-%d.png");
    EXPECT_EQ(p[0].frames, 16);
    EXPECT_DOUBLE_EQ(p[0].delay, 0.1);
    EXPECT_FLOAT_EQ(p[0].home.x, 0.6f);
    EXPECT_FLOAT_EQ(p[0].home.y, 0.65f);
    EXPECT_FLOAT_EQ(p[0].yBase, 6);
    EXPECT_STREQ(p[1].framePattern, "Image/Basketball/player/charactermotion2-%d.png");
    EXPECT_EQ(p[1].frames, 4);
    EXPECT_DOUBLE_EQ(p[1].delay, 0.05);
    EXPECT_FLOAT_EQ(p[1].home.x, 0.5f);
    EXPECT_FLOAT_EQ(p[1].home.y, 0.15f);
    EXPECT_FLOAT_EQ(p[1].yBase, 1);
}

// The fixture base resets the globals and creates the harness before `SetUp` builds the scene.
// `platform` is a member, so it comes into being after the harness and goes away before it.
class BasketballRoundTest : public ::testing::Test, public BasketballFixture {
  protected:
    explicit BasketballRoundTest(eng::Size size = {1280, 720}) : BasketballFixture(size) {}
    void SetUp() override {
        // A skip or a failed assert in `SetUp` keeps the test body from running, so the tests
        // below use `scene` without a null check.
        if (!Ready()) GTEST_SKIP() << "no generated assets";
        ASSERT_NE(Build(), nullptr);
    }
    std::vector<std::string> PlatformCalls(const std::string& prefix) const {
        std::vector<std::string> found;
        // `rfind` from position 0 can match only at the start, so this keeps the calls that begin
        // with `prefix`, in the order they were made.
        for (const std::string& call : platform.calls())
            if (call.rfind(prefix, 0) == 0) found.push_back(call);
        return found;
    }
    std::string RoundBoxText() const {
        // A closed box reads as an empty string, so comparing with a round's text also proves that
        // the box is open.
        return scene->m_RoundBox->TesaBoxIsOpen() ? scene->m_RoundBox->GetText() : "";
    }

    testsupport::RecordedPlatform platform;
};

TEST_F(BasketballRoundTest, GravityPullsAtThirtyTimesTheScaleAndTheHowToBoxIsType7) {
    EXPECT_EQ(scene->World()->GetGravity(), b2Vec2(0, -30));
    EXPECT_EQ(scene->m_HowToBox->GetBoxType(), 7);
}

class BasketballSmallScreenTest : public BasketballRoundTest {
  protected:
    BasketballSmallScreenTest() : BasketballRoundTest({800, 480}) {}
};

TEST_F(BasketballSmallScreenTest, GravityFollowsTheScreensScale) {
    // The scale is the smaller of 800 / 1280 = 0.625 and 480 / 720 = 0.667, so the width decides
    // and gravity becomes -18.75.
    EXPECT_EQ(scene->World()->GetGravity(), b2Vec2(0, -30 * 0.625f));
    EXPECT_STREQ(HoopArtForHeight(480).shape, "basket480");
    EXPECT_EQ(Hoop()->pictureName(), "Image/Basketball/480/goalpost.png");
}

TEST_F(BasketballRoundTest, AClearedRoundPaysItsBonusAndAnnouncesTheNextTarget) {
    scene->StartGame(MODE_STAGE);
    EXPECT_EQ(RoundBoxText(), "Score more than 15");
    CloseRoundBox();
    harness.advance(1.05);
    EXPECT_EQ(scene->m_iBall, 15);
    // The target is "more than 15", which makes 16 the lowest score that clears round 1.
    scene->m_iPoint = 16;
    // With the clock already at zero, the next second of play ends the round without running it
    // down in full.
    scene->m_iTime = 0;
    harness.advance(1.0);
    EXPECT_EQ(scene->m_iRound, 2);
    EXPECT_EQ(scene->m_iEarnCoin, 5);
    EXPECT_EQ(scene->m_iBall, 15);
    EXPECT_EQ(RoundBoxText(), "Score more than 35");
    EXPECT_TRUE(scene->gameOvers.empty());
}

TEST_F(BasketballRoundTest, TheRoundEndsEarlyOnceTheLastBallIsGoneAndAMissEndsTheGame) {
    PlayStage();
    scene->DestroyBall();
    // Both the ball in play and the remaining supply have to be gone; either one left would keep
    // the round alive.
    scene->m_iBall = 0;
    scene->m_iPoint = 14;
    harness.advance(1.0);
    EXPECT_FALSE(scene->m_bPlaying);
    ASSERT_EQ(scene->gameOvers, std::vector<int>{1});
    // Time left on the clock shows that the missing balls ended the round, not a time-out.
    EXPECT_GT(scene->m_iTime, 25) << "waited for the clock";
    // The array counts events from zero while the stored key carries the event code, so index 2
    // and "GameRound3" are the same record.
    EXPECT_EQ(g_GameRound[2], 1);
    EXPECT_EQ(eng::Settings::shared().getInt("GameRound3"), 1);
}

TEST_F(BasketballRoundTest, RankingModeOpensOnceSixRoundsWereReached) {
    // The locked record comes first on purpose: the pass with 6 starts the ranking game that the
    // checks after the loop look at.
    for (int record : {5, 6}) {
        SCOPED_TRACE(record);
        g_GameRound[2] = record;
        ASSERT_TRUE(harness.press("Button/rankingmode.png"));
        EXPECT_EQ(scene->m_iGameMode == MODE_RANKING, record == 6);
        const bool locked = scene->m_NoticeBox->TesaBoxIsOpen() &&
                            scene->m_NoticeBox->GetText().rfind("Completion More than", 0) == 0;
        EXPECT_EQ(locked, record == 5);
        // A notice left open from the locked pass could be taken for a lock in the next one.
        if (scene->m_NoticeBox->TesaBoxIsOpen()) scene->m_NoticeBox->TesaBoxClose();
    }
    EXPECT_EQ(scene->m_iTime, 60);
    EXPECT_EQ(scene->m_iRound, 100);
    EXPECT_EQ(scene->m_iBall, 1000);
    EXPECT_TRUE(scene->m_bPlaying) << "ranking mode plays at once";
}

TEST_F(BasketballRoundTest, ARankingTimeOutRecordsThePointsOnTheEventsLeaderboard) {
    PlayRanking();
    scene->m_iPoint = 42;
    scene->m_iTime = 0;
    harness.advance(1.05);
    ASSERT_EQ(scene->gameOvers, std::vector<int>{1});
    EXPECT_EQ(g_GamePoint[2], 42);
    EXPECT_EQ(eng::Settings::shared().getInt("GamePoint3"), 42);
    // Comparing the whole list also rules out a second submission of the same score.
    EXPECT_EQ(PlatformCalls("submitScore"), std::vector<std::string>{"submitScore LB_EVENT3 42"});
}

TEST_F(BasketballRoundTest, TheRoundReachedUnlocksTheEventsAchievement) {
    struct Case {
        int round;
        const char* achievement;  // null: none of the event's own
    };
    for (const Case& c : {Case{5, nullptr}, Case{6, "ACH_EVENT3_3"}, Case{11, "ACH_EVENT3_2"},
                          Case{16, "ACH_EVENT3_1"}}) {
        SCOPED_TRACE(c.round);
        // The recorded calls pile up over the loop, so each case looks only at what it adds to
        // this count.
        const std::size_t before = PlatformCalls("unlockAchievement ACH_EVENT").size();
        g_iStartRound = c.round;
        PlayStage();
        // Round 16 lies past the fifteenth and last target, so that case ends as all clear and the
        // others as lost.
        scene->GameOver(c.round > 15 ? EventLayer::kGameAllClear : EventLayer::kGameLost);
        scene->m_ContinueCard->SetBoxState(0);
        const auto unlocked = PlatformCalls("unlockAchievement ACH_EVENT");
        // An assert, because `back()` on an empty list would be undefined.
        ASSERT_EQ(unlocked.size(), before + (c.achievement ? 1 : 0));
        if (c.achievement) {
            EXPECT_EQ(unlocked.back(), std::string("unlockAchievement ") + c.achievement);
        }
    }
    // The record keeps the furthest round reached over the four games.
    EXPECT_EQ(g_GameRound[2], 16);
}

}  // namespace
