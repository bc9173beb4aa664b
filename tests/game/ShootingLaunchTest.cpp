// The shooting event's launch plans: each round's family, pictures, edge, lane, speed and spin,
// with the draws counted, since a replay with a fixed seed depends on their number and order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameShootingKinds.h"
#include "GameShootingLaunch.h"

namespace {

using namespace shooting;

// Feeds the launch planners scripted random numbers and compares the returned plan field by field.
// Each table row holds a round, the draws in the order the plan takes them and the launch they
// must give. A fresh Script serves every row and counts its use, and ExpectLaunch demands that the
// script was used up exactly, so an added or dropped draw fails even when the launch looks right.
// The tables run on this screen at scale 1, while the scaling tests pass values of their own.
constexpr eng::Size kScreen{1280, 720};

// Hands out scripted draws and counts them; a plan that asks for more than the script holds
// fails the test instead of reading past it.
struct Script {
    std::vector<float> values;
    std::size_t used = 0;
    // The returned function keeps a pointer to this Script, so the Script has to stay alive and in
    // place until the plan has finished.
    Draw draw() {
        return [this] {
            // The lambda returns a value, so a fatal ASSERT cannot be used here; the failure is
            // recorded and the plan goes on with 0.
            EXPECT_LT(used, values.size()) << "a draw beyond the script";
            return used < values.size() ? values[used++] : 0.0f;
        };
    }
};

// The point is in screen units, as in x 1280 for the right edge, and a negative x velocity flies
// left. For a row with kind 0 just the round and the draws matter; the remaining fields are not
// compared.
struct LaunchCase {
    const char* what;
    int round;
    std::vector<float> draws;
    int kind;  // 0: nothing launched
    std::string picture;
    eng::Vec2 point;
    b2Vec2 velocity;
    float spin;
};

void ExpectLaunch(const LaunchCase& c, const std::optional<Launch>& launch, const Script& s) {
    // Checked before the early return, so a row that launches nothing still proves how many draws
    // the refusal costs.
    EXPECT_EQ(s.used, c.draws.size()) << "draws taken";
    if (c.kind == 0) {
        EXPECT_FALSE(launch.has_value());
        return;
    }
    // Stops this helper before the empty optional is read; the calling loop goes on with its next
    // row.
    ASSERT_TRUE(launch.has_value());
    EXPECT_EQ(launch->kind, c.kind);
    EXPECT_EQ(std::string(launch->picture), c.picture);
    EXPECT_FLOAT_EQ(launch->point.x, c.point.x);
    EXPECT_FLOAT_EQ(launch->point.y, c.point.y);
    EXPECT_FLOAT_EQ(launch->velocity.x, c.velocity.x);
    EXPECT_FLOAT_EQ(launch->velocity.y, c.velocity.y);
    EXPECT_FLOAT_EQ(launch->spin, c.spin);
}

// In round 1 the first draw picks the kind: below 0.15 a bonus, strictly between 0.3 and 0.9 an
// ordinary plane, otherwise nothing. With {0.5, 0.15, 0.7} the plane is ordinary, 0.15 picks the
// green picture and 0.7 the right edge. A bonus plane has no picture draw, so {0.1, 0.2} ends with
// the side. Lower lanes climb faster to stay in view: y 576 goes with 5, y 216 with 15.
const std::vector<LaunchCase>& TargetCases() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<LaunchCase> cases = {
        {"round 1 plane from the right",
         1,
         {0.5f, 0.15f, 0.7f},
         BODY_TARGET,
         "Image/Shooting/p-airplaingreen.png",
         {1280, 576},
         {-20, 5},
         0},
        {"round 1 bonus plane from the left",
         1,
         {0.1f, 0.2f},
         BODY_BONUS_TARGET,
         "Image/Shooting/airplainblue-1.png",
         {0, 576},
         {20, 5},
         0},
        {"a side draw of exactly one half launches on the left",
         1,
         {0.5f, 0.0f, 0.5f},
         BODY_TARGET,
         "Image/Shooting/airplainorange-1.png",
         {0, 576},
         {20, 5},
         0},
        {"c between the bonus and the ordinary band", 1, {0.2f}, 0, "", {}, {}, 0},
        {"c at the bonus band's end", 1, {0.15f}, 0, "", {}, {}, 0},
        {"c at the ordinary band's start", 1, {0.3f}, 0, "", {}, {}, 0},
        {"c from 0.9", 1, {0.9f}, 0, "", {}, {}, 0},
        {"round 2 low lane",
         2,
         {0.5f, 0.9f, 0.1f},
         BODY_TARGET,
         "Image/Shooting/airplane3.png",
         {1280, 288},
         {-20, 10},
         0},
        {"round 2 high lane from the left",
         2,
         {0.1f, 0.2f, 0.9f},
         BODY_BONUS_TARGET,
         "Image/Shooting/airplane1-1.png",
         {0, 576},
         {20, 5},
         0},
        {"round 3 middle lane from the right",
         3,
         {0.5f, 0.9f, 0.5f},
         BODY_TARGET,
         "Image/Shooting/airplane4.png",
         {1280, 360},
         {-23, 10},
         0},
        {"round 3 right lane at 0.33 is the low one",
         3,
         {0.5f, 0.9f, 0.33f},
         BODY_TARGET,
         "Image/Shooting/airplane4.png",
         {1280, 216},
         {-23, 15},
         0},
        {"round 3 low lane from the left",
         3,
         {0.1f, 0.1f, 0.2f},
         BODY_BONUS_TARGET,
         "Image/Shooting/airplane2-2.png",
         {0, 216},
         {23, 15},
         0},
        {"round 4 green can spins either way round",
         4,
         {0.5f, 0.4f, 0.1f, 0.5f},
         BODY_TARGET,
         "Image/goalpost/can-green.png",
         {0, 576},
         {25, 5},
         3},
        {"round 4 orange can from the right",
         4,
         {0.5f, 0.5f, 0.9f, 0.1f},
         BODY_TARGET,
         "Image/goalpost/can-orange.png",
         {1280, 576},
         {-25, 5},
         3},
        {"round 5 board, lowest lane, slowest",
         5,
         {0.5f, 0.25f, 0.0f, 0.6f, 0.0f, 0.2f},
         BODY_TARGET,
         "Image/Shooting/target3.png",
         {1280, 72},
         {-25, 18},
         0},
        {"round 9 bonus can from the left spins back",
         9,
         {0.1f, 0.5f, 0.3f, 0.99f, 0.7f},
         BODY_BONUS_TARGET,
         "Image/Baseball/can-reds.png",
         {0, 576},
         {42, 4},
         -3},
        {"round 14 can from the right spins forward",
         14,
         {0.1f, 1.0f - 1e-7f, 0.3f, 0.5f, 0.1f},
         BODY_BONUS_TARGET,
         "Image/Baseball/can-reds.png",
         {1280, 360},
         {-62, 10},
         3},
        {"ranking picks round 6's planes",
         kRankingRound,
         {0.5f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 0.9f},
         BODY_TARGET,
         "Image/Shooting/airplainorange-1.png",
         {0, 360},
         {33, 10},
         0},
        {"round 16 has no pattern", 16, {0.5f, 0.5f}, 0, "", {}, {}, 0},
        {"round 0 has no pattern", 0, {0.5f}, 0, "", {}, {}, 0},
    };
    return cases;
}

TEST(ShootingLaunch, TargetsFollowTheirRoundsPattern) {
    for (const LaunchCase& c : TargetCases()) {
        SCOPED_TRACE(c.what);
        Script script{c.draws};
        // The plan is made before ExpectLaunch is entered, and the script goes in by reference, so
        // the count read there is the final one.
        ExpectLaunch(c, PlanTarget(c.round, script.draw(), kScreen, 1), script);
    }
}

TEST(ShootingLaunch, TargetSpeedsAndClimbScaleWithTheScreen) {
    // The draws mean an ordinary plane, the right edge and the upper lane, which at scale 1 would
    // fly at {-20, 5}.
    Script script{{0.5f, 0.9f, 0.9f}};
    const auto launch = PlanTarget(2, script.draw(), {1920, 1080}, 1.5f);
    ASSERT_TRUE(launch);
    EXPECT_FLOAT_EQ(launch->velocity.x, -30);
    EXPECT_FLOAT_EQ(launch->velocity.y, 7.5f);
    EXPECT_FLOAT_EQ(launch->point.x, 1920);
    // Positions follow the screen size, not the scale factor: the upper lane is 0.8 of the height,
    // so 576 of 720 becomes 864 of 1080.
    EXPECT_FLOAT_EQ(launch->point.y, 864);
}

// After the odds draw, the launching rows of rounds 4 to 10 take lane, speed and side, in that
// order. Round 4's {0.7, 0.0, 0.5, 0.2} passes the odds, takes the lowest lane at y 72, the middle
// speed 20 and the right edge, hence {-20, 18}. A side draw below one half means the right edge
// here, the reverse of round 1's planes. Failed odds cost one draw, and round 3 returns before
// taking any.
const std::vector<LaunchCase>& BombCases() {
    static const std::vector<LaunchCase> cases = {
        {"no bombs before round 4", 3, {}, 0, "", {}, {}, 0},
        {"round 4 bomb, lowest lane",
         4,
         {0.7f, 0.0f, 0.5f, 0.2f},
         BODY_BOMB,
         "Image/Shooting/bombitem.png",
         {1280, 72},
         {-20, 18},
         0},
        {"round 5 at 0.6 makes none", 5, {0.6f}, 0, "", {}, {}, 0},
        {"round 6 above 0.4",
         6,
         {0.5f, 0.5f, 1.0f - 1e-7f, 0.7f},
         BODY_BOMB,
         "Image/Shooting/bombitem.png",
         {0, 360},
         {25, 10},
         0},
        {"round 7 at 0.4 makes none", 7, {0.4f}, 0, "", {}, {}, 0},
        {"round 8 second bomb spins",
         8,
         {0.3f, 0.99f, 0.0f, 0.6f},
         BODY_BOMB2,
         "Image/Shooting/bombitem2.png",
         {0, 576},
         {10, 4},
         3},
        {"round 9 second bomb from 0.2",
         9,
         {0.2f, 0.5f, 0.5f, 0.1f},
         BODY_BOMB2,
         "Image/Shooting/bombitem2.png",
         {1280, 360},
         {-15, 10},
         3},
        {"round 9 below 0.2 makes none", 9, {0.19f}, 0, "", {}, {}, 0},
        {"round 10 from one half a bomb",
         10,
         {0.5f, 0.5f, 0.5f, 0.9f},
         BODY_BOMB,
         "Image/Shooting/bombitem.png",
         {0, 360},
         {20, 10},
         0},
        {"round 10 below one half a second bomb",
         10,
         {0.49f, 0.5f, 0.5f, 0.9f},
         BODY_BOMB2,
         "Image/Shooting/bombitem2.png",
         {0, 360},
         {15, 10},
         3},
        {"ranking plays as round 7",
         kRankingRound,
         {0.99f, 0.3f, 0.45f, 0.5f, 0.5f, 0.1f},
         BODY_BOMB,
         "Image/Shooting/bombitem.png",
         {1280, 360},
         {-20, 10},
         0},
        {"ranking never makes a second bomb", kRankingRound, {0.0f, 0.3f, 0.1f}, 0, "", {}, {}, 0},
    };
    return cases;
}

TEST(ShootingLaunch, BombsFollowTheirRoundsOdds) {
    for (const LaunchCase& c : BombCases()) {
        SCOPED_TRACE(c.what);
        Script script{c.draws};
        ExpectLaunch(c, PlanObstacle(c.round, 0, script.draw(), kScreen, 1), script);
    }
}

// Even a hundredth of a second left on the item is enough to refuse. A first draw of 0.9 would
// launch a bomb in round 12 otherwise, so the refusal can be due to nothing but the item.
TEST(ShootingLaunch, NoBombWhileTheNoBombItemRunsAndNoDrawIsTaken) {
    Script script{{0.9f, 0.5f, 0.5f, 0.5f}};
    EXPECT_FALSE(PlanObstacle(12, 0.01f, script.draw(), kScreen, 1));
    EXPECT_EQ(script.used, 0u);
}

TEST(ShootingLaunch, BombBaseSpeedIsNotScaledButItsSpreadAndClimbAre) {
    Script first{{0.9f, 0.0f, 0.75f, 0.1f}};
    const auto bomb = PlanObstacle(12, 0, first.draw(), kScreen, 2);
    ASSERT_TRUE(bomb);
    // The speed draw 0.75 maps to 0.5 on a range from -1 to 1. The spread is then 0.5 * 5 * 2 = 5
    // on top of the base 20, giving 25 to the left.
    EXPECT_FLOAT_EQ(bomb->velocity.x, -(0.5f * 5 * 2 + 20));
    // The lowest lane climbs at 18, doubled by the scale of 2.
    EXPECT_FLOAT_EQ(bomb->velocity.y, 36);
    Script second{{0.1f, 0.0f, 0.25f, 0.1f}};
    const auto other = PlanObstacle(12, 0, second.draw(), kScreen, 2);
    ASSERT_TRUE(other);
    // A first draw of 0.1 picks the second bomb with its lower base of 15. The speed draw 0.25
    // maps to -0.5, so the spread takes 5 off and leaves 10.
    EXPECT_FLOAT_EQ(other->velocity.x, -(-0.5f * 5 * 2 + 15));
}

// The threshold 0.8 itself counts as high. After a bomb attempt even 0.99 is refused, which keeps
// two attempts from following each other.
TEST(ShootingLaunch, TickTriesABombOnlyOnAHighDrawAfterATargetAttempt) {
    struct {
        float draw;
        bool lastWasBomb;
        bool bomb;
    } const cases[] = {
        {0.79f, false, false}, {0.8f, false, true}, {0.99f, false, true},
        {0.99f, true, false},  {0.1f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        EXPECT_EQ(TickTriesBomb(c.draw, c.lastWasBomb), c.bomb);
    }
}

}  // namespace
