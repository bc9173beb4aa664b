// The heading rules that need no scene: the ground lines of the rounds, the wind each round
// draws and its arrow, where a ball is served, the coins of a point and the finger control.

#include <gtest/gtest.h>

#include <cmath>

#include "GameSoccerGround.h"
#include "GameSoccerRules.h"

namespace {

// Every expected number below is worked out for this size, for example 0.1 h = 72 and 0.01 w =
// 12.8.
constexpr eng::Size kScreen{1280, 720};

// ---- ground lines ----

struct HeightCase {
    HeadingGround ground;
    float x;
    float height;
};

class GroundHeightTest : public ::testing::TestWithParam<HeightCase> {};

// Checks the continuous line that the cat walks on. The physics edges are built separately and are
// checked under GroundEdges.
TEST_P(GroundHeightTest, StandsOnTheRoundsLine) {
    const HeightCase c = GetParam();
    EXPECT_NEAR(HeadingGroundHeight(c.ground, c.x, kScreen), c.height, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, GroundHeightTest,
    ::testing::Values(
        HeightCase{HeadingGround::Flat, 0, 72}, HeightCase{HeadingGround::Flat, 1280, 72},
        HeightCase{HeadingGround::Rising, 0, 7.2f}, HeightCase{HeadingGround::Rising, 640, 71.2f},
        HeightCase{HeadingGround::Hill, 100, 20},
        // The plateau begins at 0.41 w, below the slope's own height there.
        HeightCase{HeadingGround::Hill, 524.7f, 104.94f},
        HeightCase{HeadingGround::Hill, 524.8f, 102.4f},
        HeightCase{HeadingGround::Hill, 780.7f, 102.4f},
        HeightCase{HeadingGround::Hill, 781, 99.8f}, HeightCase{HeadingGround::Hill, 1280, 0},
        HeightCase{HeadingGround::Falling, 0, 288}, HeightCase{HeadingGround::Falling, 640, 96}));

// The edge under x, interpolated between its two vertices.
float EdgeHeight(const std::vector<eng::Vec2>& v, float x) {
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        // Where two edges share a vertex the left one answers, and both give the same height
        // there.
        if (x < v[i].x || x > v[i + 1].x) continue;
        const float t = (x - v[i].x) / (v[i + 1].x - v[i].x);
        return v[i].y + t * (v[i + 1].y - v[i].y);
    }
    // No edge covers x. NAN compares false with everything, so EXPECT_NEAR fails instead of
    // accepting a made-up height.
    return NAN;
}

TEST(GroundEdges, FlatGroundIsOneEdgeAcrossTheScreen) {
    const auto v = HeadingGroundVertices(HeadingGround::Flat, kScreen);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0], (eng::Vec2{0, 72}));
    EXPECT_EQ(v[1], (eng::Vec2{1280, 72}));
}

// Pins the vertices at index 0, 50 and 100. Rising at index 50 lies at x 640 but takes its height
// from 49 x 12.8 = 627.2, giving 69.92 where the line itself has 71.2. The hill's last vertex
// comes to -253.44 + 99.84 + 151.04 = -2.56, just below the bottom of the screen.
TEST(GroundEdges, SlopesLagOneStepBehindTheLine) {
    struct Case {
        HeadingGround ground;
        eng::Vec2 first, fiftieth, last;
    };
    // x_i = 12.8 i; vertex i takes its height from x_(i-1).
    const Case cases[] = {
        {HeadingGround::Rising,
         {0, 7.2f},
         {640, 7.2f + 0.1f * 627.2f},
         {1280, 7.2f + 0.1f * 1267.2f}},
        {HeadingGround::Falling,
         {0, 288},
         {640, 288 - 0.3f * 627.2f},
         {1280, 288 - 0.3f * 1267.2f}},
        // The plateau keeps vertex 40's height, 0.2 x x_39 = 0.078 w.
        {HeadingGround::Hill,
         {0, 0},
         {640, 99.84f},
         {1280, -0.2f * 1267.2f + 99.84f + 0.2f * 755.2f}},
    };
    for (const Case& c : cases) {
        const auto v = HeadingGroundVertices(c.ground, kScreen);
        // Fatal on purpose, since the checks below index the vector up to 100. A chain of n edges
        // has n + 1 vertices.
        ASSERT_EQ(v.size(), std::size_t(kHeadingSlopeEdges + 1));
        EXPECT_NEAR(v[0].x, c.first.x, 1e-3f);
        EXPECT_NEAR(v[0].y, c.first.y, 1e-3f);
        EXPECT_NEAR(v[50].x, c.fiftieth.x, 1e-3f);
        EXPECT_NEAR(v[50].y, c.fiftieth.y, 1e-3f);
        EXPECT_NEAR(v[100].x, c.last.x, 1e-3f);
        EXPECT_NEAR(v[100].y, c.last.y, 1e-3f);
    }
}

TEST(GroundEdges, TheCatStandsWithinAFewPointsOfTheEdgesEverywhere) {
    // The lag and the hill's corners put the edges a little off the line the cat walks on;
    // far off, the cat would float or sink into the grass.
    for (HeadingGround g : {HeadingGround::Rising, HeadingGround::Hill, HeadingGround::Falling}) {
        const auto v = HeadingGroundVertices(g, kScreen);
        // Samples from 5 to 1255, all inside the span of the edges. The lag alone costs up to 0.3
        // x 12.8 = 3.84 points on Falling, the steepest slope, so a tolerance of 6 leaves a little
        // room for the corners of the hill.
        for (float x = 5; x < 1280; x += 25)
            EXPECT_NEAR(EdgeHeight(v, x), HeadingGroundHeight(g, x, kScreen), 6.0f)
                << int(g) << " at x " << x;
    }
}

TEST(GroundEdges, EachGroundHasItsBackground) {
    EXPECT_STREQ(HeadingBackground(HeadingGround::Rising, 0.9f), "Image/Soccer/headingback-2.png");
    EXPECT_STREQ(HeadingBackground(HeadingGround::Hill, 0.9f), "Image/Soccer/headingback-1.png");
    EXPECT_STREQ(HeadingBackground(HeadingGround::Falling, 0.9f), "Image/Soccer/headingback-3.png");
    EXPECT_STREQ(HeadingBackground(HeadingGround::Flat, 0.51f), "Image/Soccer/heading-back.png");
    // random x 2 - 1 > 0 only: a draw of exactly one half picks the other field.
    EXPECT_STREQ(HeadingBackground(HeadingGround::Flat, 0.5f), "Image/Soccer/headingback2.png");
    EXPECT_STREQ(HeadingBackground(HeadingGround::Flat, 0.1f), "Image/Soccer/headingback2.png");
}

// ---- wind and gravity ----

struct WindCase {
    int round;
    float random;
    // The wind stop is in effect: the wind becomes 0 whatever the draw, while the round's gravity
    // still applies.
    bool stopped;
    HeadingGravity gravity;  // at scale 0.5
};

class WindTest : public ::testing::TestWithParam<WindCase> {};

TEST_P(WindTest, RoundDrawsItsWindAndGravity) {
    const WindCase c = GetParam();
    // Strengths grow with the scale, so at 0.5 the table holds half of the full values: -20 stands
    // for -40 x s and -30 for -60 x s.
    const HeadingGravity g = HeadingGravityOf(HeadingRoundOf(c.round), 0.5f, c.random, c.stopped);
    EXPECT_EQ(g.changes, c.gravity.changes) << "round " << c.round;
    // A round that leaves gravity alone has no meaningful wind or y, so these are not compared.
    if (!c.gravity.changes) return;
    EXPECT_NEAR(g.wind, c.gravity.wind, 1e-4f) << "round " << c.round;
    EXPECT_NEAR(g.y, c.gravity.y, 1e-4f) << "round " << c.round;
}

// A draw of 0 to 1 maps to a wind from full left to full right, as (2 x random - 1) x the round's
// strength x scale. Round 11 at 0.75 gives 0.5 x 10 x 0.5 = 2.5; round 14 at 1.0 gives 15 x 0.5 =
// 7.5; a draw of 0.5 is calm.
INSTANTIATE_TEST_SUITE_P(
    Rounds, WindTest,
    ::testing::Values(
        WindCase{1, 0.9f, false, {false, 0, 0}}, WindCase{2, 0.9f, true, {false, 0, 0}},
        WindCase{3, 0.9f, false, {true, 0, -20}}, WindCase{4, 0.9f, false, {true, 0, -20}},
        WindCase{5, 0.9f, false, {true, 0, -25}}, WindCase{7, 0.9f, true, {true, 0, -25}},
        WindCase{8, 1.0f, false, {true, 2.5f, -30}}, WindCase{10, 0, false, {true, -2.5f, -30}},
        WindCase{11, 0.75f, false, {true, 2.5f, -30}},
        WindCase{13, 0.25f, false, {true, -2.5f, -30}},
        WindCase{14, 1.0f, false, {true, 7.5f, -30}}, WindCase{15, 0.5f, false, {true, 0, -30}},
        // The wind stop calms the windy rounds at the strongest gravity.
        WindCase{9, 1.0f, true, {true, 0, -30}}, WindCase{15, 1.0f, true, {true, 0, -30}},
        WindCase{100, 1.0f, false, {true, 5, -25}},
        // In ranking mode the stop raises gravity from -50 x s to -60 x s.
        WindCase{100, 1.0f, true, {true, 0, -30}},
        // The hidden start-round field's rounds leave gravity alone.
        WindCase{16, 0.9f, false, {false, 0, 0}}, WindCase{0, 0.9f, false, {false, 0, 0}}));

// The scale is a tenth of the wind, but its size never drops below 0.2, so a weak wind still shows
// an arrow: 1.9 would give 0.19 and is raised to 0.2. The sign is kept, because it turns the arrow
// to the left.
TEST(WindArrow, GrowsWithTheWindAndNeverVanishes) {
    const std::pair<float, float> cases[] = {{15, 1.5f},      {-15, -1.5f}, {5, 0.5f},
                                             {2, 0.2f},       {1.9f, 0.2f}, {0.01f, 0.2f},
                                             {-0.01f, -0.2f}, {-2, -0.2f}};
    for (auto [wind, scale] : cases) EXPECT_NEAR(WindArrowScale(wind), scale, 1e-5f) << wind;
}

// ---- ball service ----

TEST(ServeOffset, NeverExactlyOnTheHeadsCentre) {
    const std::pair<float, float> cases[] = {{1.0f, 25.6f},  {0.0f, -25.6f}, {0.75f, 12.8f},
                                             {0.5f, 10},     {0.55f, 10},    {0.45f, -10},
                                             {0.3f, -10.24f}};
    for (auto [random, dx] : cases) EXPECT_NEAR(ServeOffset(random, 1280), dx, 1e-3f) << random;
}

TEST(BallPicture, ByRoundAndAtRandomInRanking) {
    // The draw of 0 would select the other picture under HeadingBall::Random, so rounds 1 and 6
    // also show that a fixed ball ignores it.
    EXPECT_STREQ(HeadingBallPicture(HeadingRoundOf(1).ball, 0), "Image/Soccer/soccerball.png");
    EXPECT_STREQ(HeadingBallPicture(HeadingRoundOf(3).ball, 0), "Image/Soccer/soccerball-1.png");
    EXPECT_STREQ(HeadingBallPicture(HeadingRoundOf(6).ball, 0), "Image/Soccer/soccerball.png");
    EXPECT_STREQ(HeadingBallPicture(HeadingRoundOf(8).ball, 0), "Image/Soccer/soccerball-1.png");
    // Here a draw of exactly one half belongs to the first picture, unlike the flat background,
    // where it selects the second.
    EXPECT_STREQ(HeadingBallPicture(HeadingBall::Random, 0.5f), "Image/Soccer/soccerball.png");
    EXPECT_STREQ(HeadingBallPicture(HeadingBall::Random, 0.49f), "Image/Soccer/soccerball-1.png");
}

TEST(PointCoins, TwoBelowARunOfTenThreeFromTheTenth) {
    // The argument is the run with the new point already counted, so the point that lifts a run
    // from 9 to 10 is paid as 10.
    EXPECT_EQ(CoinsForPoint(1), 2);
    EXPECT_EQ(CoinsForPoint(9), 2);
    EXPECT_EQ(CoinsForPoint(10), 3);
    EXPECT_EQ(CoinsForPoint(25), 3);
}

// ---- finger control ----

struct MoveCase {
    const char* name;
    float catX;
    float dx;
    // Where the cat ends up, or nullopt if the movement is rejected as a jump and the cat should
    // stay where it is.
    std::optional<float> x;
};

class CharacterMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CharacterMoveTest, FollowsTheFingerAcrossOnly) {
    const MoveCase c = GetParam();
    // The finger also moves 250 points vertically in every case, and the expected x values show no
    // trace of it. The 75 is the margin to both sides, which limits the cat to 75 to 1205 on a
    // width of 1280.
    const auto x = CharacterX({c.catX, 300}, {c.dx, 250}, 75, 1280);
    ASSERT_EQ(x.has_value(), c.x.has_value());
    // The rejected cases have no value to compare, and dereferencing an empty optional is
    // undefined.
    if (x) {
        EXPECT_FLOAT_EQ(*x, *c.x);
    }
}

// A movement of one fifth of the width, 1280 / 5 = 256, is still followed, but 256.5 is ignored
// altogether, not shortened. Results beyond the margin are clamped: 100 - 60 = 40 becomes 75, and
// 1180 + 60 = 1240 becomes 1205.
INSTANTIATE_TEST_SUITE_P(Moves, CharacterMoveTest,
                         ::testing::Values(MoveCase{"right", 640, 100, 740.0f},
                                           MoveCase{"left", 640, -100, 540.0f},
                                           MoveCase{"fifth", 640, 256, 896.0f},
                                           MoveCase{"jump", 640, 256.5f, std::nullopt},
                                           MoveCase{"jumpLeft", 640, -300, std::nullopt},
                                           MoveCase{"leftEdge", 100, -60, 75.0f},
                                           MoveCase{"rightEdge", 1180, 60, 1205.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
