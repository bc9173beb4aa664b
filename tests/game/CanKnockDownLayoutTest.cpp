// Where the can knock-down's layouts put their bodies: the stacks of the stage rounds from the
// picture heights, the single can-colour draw, and the ranking layouts' draws in their order.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

#include "GameBaseballLayout.h"
#include "data/BaseballLayouts.h"

namespace {

// Distinct heights, so a stack that mixes up R, B and C lands somewhere else.
constexpr float kRack = 12, kBox = 66, kCan = 56, kRedCan = 50;

LayoutScreen Screen(float w = 1280, float h = 720, float s = 1) {
    // Pictures are told apart by their text, not their address. Any name other than the rack, box
    // and red can counts as a plain can, so all the can colours share one height.
    return {w, h, s, [](const char* picture) {
                if (std::strcmp(picture, kRackPicture) == 0) return kRack;
                if (std::strcmp(picture, kBoxPicture) == 0) return kBox;
                if (std::strcmp(picture, kRedCanPicture) == 0) return kRedCan;
                return kCan;
            }};
}

// Hands out the given draws in order and counts them; past the end it gives 0.5.
struct Draws {
    std::deque<float> queue;
    int count = 0;
    // The returned function holds a pointer to this object, so the `Draws` must stay alive and in
    // place while a layout is planned.
    std::function<float()> fn() {
        return [this] {
            // Counted before the queue is looked at, so draws beyond the supplied ones show up in
            // `count` as well.
            ++count;
            if (queue.empty()) return 0.5f;
            const float d = queue.front();
            queue.pop_front();
            return d;
        };
    }
};

TEST(CanKnockDownLayout, StacksStandOnTheirRackFromTheBottomUp) {
    Draws draws{{0.0f}};
    const LayoutPlan plan = PlanLayout(14, Screen(), draws.fn());
    ASSERT_EQ(plan.targets.size(), 3u);
    const PlannedTarget& t = plan.targets[0];
    ASSERT_EQ(t.bodies.size(), 4u);
    const float y = 0.3f * 720;
    EXPECT_EQ(t.bodies[0].kind, BODY_RACK);
    EXPECT_FLOAT_EQ(t.bodies[0].at.x, 0.1f * 1280);
    EXPECT_FLOAT_EQ(t.bodies[0].at.y, y);
    // The inverted tower: can, box, top box.
    EXPECT_EQ(t.bodies[1].kind, BODY_CAN);
    // Each centre is the rack's height plus what lies below plus half of the body itself. With the
    // rack at 216 the can is at 216 + 12 + 28 = 256.
    EXPECT_FLOAT_EQ(t.bodies[1].at.y, y + kRack + kCan / 2);
    EXPECT_EQ(t.bodies[2].kind, BODY_BOX);
    // The whole can now lies below: 216 + 12 + 56 + 33 = 317.
    EXPECT_FLOAT_EQ(t.bodies[2].at.y, y + kRack + kCan + kBox / 2);
    EXPECT_EQ(t.bodies[3].kind, BODY_TOPBOX);
    EXPECT_FLOAT_EQ(t.bodies[3].at.y, y + kRack + 2 * kBox + kCan / 2);
    for (const PlannedBody& b : t.bodies) EXPECT_FLOAT_EQ(b.at.x, 0.1f * 1280);
    EXPECT_EQ(t.state, TARGET_CAN);
}

TEST(CanKnockDownLayout, RoundSevensMiddleCanStartsAboveItsRackWithNoBox) {
    Draws draws{{0.3f}};
    const LayoutPlan plan = PlanLayout(7, Screen(800, 480, 480.0f / 720), draws.fn());
    ASSERT_EQ(plan.targets.size(), 3u);
    const PlannedTarget& middle = plan.targets[1];
    ASSERT_EQ(middle.bodies.size(), 2u);
    const float s = 480.0f / 720;
    // 144 + (33 + 28) x 2/3 = 184.67. The picture heights shrink with the scale, while the 0.3 is
    // a share of the real screen height.
    EXPECT_FLOAT_EQ(middle.bodies[1].at.y, 0.3f * 480 + (kBox / 2 + kCan / 2) * s);
    EXPECT_EQ(plan.targets[0].bodies.size(), 3u);  // box and can
}

TEST(CanKnockDownLayout, BoxOnlyTargetsStartCleared) {
    struct Case {
        int round;
        std::size_t targets, cleared;
    };
    const Case cases[] = {{8, 4, 1}, {9, 4, 3}, {10, 5, 2}, {1, 3, 0}, {13, 2, 0}};
    for (const Case& c : cases) {
        Draws draws;
        const LayoutPlan plan = PlanLayout(c.round, Screen(), draws.fn());
        ASSERT_EQ(plan.targets.size(), c.targets) << c.round;
        std::size_t cleared = 0;
        for (const PlannedTarget& t : plan.targets) {
            bool hasCan = false;
            for (const PlannedBody& b : t.bodies) hasCan = hasCan || b.kind == BODY_CAN;
            // A target counts as a can target only if a can stands on it, so the expected state is
            // worked out from the planned bodies and not from a list.
            EXPECT_EQ(t.state, hasCan ? TARGET_CAN : TARGET_CLEAR) << c.round;
            // The comparison adds 1 for a cleared target and 0 otherwise.
            cleared += t.state == TARGET_CLEAR;
        }
        EXPECT_EQ(cleared, c.cleared) << c.round;
    }
}

TEST(CanKnockDownLayout, OneColourDrawPerCallAndStripedCansInTheirRounds) {
    struct Case {
        float draw;
        const char* colour;
    };
    // One draw from each fifth of the range, with 0.999 close to the upper end to show that the
    // last colour still covers it.
    const Case colours[] = {{0.05f, "Image/Baseball/can-blue.png"},
                            {0.25f, "Image/Baseball/can-green.png"},
                            {0.45f, "Image/Baseball/can-grey.png"},
                            {0.65f, "Image/Baseball/can-orange.png"},
                            {0.999f, "Image/Baseball/can-red.png"}};
    for (int round = 1; round <= kBaseballLayoutCount; ++round) {
        // In these rounds the cans use the red can's picture, yet the colour is still drawn and
        // stored in `canPicture`. Skipping the draw there would shift the later random values.
        const bool striped = round == 5 || round == 6 || round == 9 || round == 10 || round == 15;
        for (const Case& c : colours) {
            // A fresh queue for each plan, so the count of 1 below belongs to this call alone.
            Draws draws{{c.draw}};
            const LayoutPlan plan = PlanLayout(round, Screen(), draws.fn());
            EXPECT_EQ(draws.count, 1) << round;
            EXPECT_STREQ(plan.canPicture, c.colour);
            for (const PlannedTarget& t : plan.targets)
                for (const PlannedBody& b : t.bodies) {
                    if (b.kind != BODY_CAN) continue;
                    EXPECT_STREQ(b.picture, striped ? kRedCanPicture : c.colour) << round;
                }
        }
    }
}

TEST(CanKnockDownLayout, OtherRoundsBuildNothingButStillDrawTheColour) {
    // 0 and 16 sit just outside the stage rounds, which makes them the likely slips of an index.
    for (int round : {0, 16, 99, 101}) {
        Draws draws;
        EXPECT_TRUE(PlanLayout(round, Screen(), draws.fn()).targets.empty()) << round;
        EXPECT_EQ(draws.count, 1) << round;
    }
}

TEST(CanKnockDownLayout, RankingLayoutAPutsThreeCansOnRacksFromElevenDraws) {
    // colour, d, then x, y, e for each of the three targets.
    Draws draws{{0.85f, 0.5f, 0.0f, 0.5f, 0.9f, 0.99f, 0.2f, 0.4f, 0.5f, 0.0f, 0.4f}};
    const LayoutPlan plan = PlanLayout(kRankingLayoutRound, Screen(), draws.fn());
    // One draw for the colour, one for `d` and three for each of the three targets. The count
    // matters as much as the values, since one draw more or less would move everything after it.
    EXPECT_EQ(draws.count, 11);
    ASSERT_EQ(plan.targets.size(), 3u);
    const float w = 1280, h = 720;
    // Each target takes its own three draws: x is a fifth of the width times the draw, plus a
    // twentieth. The results are 64, 317.44 and 192.
    const float xs[] = {0.0f * w / 5 + w / 20, 0.99f * w / 5 + w / 20, 0.5f * w / 5 + w / 20};
    // The three targets have separate height bands, each a tenth of the screen high and starting
    // at 0, 0.3 and 0.6 of it: 36, 230.4 and 432.
    const float ys[] = {0.5f * h / 10, 0.2f * h / 10 + 0.3f * h, 0.0f * h / 10 + 0.6f * h};
    // The third draw of each target picks the can: 0.9 gives a plain one, 0.4 a red one.
    const int kinds[] = {BODY_CAN, BODY_REDCAN, BODY_REDCAN};
    for (std::size_t i = 0; i < 3; ++i) {
        const PlannedTarget& t = plan.targets[i];
        ASSERT_EQ(t.bodies.size(), 2u);
        EXPECT_EQ(t.state, TARGET_CAN);
        EXPECT_NEAR(t.bodies[0].at.x, xs[i], 1e-3) << i;
        EXPECT_NEAR(t.bodies[0].at.y, ys[i], 1e-3) << i;
        EXPECT_EQ(t.bodies[1].kind, kinds[i]) << i;
        const float can = kinds[i] == BODY_CAN ? kCan : kRedCan;
        // A whole can height above the rack's centre: it settles by falling.
        EXPECT_NEAR(t.bodies[1].at.y, ys[i] + can, 1e-3) << i;
        EXPECT_STREQ(t.bodies[1].picture,
                     kinds[i] == BODY_CAN ? "Image/Baseball/can-red.png" : kRedCanPicture);
    }
}

TEST(CanKnockDownLayout, RankingLayoutBPutsTwoCansOnBoxesFromEightDraws) {
    // The second draw, 0.49, selects this layout, where 0.5 selected the other one, so the two
    // tests together pin the boundary.
    Draws draws{{0.1f, 0.49f, 0.5f, 1.0f, 0.5f, 0.0f, 0.0f, 0.7f}};
    const LayoutPlan plan = PlanLayout(kRankingLayoutRound, Screen(1920, 1080, 1.5f), draws.fn());
    EXPECT_EQ(draws.count, 8);
    ASSERT_EQ(plan.targets.size(), 2u);
    const float h = 1080, s = 1.5f;
    // Bands of a quarter of the height: 270 + 54 = 324 for the first target and 0 + 540 = 540 for
    // the second.
    const float ys[] = {1.0f * h / 4 + h / 20, 0.0f * h / 4 + h / 2};
    for (std::size_t i = 0; i < 2; ++i) {
        const PlannedTarget& t = plan.targets[i];
        ASSERT_EQ(t.bodies.size(), 3u);
        EXPECT_NEAR(t.bodies[0].at.y, ys[i], 1e-3);
        EXPECT_EQ(t.bodies[1].kind, BODY_BOX);
        // A whole box height above the rack's centre, scaled: 324 + 66 x 1.5 = 423 for the first
        // target.
        EXPECT_NEAR(t.bodies[1].at.y, ys[i] + kBox * s, 1e-3);
        const bool plain = t.bodies[2].kind == BODY_CAN;
        // The can goes a further whole can height up: 423 + 56 x 1.5 = 507. The height follows the
        // kind actually planned, so a wrong kind is reported by the two checks after the loop.
        EXPECT_NEAR(t.bodies[2].at.y, ys[i] + kBox * s + (plain ? kCan : kRedCan) * s, 1e-3);
    }
    // The deciding draws are 0.5 and 0.7. With 0.4 giving a red can in the other layout, the plain
    // can begins somewhere above 0.4 and no later than 0.5.
    EXPECT_EQ(plan.targets[0].bodies[2].kind, BODY_CAN);
    EXPECT_EQ(plan.targets[1].bodies[2].kind, BODY_CAN);
}

}  // namespace
