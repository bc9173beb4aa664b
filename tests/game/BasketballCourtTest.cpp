// The basketball's moving court: the hoop standing in rounds 1 and 2 and sliding from round 3
// with its net, the ranking-mode hoop, the defenders of the late rounds, the in-play items that
// act on them and the hazards thrown across the court.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "BasketballTestSupport.h"
#include "framework/EventRandom.h"
#include "shared/Globals.h"

using namespace basketball;

using eventtest::BasketballFixture;
using GB = GameBasketball;

namespace {

// The tests turn fractions of the court into points with these, so they must match the size of the
// fixture's window.
constexpr float kW = 1280;
constexpr float kH = 720;

// The scene and the harness come from BasketballFixture. A skip or a failed ASSERT in SetUp keeps
// the test body from running, so the tests use the scene without checking it for null.
class BasketballCourtTest : public ::testing::Test, public BasketballFixture {
  protected:
    void SetUp() override {
        if (!Ready()) GTEST_SKIP() << "no generated assets";
        ASSERT_NE(Build(), nullptr);
    }

    // The start round is a global that has to be set before the game starts.
    void PlayRound(int round) {
        g_iStartRound = round;
        PlayStage();
    }
    eng::Vec2 HoopAt() const { return Hoop()->position(); }
    // In the physics world's units per second; multiply by PTM_RATIO to get points.
    float HoopVy() const { return scene->m_pGoalBody->GetLinearVelocity().y; }
    // A hidden label may still hold its last text, so it counts as no message.
    std::string Message() const {
        return scene->m_MsgLabel->isVisible() ? scene->m_MsgLabel->string() : "";
    }
};

TEST_F(BasketballCourtTest, TheNetHangsUnderTheRimAndShowsOnlyDuringAGame) {
    EXPECT_FALSE(scene->m_NetSprite->isVisible());
    EXPECT_FALSE(Hoop()->isVisible());
    PlayStage();
    EXPECT_TRUE(scene->m_NetSprite->isVisible());
    EXPECT_TRUE(Hoop()->isVisible());
    // The expected place comes from the game's own NetPlace, so this checks that the net follows
    // the hoop, not the numbers of the formula.
    const eng::Vec2 net = NetPlace(HoopAt(), Hoop()->contentSize());
    EXPECT_FLOAT_EQ(scene->m_NetSprite->position().x, net.x);
    EXPECT_FLOAT_EQ(scene->m_NetSprite->position().y, net.y);
    scene->GameOver(EventLayer::kGameLost);
    EXPECT_FALSE(scene->m_NetSprite->isVisible());
    EXPECT_FALSE(Hoop()->isVisible());
}

TEST_F(BasketballCourtTest, TheHoopStandsInRoundsOneAndTwoAndSlidesFromRoundThree) {
    struct Case {
        int round;
        float speed;  // at scale 1
    };
    // The speed grows by 3 a round from round 3 on: 3 x (3 - 2) = 3 and 3 x (9 - 2) = 21. It stops
    // there, as round 12 would give 30 but 21 is expected.
    for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{3, 3}, Case{9, 21}, Case{12, 21}}) {
        SCOPED_TRACE(c.round);
        PlayRound(c.round);
        const eng::Vec2 before = HoopAt();
        harness.advance(0.1);
        EXPECT_FLOAT_EQ(HoopVy(), c.speed) << "moving up first, from the middle";
        // Within a frame's travel: the speed is set after the frame's step.
        const float frame = c.speed * PTM_RATIO / 60;
        EXPECT_NEAR(HoopAt().y - before.y, c.speed * PTM_RATIO * 0.1f, frame + 0.01f);
        const eng::Vec2 net = NetPlace(HoopAt(), Hoop()->contentSize());
        EXPECT_NEAR(scene->m_NetSprite->position().y, net.y, 0.01f) << "the net stayed behind";
        scene->GameOver(EventLayer::kGameLost);
        scene->m_ContinueCard->SetBoxState(0);
        // The hoop has slid away from the middle, and the next case expects it to set out from
        // there.
        scene->m_pGoalBody->SetTransform(
            {HoopPlace(window, Hoop()->contentSize()).x / PTM_RATIO, kH / 2 / PTM_RATIO}, 0);
    }
}

TEST_F(BasketballCourtTest, TheStageHoopTurnsAtTheTopOfTheCourtAndAtTheBottomEdge) {
    PlayRound(5);
    const float half = Hoop()->contentSize().height / 2;
    const float x = scene->m_pGoalBody->GetPosition().x;
    // Puts the hoop's top edge one point below the turning height: 0.9 x 720 is 648, so the edge
    // is at 647 and the climbing hoop has to turn almost at once.
    scene->m_pGoalBody->SetTransform({x, (0.9f * kH - half - 1) / PTM_RATIO}, 0);
    harness.advance(0.5);
    EXPECT_LT(HoopVy(), 0) << "did not turn down at 0.9 h";
    EXPECT_LE(HoopAt().y + half, 0.9f * kH + 6);
    // The hoop is on its way down after the first turn, so one point above the bottom edge is
    // enough to make it turn again. This half depends on the one before.
    scene->m_pGoalBody->SetTransform({x, (half + 1) / PTM_RATIO}, 0);
    harness.advance(0.5);
    EXPECT_GT(HoopVy(), 0) << "did not turn up at the bottom edge";
}

TEST_F(BasketballCourtTest, TheRankingHoopPicksNewTurningPointsAndSpeedAtEachStandstill) {
    PlayRanking();
    harness.frames(2);
    // The upper turning point is drawn between 576 and 720, the lower one from 0 to below 144, and
    // the speed from 3 to below 13. The frames run above give the game time to draw them.
    EXPECT_GT(scene->m_fGoalTop, 0.8f * kH);
    EXPECT_LE(scene->m_fGoalTop, kH);
    EXPECT_GE(scene->m_fGoalBottom, 0);
    EXPECT_LT(scene->m_fGoalBottom, 0.2f * kH);
    EXPECT_GE(HoopVy(), 3);
    EXPECT_LT(HoopVy(), 13);
    // Two turning points later the speed has been drawn again.
    const float first = HoopVy();
    float later = first;
    // Waits at most 1800 frames, which is 30 seconds, for a different speed. Standstills are
    // skipped, and the absolute value keeps a mere change of direction from passing as a new
    // speed.
    for (int i = 0; i < 60 * 30 && later == first; ++i) {
        harness.frame();
        if (HoopVy() != 0) later = std::abs(HoopVy());
    }
    EXPECT_NE(later, first);
}

TEST_F(BasketballCourtTest, TimeBallsAndBonusBallItemsAddTheirShareAndTheSixthDoesNothing) {
    // Item kinds count from 1, while g_Itemcount and UseItem count from 0.
    for (int kind = 1; kind <= 6; ++kind) g_Itemcount[kind - 1] = 1;
    PlayStage();
    struct Case {
        int kind;
        int time, balls, bonus;  // added
        bool consumed;
    };
    // Kind 6 goes first because it does not count as a use. After the other three the limit of the
    // round is reached, and the limit could then be what refuses it.
    for (const Case& c : {Case{6, 0, 0, 0, false}, Case{1, 5, 0, 0, true}, Case{2, 0, 3, 0, true},
                          Case{4, 0, 0, 5, true}}) {
        SCOPED_TRACE(c.kind);
        const int time = scene->m_iTime, balls = scene->m_iBall, bonus = scene->m_iBonusBall;
        scene->UseItem(c.kind - 1);
        EXPECT_EQ(scene->m_iTime - time, c.time);
        EXPECT_EQ(scene->m_iBall - balls, c.balls);
        EXPECT_EQ(scene->m_iBonusBall - bonus, c.bonus);
        EXPECT_EQ(g_Itemcount[c.kind - 1], c.consumed ? 0 : 1);
    }
    EXPECT_EQ(Message(), "Bouns Ball : 5");
    // Three used this round: the fourth is refused, target or not.
    scene->m_iRound = 3;
    scene->UseItem(ITEM_PAUSE - 1);
    EXPECT_EQ(g_Itemcount[ITEM_PAUSE - 1], 1);
    EXPECT_EQ(scene->m_iUseItem, 3);
    EXPECT_EQ(Message(), "exceed limit of use \n Only 3 items each round");
}

// A refusal may change nothing but the message: not the stock, the uses of this round or the pause
// time. Both passes therefore start from the same state and differ only in the language that
// g_NationCode selects.
TEST_F(BasketballCourtTest, PausingAStandingHoopIsRefusedAndCostsNoItem) {
    g_Itemcount[ITEM_PAUSE - 1] = 2;
    PlayRound(2);
    for (const auto& [nation, text] :
         {std::pair{0, "No target to pause"}, std::pair{NATION_KOREAN, "일시정지 대상 없음"}}) {
        SCOPED_TRACE(text);
        g_NationCode = nation;
        scene->UseItem(ITEM_PAUSE - 1);
        EXPECT_EQ(Message(), text);
        EXPECT_FLOAT_EQ(scene->m_fMsgTime, 2);
        EXPECT_EQ(g_Itemcount[ITEM_PAUSE - 1], 2);
        EXPECT_EQ(scene->m_iUseItem, 0);
        EXPECT_EQ(scene->m_fPauseTime, 0);
    }
}

TEST_F(BasketballCourtTest, PausingAMovingHoopStopsItAndTheDefendersForFiveSeconds) {
    g_Itemcount[ITEM_PAUSE - 1] = 2;
    // Round 10 is the first with both a sliding hoop and a defender, so one item can be seen to
    // stop both.
    PlayRound(10);
    harness.advance(0.2);
    ASSERT_NE(HoopVy(), 0);
    ASSERT_EQ(scene->m_Defenders.size(), 1u);
    scene->UseItem(ITEM_PAUSE - 1);
    EXPECT_EQ(g_Itemcount[ITEM_PAUSE - 1], 1);
    EXPECT_EQ(scene->m_iUseItem, 1);
    // Read straight after the item is used, with no frame in between. The exact comparisons below
    // thus demand that not even one more step moves either body.
    const eng::Vec2 stopped = HoopAt();
    const float defender = scene->m_Defenders.front()->GetPosition().y;
    harness.advance(4.5);
    EXPECT_EQ(HoopAt().y, stopped.y);
    EXPECT_EQ(scene->m_Defenders.front()->GetPosition().y, defender);
    // 4.5 and 1.0 seconds put this 5.5 seconds after the item, past the end of the pause.
    harness.advance(1.0);
    EXPECT_NE(HoopVy(), 0) << "the hoop did not start again";
}

TEST_F(BasketballCourtTest, DefendersStandInFrontOfTheHoopFromRoundTen) {
    struct Case {
        int round;
        std::size_t count;
    };
    for (const Case& c : {Case{9, 0}, Case{10, 1}, Case{11, 1}, Case{12, 2}, Case{15, 3}}) {
        SCOPED_TRACE(c.round);
        // Called again and again on the same scene without clearing it. The sizes are totals, not
        // sums, so each call must replace the defenders of the one before.
        scene->CreateDefender(c.round);
        ASSERT_EQ(scene->m_Defenders.size(), c.count);
        std::size_t i = 0;
        for (b2Body* body : scene->m_Defenders) {
            // The places are fractions of the court's width and height, in the same order as the
            // bodies.
            const eng::Vec2 place = DefenderPlaces(c.round)[i++];
            EXPECT_NEAR(body->GetPosition().x * PTM_RATIO, place.x * kW, 0.01f);
            EXPECT_NEAR(body->GetPosition().y * PTM_RATIO, place.y * kH, 0.01f);
            // A kinematic body moves only by the velocity it is given: neither gravity nor a ball
            // hitting it pushes it away.
            EXPECT_EQ(body->GetType(), b2_kinematicBody);
            EXPECT_NEAR(body->GetFixtureList()->GetDensity(), 500, 1e-3f);
            const std::string picture = SpriteOf(body)->pictureName();
            // Either picture will do; the test does not tie one to a round or a place.
            EXPECT_TRUE(picture == "Image/Basketball/obstacle1.png" ||
                        picture == "Image/Basketball/obstacle2.png")
                << picture;
        }
    }
}

TEST_F(BasketballCourtTest, DefendersSlideBetweenATenthAndNineTenthsOfTheHeight) {
    PlayRound(11);
    ASSERT_EQ(scene->m_Defenders.size(), 1u);
    harness.frames(2);
    b2Body* defender = scene->m_Defenders.front();
    // For round 11 this is 33 - 30 + 5 = 8.
    EXPECT_FLOAT_EQ(defender->GetLinearVelocity().y, 3 * 11 - 30 + 5);
    const float half = SpriteOf(defender)->contentSize().height / 2;
    // The defender's lower edge is put one point below the limit, at 71 instead of 72, and sent
    // further down, so only the turn can give it an upward speed.
    defender->SetTransform({defender->GetPosition().x, (0.1f * kH + half - 1) / PTM_RATIO}, 0);
    defender->SetLinearVelocity({0, -8});
    harness.frames(3);
    EXPECT_GT(defender->GetLinearVelocity().y, 0) << "did not turn at h/10";
}

TEST_F(BasketballCourtTest, ClearingWantsDefendersAndSendsThemAwayForFiveSeconds) {
    g_Itemcount[ITEM_CLEAR - 1] = 1;
    // Round 9 has no defender yet, so the item is refused and stays in stock for the second half
    // of the test.
    PlayRound(9);
    scene->UseItem(ITEM_CLEAR - 1);
    EXPECT_EQ(Message(), "No obstacle");
    EXPECT_EQ(g_Itemcount[ITEM_CLEAR - 1], 1);
    scene->GameOver(EventLayer::kGameLost);
    scene->m_ContinueCard->SetBoxState(0);
    PlayRound(10);
    const float x = scene->m_Defenders.front()->GetPosition().x;
    scene->UseItem(ITEM_CLEAR - 1);
    EXPECT_EQ(g_Itemcount[ITEM_CLEAR - 1], 0);
    // The 100 is in world units, not points. The defender is moved aside rather than destroyed,
    // which is why the same body can be found back at x just after the five seconds.
    EXPECT_NEAR(scene->m_Defenders.front()->GetPosition().x, x + 100, 1e-3f);
    harness.advance(5.1);
    EXPECT_NEAR(scene->m_Defenders.front()->GetPosition().x, x, 1e-3f);
}

// ---- hazards ----

TEST_F(BasketballCourtTest, AHazardIsThrownFlatFromTheWarningMark) {
    PlayStage();
    struct Case {
        float x;
        float vx, spin;
    };
    // From the right the hazard flies left at 15, from the left it flies right at a mere 5. A
    // positive spin is counterclockwise, so in both cases it tumbles in the direction of flight.
    for (const Case& c : {Case{0.8f * kW, -15, 5}, Case{0.1f * kW, 5, -3}}) {
        SCOPED_TRACE(c.x);
        // The state and the mark are set by hand, so the throw does not have to wait for a warning
        // from the game.
        scene->m_iHazardState = EventLayer::kHazardWarned;
        scene->m_WarningSprite->setPosition(c.x, 0.95f * kH);
        scene->callBackwaterbottle(nullptr);
        ASSERT_NE(scene->m_pHazardBody, nullptr);
        EXPECT_FLOAT_EQ(scene->m_pHazardBody->GetLinearVelocity().x, c.vx);
        EXPECT_FLOAT_EQ(scene->m_pHazardBody->GetLinearVelocity().y, 0);
        EXPECT_FLOAT_EQ(scene->m_pHazardBody->GetAngularVelocity(), c.spin);
        EXPECT_NEAR(scene->m_pHazardBody->GetFixtureList()->GetDensity(), 10, 1e-4f);
        // The next case must start without a hazard in play.
        scene->RemoveHazard();
    }
}

TEST_F(BasketballCourtTest, HazardsGoWhenTheNetSwallowsThemOrTheyLeaveTheScreen) {
    PlayStage();
    struct Case {
        const char* name;
        eng::Vec2 at;  // where the hazard is put in play
        bool removed;
    };
    const eng::Vec2 net = scene->m_NetSprite->position();
    const Case cases[] = {
        {"in the net", net, true},
        {"above the screen", {0.5f * kW, kH + 40}, true},
        {"past the left edge", {-30, 0.5f * kH}, true},
        {"over the court", {0.5f * kW, 0.6f * kH}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->m_iHazardState = EventLayer::kHazardWarned;
        scene->m_WarningSprite->setPosition(0.5f * kW, 0.95f * kH);
        scene->callBackwaterbottle(nullptr);
        ASSERT_NE(scene->m_pHazardBody, nullptr);
        // Placed, stopped and made weightless, so that in the single frame that follows only the
        // place decides whether the hazard is removed.
        scene->m_pHazardBody->SetTransform({c.at.x / PTM_RATIO, c.at.y / PTM_RATIO}, 0);
        scene->m_pHazardBody->SetLinearVelocity({0, 0});
        scene->m_pHazardBody->SetGravityScale(0);
        harness.frame();
        EXPECT_EQ(scene->m_pHazardBody == nullptr, c.removed);
        // A hazard in flight keeps the warned state; only its removal sets the state back to none.
        EXPECT_EQ(scene->m_iHazardState,
                  c.removed ? EventLayer::kHazardNone : EventLayer::kHazardWarned);
        scene->RemoveHazard();
    }
}

TEST_F(BasketballCourtTest, AHazardLandingOnTheRightFloorIsRemoved) {
    PlayStage();
    scene->m_iHazardState = EventLayer::kHazardWarned;
    scene->m_WarningSprite->setPosition(0.8f * kW, 0.95f * kH);
    scene->callBackwaterbottle(nullptr);
    ASSERT_NE(scene->m_pHazardBody, nullptr);
    // Starts 60 points above the bottom edge in the right part of the court, falling at 10, so it
    // lands well within the half second.
    scene->m_pHazardBody->SetTransform({0.8f * kW / PTM_RATIO, 60 / PTM_RATIO}, 0);
    scene->m_pHazardBody->SetLinearVelocity({0, -10});
    harness.advance(0.5);
    EXPECT_EQ(scene->m_pHazardBody, nullptr);
    EXPECT_EQ(scene->m_iHazardState, EventLayer::kHazardNone);
}

}  // namespace
