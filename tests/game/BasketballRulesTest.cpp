// The basketball's scene-free rules, each against a table of the cases that tell a right rule
// from a near miss: band edges, thresholds and the scale rule of the throw.

#include <gtest/gtest.h>

#include <string>

#include "GameBasketballRules.h"

using namespace basketball;

namespace {

constexpr eng::Size kScreen{1280, 720};

TEST(BasketballRules, HoopArtFollowsTheScreenHeightBands) {
    struct Case {
        float h;
        std::string folder;
    };
    // Heights of 599 and 600, and of 899 and 900, pin the first height of each larger picture set.
    // The outer two show that the lowest and highest bands are open-ended.
    for (const Case& c : {Case{320, "480"}, Case{599, "480"}, Case{600, "720"}, Case{899, "720"},
                          Case{900, "1080"}, Case{2340, "1080"}}) {
        SCOPED_TRACE(c.h);
        const HoopArt art = HoopArtForHeight(c.h);
        EXPECT_EQ(std::string(art.hoop), "Image/Basketball/" + c.folder + "/goalpost.png");
        EXPECT_EQ(std::string(art.net), "Image/Basketball/" + c.folder + "/net.png");
        EXPECT_EQ(std::string(art.shape), "basket" + c.folder);
    }
}

TEST(BasketballRules, HoopStandsAtTheLeftEdgeAndTheNetHangsBelowItsRim) {
    const eng::Size hoop{260, 200};
    const eng::Vec2 at = HoopPlace(kScreen, hoop);
    // A thirtieth of the screen width is left free, then half the hoop's width leads to its
    // centre: 42.67 + 130 = 172.67. The height is half of 720.
    EXPECT_FLOAT_EQ(at.x, 1280.0f / 30 + 130);
    EXPECT_FLOAT_EQ(at.y, 360);
    const eng::Vec2 net = NetPlace({100, 400}, hoop);
    // The offsets are shares of the hoop's own size: 20.8 to the right and 68 down, which puts the
    // net at (120.8, 332).
    EXPECT_FLOAT_EQ(net.x, 100 + 260 * 0.08f);
    EXPECT_FLOAT_EQ(net.y, 400 - 200 * 0.34f);
}

TEST(BasketballRules, OnlyTheMiddleOfTheNetScoresWithTheBallsTopPoint) {
    // A net box 100 wide and 50 high at (200, 100): the basket is x 220..280, y 100..150.
    const eng::Rect basket = BasketRect({200, 100, 100, 50});
    struct Case {
        float x, top;
        bool scores;
    };
    // No case lies exactly on an edge of the basket, so whether the edges themselves count is left
    // open here.
    const Case cases[] = {
        {250, 140, true},  {221, 101, true},  {279, 149, true},  // inside
        {215, 120, false}, {285, 120, false},                    // the net's outer fifths
        {250, 155, false}, {250, 95, false},                     // above the rim, below the net
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.top);
        // A ball 40 high at scale 0.5: its tested point is 2 below the top of its box.
        const eng::Rect box{c.x - 10, c.top + 2 - 20, 20, 20};
        // For a wanted top of 140 the 20-point box spans y 122 to 142 and its centre is 132, so
        // the tested point must come out at 140.
        const eng::Vec2 p = BallTopPoint({c.x, c.top + 2 - 10}, box, 40, 0.5f);
        EXPECT_FLOAT_EQ(p.y, c.top);
        EXPECT_EQ(basket.contains(p), c.scores);
    }
}

TEST(BasketballRules, ABasketComesDownThroughTheTopOfTheRectangle) {
    const eng::Rect basket{220, 100, 60, 50};  // top at 150
    struct Case {
        const char* name;
        eng::Vec2 point;
        float fall;  // points moved relative to the net in the last frame
        bool basket;
    };
    // The point's earlier height relative to the net is its height now minus `fall`. From 145 with
    // -8 it was at 153, above the top at 150, so it came in through the top. From 120 with -4 it
    // was at 124, already inside, and does not count. The last case gets its -10 from the net's
    // movement alone, which is why the rule takes relative motion.
    const Case cases[] = {
        {"dropped in from above", {250, 145}, -8, true},
        {"just past the top", {250, 149.5f}, -1, true},
        {"flying in flat through the side", {250, 120}, 0, false},
        {"sinking slowly inside", {250, 120}, -4, false},
        {"rising inside", {250, 145}, 8, false},
        {"dropping beside it", {215, 145}, -8, false},
        {"a still ball the net rose under", {250, 145}, -10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DropsIntoBasket(basket, c.point, c.fall), c.basket);
    }
}

TEST(BasketballRules, ASwipeThrowsOnlyLeftwardsAndFarEnough) {
    struct Case {
        const char* name;
        float dx;  // leftwards is negative
        bool lifted;
        bool throws;
    };
    const float w = 1200;  // thresholds of 400 and 40 points, exact in floats
    // A swipe of exactly the threshold does not throw, one point more does. The last case covers
    // 240 points, far beyond the 40 that are enough on lifting but short of the 400 needed while
    // the finger still moves.
    const Case cases[] = {
        {"right while moving", w / 2, false, false},
        {"right when lifted", w / 2, true, false},
        {"a third while moving", -w / 3, false, false},
        {"past a third while moving", -w / 3 - 1, false, true},
        {"a thirtieth when lifted", -w / 30, true, false},
        {"past a thirtieth when lifted", -w / 30 - 1, true, true},
        {"a fifth still moving", -w / 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsThrowSwipe(900, 900 + c.dx, w, c.lifted), c.throws);
    }
}

TEST(BasketballRules, TheSwipeIsDividedByTheScaleBelow1280PointsAndMultipliedFrom1280) {
    struct Case {
        float width, scale, seconds;
        b2Vec2 velocity;
    };
    // A swipe of (-200, 100) points: 200 / (0.2 x 50) = 20 m/s before the scale.
    const Case cases[] = {
        {800, 0.625f, 0.2f, {-20 / 0.625f, 10 / 0.625f}},
        {1279, 0.5f, 0.2f, {-40, 20}},
        {1280, 1.0f, 0.2f, {-20, 10}},
        {1920, 1.5f, 0.2f, {-30, 15}},
        {1280, 1.0f, 0.0f, {-400, 200}},  // no time measured counts as 0.01 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " at " << c.scale);
        // The width picks the branch, not the scale: at 1279 points and scale 0.5 the 20 m/s
        // become 20 / 0.5 = 40, while at 1920 and scale 1.5 they become 20 x 1.5 = 30. With no
        // time measured, 200 / (0.01 x 50) gives 400 instead of a division by zero.
        const b2Vec2 v = ThrowVelocity({-200, 100}, c.seconds, c.width, c.scale);
        EXPECT_NEAR(v.x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-3f);
    }
}

TEST(BasketballRules, SpentBallsLeaveByTheEdgesRollBackOrLieStillOnTheHoopsSide) {
    struct Case {
        const char* name;
        BallSeen ball;
        bool spent;
    };
    // Two thirds of the width, about 853.3; the cases step one point to either side of it.
    const float line = 1280.0f * 2 / 3;
    // Being asleep, not having zero speed, marks a ball that lies still: at the same spot with
    // speed 0 the sleeping ball is spent and the waking one stays. The ball in the shooter's hands
    // sleeps too, and is kept only because it is right of the line.
    const Case cases[] = {
        {"off the left edge", {{-1, 300}, -5, false}, true},
        {"fallen through the open floor", {{300, -1}, -2, false}, true},
        {"flying left", {{700, 300}, -20, false}, false},
        {"waiting in the shooter's hands", {{1080, 150}, 0, true}, false},
        {"rolling back right of the line", {{line + 1, 30}, 0.5f, false}, true},
        {"rolling right, left of the line", {{line - 1, 30}, 0.5f, false}, false},
        {"beyond the speed the rule looks at", {{1000, 300}, 1000, false}, false},
        {"asleep left of the line", {{line - 1, 10}, 0, true}, true},
        {"asleep right of the line", {{line + 1, 10}, 0, true}, false},
        {"awake and still left of the line", {{line - 1, 10}, 0, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSpentBall(c.ball, kScreen), c.spent);
    }
}

TEST(BasketballRules, TheHoopStandsInRoundsOneAndTwoThenSpeedsUpToRoundNine) {
    const float s = 0.5f;
    // From round 3 the speed grows by 3 a round, 3 x (round - 2), until round 9 reaches 21 and it
    // stays there. The scale multiplies the result, so round 9 gives 10.5 here.
    const float expected[] = {0, 0, 3, 6, 9, 12, 15, 18, 21, 21, 21, 21, 21, 21, 21};
    for (int round = 1; round <= 15; ++round) {
        SCOPED_TRACE(round);
        EXPECT_FLOAT_EQ(StageHoopSpeed(round, s), expected[round - 1] * s);
    }
}

TEST(BasketballRules, DefendersComeOutFromRoundTenFasterInEachBand) {
    struct Case {
        int round;
        std::size_t count;
        float speed;  // at scale 2
    };
    // The count steps up at rounds 10, 12 and 15. Speed does not rise from every round to the
    // next: round 12 brings a second defender and falls back to round 10's speed of 5, after 11 in
    // round 11.
    const Case cases[] = {{1, 0, 0},  {9, 0, 0},   {10, 1, 5}, {11, 1, 11},
                          {12, 2, 5}, {14, 2, 17}, {15, 3, 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.round);
        EXPECT_EQ(DefenderPlaces(c.round).size(), c.count);
        // Rounds without defenders have no speed to check; their 0 in the table is only a filler.
        if (c.count > 0) {
            EXPECT_FLOAT_EQ(DefenderSpeed(c.round, 2), c.speed);
        }
    }
    // Safe to index because the loop has gone through the counts of rounds 10 and 15.
    EXPECT_FLOAT_EQ(DefenderPlaces(10)[0].x, 0.3f);
    EXPECT_FLOAT_EQ(DefenderPlaces(13)[1].y, 0.3f);
    EXPECT_FLOAT_EQ(DefenderPlaces(15)[2].x, 0.4f);
    EXPECT_FLOAT_EQ(DefenderPlaces(15)[2].y, 0.2f);
}

}  // namespace
