// Golf's scene-free rules: the flick thresholds, the swing speed and frame delay, the club's
// turning points, the course of a round, the golfer drag limits and the fate of a ball.

#include <gtest/gtest.h>

#include "GameGolfRules.h"

namespace {

struct FlickCase {
    // Finger positions along x in points; the leftward travel is start - now.
    float start, now;
    FlickEnd end;
    bool swings;
};

// Both limits are strict. Lifted, 1000 - 936 = 64 is refused and 65 swings; moving, 300 is refused
// and 1000 - 573 = 427 swings.
TEST(GolfFlick, LeftwardsBeyondAThirdWhileMovingOrATwentiethWhenLifted) {
    const float w = 1280;  // w/3 = 426.67, w/20 = 64
    const FlickCase cases[] = {
        {1000, 1200, FlickEnd::Lifted, false},  // to the right
        {1000, 936, FlickEnd::Lifted, false},   // exactly w/20
        {1000, 935, FlickEnd::Lifted, true},
        {1000, 700, FlickEnd::Moving, false},  // long enough to lift, not while moving
        {1000, 573, FlickEnd::Moving, true},
        {1000, 1000, FlickEnd::Moving, false},
    };
    for (const FlickCase& c : cases) {
        EXPECT_EQ(FlickSwings(c.start, c.now, w, c.end), c.swings)
            << c.start << " -> " << c.now << (c.end == FlickEnd::Moving ? " moving" : " lifted");
    }
}

TEST(GolfSwing, SpeedFollowsTheFlickAndTheScreenWidth) {
    // The lower limit keeps a touch without measurable length from dividing the travel by zero.
    EXPECT_FLOAT_EQ(SwingSeconds(0), 0.01f);
    EXPECT_FLOAT_EQ(SwingSeconds(0.3f), 0.3f);
    // Wide screens multiply by the scale, narrow ones divide by it.
    const b2Vec2 wide = SwingVelocity({-500, 100}, 0.2f, 1920, 1.5f);
    EXPECT_FLOAT_EQ(wide.x, -500 / 100.0f * 1.5f);
    EXPECT_FLOAT_EQ(wide.y, 100 / 100.0f * 1.5f);
    const b2Vec2 narrow = SwingVelocity({-500, 0}, 0.2f, 800, 2.0f / 3);
    EXPECT_FLOAT_EQ(narrow.x, -500 / (2.0f / 3) / 100.0f);
    EXPECT_FLOAT_EQ(SwingVelocity({-500, 0}, 0.2f, 1280, 1).x, -5);
}

TEST(GolfSwing, FasterSwingsPlayTheGolferFaster) {
    // The pairs sit on both sides of each step: -1 and -2 still belong to the slower delay,
    // whereas -5 already gets the fastest one.
    const std::pair<float, float> cases[] = {
        {0, 0.3f},      {-1, 0.3f},     {-1.01f, 0.2f}, {-2, 0.2f},
        {-2.01f, 0.1f}, {-4.99f, 0.1f}, {-5, 0.05f},    {-40, 0.05f},
    };
    for (const auto& [vx, delay] : cases) EXPECT_FLOAT_EQ(SwingFrameDelay(vx), delay) << vx;
}

TEST(GolfClub, SwingsDownPastHalfARadianAndRestsPastMinusTwo) {
    // Both turning points are strict, so 0.5 and -2.0 themselves still count as turning.
    EXPECT_EQ(ClubStepAt(0.51f), ClubStep::SwingDown);
    EXPECT_EQ(ClubStepAt(0.5f), ClubStep::Turning);
    EXPECT_EQ(ClubStepAt(0), ClubStep::Turning);
    EXPECT_EQ(ClubStepAt(-2.0f), ClubStep::Turning);
    EXPECT_EQ(ClubStepAt(-2.01f), ClubStep::BackAtRest);
}

TEST(GolfCourseOfRound, RoundsOneToNineThenCoursesOneAndTwoAgain) {
    // Rounds 10 to 15 alternate between courses 1 and 2. A round outside 1 to 15, such as
    // ranking's 100, gives 0, for which there is no layout.
    const std::pair<int, int> cases[] = {{1, 1},  {9, 9}, {10, 1}, {11, 2}, {12, 1},
                                         {15, 2}, {0, 0}, {16, 0}, {100, 0}};
    for (const auto& [round, course] : cases) EXPECT_EQ(CourseOfRound(round), course) << round;
    EXPECT_EQ(RankingCourse(0), 1);
    // The draw is spread over ten courses, so 0.999 lands on 10, which shares the layout of course
    // 1.
    EXPECT_EQ(RankingCourse(0.999f), 10);
    EXPECT_EQ(CourseLayout(10), CourseLayout(1));
    EXPECT_EQ(CourseLayout(0), nullptr);
    EXPECT_EQ(CourseLayout(11), nullptr) << "only the ranking draw's 10 maps to a layout";
}

TEST(GolfDrag, StaysNearHomeAndOnTheScreen) {
    const eng::Size golfer{100, 120};
    const eng::Size screen{1280, 720};
    const eng::Vec2 home{1152, 204};
    auto drag = [&](eng::Vec2 delta, float s = 1) {
        // The golfer starts at home, so each result is home plus the limited move: 1152 + 200 is
        // held at 1152 + 15 = 1167. The limit grows with the scale, to 22.5 at 1.5.
        return DragGolfer(home, delta, home, golfer, s, screen, s);
    };
    EXPECT_FLOAT_EQ(drag({10, -20}).x, 1162);
    EXPECT_FLOAT_EQ(drag({10, -20}).y, 184);
    EXPECT_FLOAT_EQ(drag({200, 0}).x, 1167);
    EXPECT_FLOAT_EQ(drag({-200, 0}).x, 1137);
    EXPECT_FLOAT_EQ(drag({0, 300}).y, 229);
    EXPECT_FLOAT_EQ(drag({0, -300}).y, 179);
    EXPECT_FLOAT_EQ(drag({200, 0}, 1.5f).x, 1152 + 22.5f);
    // The screen edge wins over the home limit: half the golfer stays inside.
    EXPECT_FLOAT_EQ(DragGolfer({1225, 300}, {20, 0}, {1225, 300}, golfer, 1, screen, 1).x, 1230);
}

struct FateCase {
    const char* what;
    BallView ball;
    BallFate fate;
};

TEST(GolfBallFate, HoledLowOnTheLeftSpentOffScreenRollingBackOrAtRest) {
    const float w = 1280;  // 0.3 w = 384 points = 12 m; 0.82 w = 1049.6
    // Each ball gives its place in points, the same place in metres, its speed along x and whether
    // it is awake. Low on the left is decided before off screen: at x = -5 a ball 0.3 m high
    // scores, while one at 9.4 m is spent.
    const FateCase cases[] = {
        {"flying", {{600, 300}, {18.75f, 9.4f}, -5, true}, BallFate::Stays},
        {"in the pit", {{300, 20}, {9.4f, 0.6f}, 0, true}, BallFate::Holed},
        {"low but right of 0.3 w", {{400, 20}, {12.5f, 0.6f}, 0, true}, BallFate::Stays},
        {"below the screen right of 0.3 w", {{700, -5}, {21.9f, -0.2f}, 0, true}, BallFate::Spent},
        {"off the left edge low scores", {{-5, 10}, {-0.2f, 0.3f}, -3, true}, BallFate::Holed},
        {"off the left edge high", {{-5, 300}, {-0.2f, 9.4f}, -3, true}, BallFate::Spent},
        {"rolling back past the tee", {{1100, 150}, {34.4f, 4.7f}, 0.5f, true}, BallFate::Spent},
        {"waiting at the tee", {{1100, 150}, {34.4f, 4.7f}, 0, true}, BallFate::Stays},
        {"asleep at the tee", {{1100, 150}, {34.4f, 4.7f}, 0, false}, BallFate::Stays},
        {"asleep on the fairway", {{800, 150}, {25, 4.7f}, 0, false}, BallFate::Spent},
        {"rolling right on the fairway", {{800, 150}, {25, 4.7f}, 2, true}, BallFate::Stays},
    };
    for (const FateCase& c : cases) EXPECT_EQ(JudgeBall(c.ball, w), c.fate) << c.what;
}

}  // namespace
