// The golf bot's judgement on small hand-made courses and dumps: the flick it settles on from
// shots that fell short or went past, the launches it learns, the arc it flies over the drawn
// ground into the pit or into a turning blade, and what it reads of a course from a dump.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GolfAim.h"
#include "GolfFlight.h"
#include "GolfLooks.h"

namespace desktop::autoplay::golf {
namespace {

TEST(GolfAimTest, TheFlickFollowsWhatTheShotsOnTheCourseDid) {
    struct Step {
        float length;
        Outcome outcome;
    };
    struct Case {
        const char* what;
        std::vector<Step> shots;
        float next;
    } const cases[] = {
        {"nothing known: the guess", {}, 80},
        {"short: a quarter longer", {{80, Outcome::Short}}, 100},
        {"past: a quarter shorter", {{100, Outcome::Long}}, 80},
        {"past from the shortest flick: still a flick that swings", {{70, Outcome::Long}}, 65},
        {"between short and past: halfway", {{80, Outcome::Short}, {120, Outcome::Long}}, 100},
        {"holed: played again", {{80, Outcome::Short}, {96, Outcome::Holed}}, 96},
        {"a holing flick that misses is dropped",
         {{96, Outcome::Holed}, {96, Outcome::Short}},
         120},
        {"short beyond an older past: the past is forgotten",
         {{100, Outcome::Long}, {110, Outcome::Short}},
         137.5f},
        {"short and past almost touching: the hole lies further on",
         {{100, Outcome::Short}, {100.25f, Outcome::Long}},
         125},
    };
    for (const Case& c : cases) {
        CourseAim aim;
        for (const Step& shot : c.shots) aim.learn(shot.length, shot.outcome);
        EXPECT_FLOAT_EQ(aim.next(80), c.next) << c.what;
    }
}

TEST(GolfLaunchModelTest, VelocityScalesWithTheFlickAndPlaceIsTakenFromEitherSide) {
    LaunchModel model;
    EXPECT_FALSE(model.predict(100)) << "nothing seen yet";
    model.add(100, {12, {-20, 10}, {-800, 350}});
    model.add(200, {8, {-30, 14}, {-1600, 700}});
    const Launch between = *model.predict(150);
    EXPECT_FLOAT_EQ(between.velocity.x, -1200);
    EXPECT_FLOAT_EQ(between.velocity.y, 525);
    EXPECT_FLOAT_EQ(between.at.x, -25);
    EXPECT_FLOAT_EQ(between.at.y, 12);
    const Launch beyond = *model.predict(300);
    EXPECT_FLOAT_EQ(beyond.velocity.x, -2400);
    EXPECT_EQ(beyond.frames, 8) << "from the nearest seen";
    EXPECT_FLOAT_EQ(beyond.at.x, -30);
    model.add(100, {11, {-21, 10}, {-790, 350}});
    EXPECT_EQ(model.predict(100)->frames, 11) << "a new look at the same flick replaces the old";
}

// A flat green at 100 points with a pit from 200 to 260 (floor at 0), a hole picture over it and
// the ball waiting at (1000, 111).
Course PitCourse() {
    Course course;
    course.tee = {1000, 111};
    course.ballRadius = 11;
    course.ground = {{{0, 100}, {200, 100}},
                     {{200, 100}, {200, 0}},
                     {{200, 0}, {260, 0}},
                     {{260, 0}, {260, 100}},
                     {{260, 100}, {1280, 100}}};
    course.hole = {190, 270, 90};
    return course;
}

// The launch that, flown as the world steps it, comes down through (x, 120) from the tee with
// the given climb per point across (a steep arc drops cleanly into the pit).
Launch LaunchThrough(float x, float slope) {
    const float across = 1000 - x;
    // y(t) = 11 + vy t - g t^2 / 2 with vy = slope vx: down to y = 9 above the launch at t.
    const float g = 960;
    const float t = std::sqrt(2 * (slope * across - 9) / g);
    const float vx = across / t;
    return {0, {0, 0}, {-vx, slope * vx}};
}

TEST(GolfFlightTest, TheArcEndsInThePitOnTheGroundOrOffTheScreen) {
    const Course course = PitCourse();
    struct Case {
        const char* what;
        float through;
        bool holed;
    } const cases[] = {
        {"into the pit", 245, true},
        {"short, onto the green before it", 420, false},
        {"past it, onto the green beyond", 120, false},
    };
    for (const Case& c : cases) {
        const Flight flight = fly(LaunchThrough(c.through, 1), course, 0);
        EXPECT_EQ(flight.holed, c.holed) << c.what;
        EXPECT_FALSE(flight.bladeHit) << c.what;
    }
    const Flight away = fly({0, {0, 0}, {-3000, 2000}}, course, 0);
    EXPECT_FALSE(away.holed) << "over everything and off the screen";
    EXPECT_GT(away.frames, 10);
}

TEST(GolfFlightTest, ABladeBlocksTheArcOnlyWhereItWillHaveTurnedWhenTheBallComes) {
    Course course = PitCourse();
    const Launch launch = LaunchThrough(245, 1);
    const Flight open = fly(launch, course, 0);
    ASSERT_TRUE(open.holed);
    // A blade half across the fairway, standing on it, long enough to reach the arc when it
    // stands up.
    const Blade upright{{600, 112}, 250, 10, float(M_PI / 2), 0};
    const Blade flat{{600, 112}, 250, 10, 0, 0};
    struct Case {
        const char* what;
        Blade blade;
        int framesFromNow;
        bool hit;
    } const cases[] = {
        {"standing up in the way", upright, 0, true},
        {"lying flat under the arc", flat, 0, false},
        // A quarter turn a second: flat now, upright a second from now.
        {"flat now, upright when the ball comes",
         {{600, 112}, 250, 10, 0, float(M_PI / 2)},
         30,
         true},
        {"upright now, turned flat when the ball comes",
         {{600, 112}, 250, 10, float(M_PI / 2), float(M_PI / 2)},
         30,
         false},
    };
    for (const Case& c : cases) {
        course.blades = {c.blade};
        const Flight flight = fly(launch, course, c.framesFromNow);
        EXPECT_EQ(flight.bladeHit, c.hit) << c.what;
        EXPECT_EQ(flight.holed, !c.hit) << c.what;
    }
}

TEST(GolfFlightTest, TheSafestFlickHolesAndSoDoItsNeighbours) {
    const Course course = PitCourse();
    LaunchModel model;
    // The flick's length in points gives the launch speed in proportion, as the club does.
    const Launch unit = LaunchThrough(245, 1);
    model.add(100, unit);
    const auto length = safestHolingLength(model, course, 65, 200, 0.25f);
    ASSERT_TRUE(length);
    for (const float nearby : {*length - 0.5f, *length, *length + 0.5f})
        EXPECT_TRUE(fly(*model.predict(nearby), course, 0).holed) << nearby;
    EXPECT_FALSE(fly(*model.predict(*length * 0.8f), course, 0).holed);
    EXPECT_FALSE(fly(*model.predict(*length * 1.2f), course, 0).holed);

    Course closed = course;
    closed.hole = {};
    EXPECT_FALSE(safestHolingLength(model, closed, 65, 200, 0.25f)) << "no hole drawn";
}

TEST(GolfLooksTest, TheCourseIsReadFromTheBodiesAndPicturesDrawn) {
    const Dump dump = Dump::parse(R"({
        "bodies": [
            {"picture": null, "at": [0, 0], "velocity": [0, 0], "angle": 0, "spin": 0,
             "size": [1280, 720], "edges": [[0, 144, 256, 144], [256, 144, 256, 0]]},
            {"picture": "Image/Golf/defender.png", "at": [640, 156], "velocity": [0, 0],
             "angle": 1.5, "spin": 0.7, "size": [240, 24]},
            {"picture": "Image/Golf/defender2.png", "at": [3584, 156], "velocity": [0, 0],
             "angle": 0, "spin": 0, "size": [180, 20]},
            {"picture": "Image/Golf/golfball.png", "at": [1130, 155], "velocity": [0, 0],
             "angle": 0, "spin": 0, "size": [22, 22]}
        ],
        "layout": [
            {"kind": "label", "rect": [640, 666, 352, 46], "text": "Time : 49    Ball : 10"},
            {"kind": "sprite", "picture": "Image/Golf/round1.png", "rect": [0, 0, 1280, 720]},
            {"kind": "sprite", "picture": "Image/Golf/hall.png", "rect": [248, 74, 80, 60]}
        ],
        "labels": [{"text": "Round : 4  Point : 5 / 5"}]
    })");
    const auto tee = ballAtTee(dump);
    ASSERT_TRUE(tee);
    const Course course = courseOf(dump, *tee);
    EXPECT_FLOAT_EQ(course.tee.x, 1130);
    EXPECT_FLOAT_EQ(course.ballRadius, 11);
    ASSERT_EQ(course.ground.size(), 2u);
    EXPECT_FLOAT_EQ(course.ground[1].from.x, 256);
    EXPECT_FLOAT_EQ(course.ground[1].to.y, 0);
    EXPECT_FLOAT_EQ(course.hole.minX, 248);
    EXPECT_FLOAT_EQ(course.hole.maxX, 328);
    EXPECT_FLOAT_EQ(course.hole.maxY, 134);
    ASSERT_EQ(course.blades.size(), 1u) << "the blade carried off the screen is not in the way";
    EXPECT_FLOAT_EQ(course.blades[0].halfLength, 120);
    EXPECT_FLOAT_EQ(course.blades[0].halfThickness, 12);
    EXPECT_FLOAT_EQ(course.blades[0].angle, 1.5f);
    EXPECT_FLOAT_EQ(course.blades[0].spin, 0.7f);
    EXPECT_TRUE(targetMade(dump));
}

TEST(GolfLooksTest, TheScoreLineTellsWhetherTheTargetIsMade) {
    struct Case {
        const char* text;
        bool made;
    } const cases[] = {
        {"Round : 1  Point : 4 / 5", false},
        {"Round : 12  Point : 7 / 7", true},
        {"Round : 15  Point : 11 / 9", true},
        {"Time : 49    Ball : 10", false},
    };
    for (const Case& c : cases) {
        Dump dump;
        dump["labels"] = Dump::array({Dump{{"text", c.text}}});
        EXPECT_EQ(targetMade(dump), c.made) << c.text;
    }
}

}  // namespace
}  // namespace desktop::autoplay::golf
