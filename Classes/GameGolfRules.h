#pragma once
// Golf's rules that need no scene: the flick that swings the club and how fast it swings, the
// golfer's frame delay, the club's turning points, which course a round plays, where the golfer,
// club and ball stand, how far the golfer may be dragged, and what becomes of a ball each frame.

#include <box2d/box2d.h>

#include "data/GolfCourses.h"
#include "eng/Geometry.h"

/// Where the finger is when a flick is judged: still moving, or lifted.
enum class FlickEnd { Moving, Lifted };

/// Whether a finger that went from `startX` to `nowX` has flicked far enough leftwards on a
/// screen `w` wide: more than w/3 while it moves, more than w/20 when lifted.
[[nodiscard]] bool FlickSwings(float startX, float nowX, float w, FlickEnd end);

/// The flick time a swing uses: a touch that took no time counts as 0.01 s.
[[nodiscard]] float SwingSeconds(float touchTime);

/// The swing velocity of a flick `d` (points) that took `seconds` on a screen `w` wide at scale
/// `s`; its x part is the club's down-swing angular velocity.
[[nodiscard]] b2Vec2 SwingVelocity(eng::Vec2 d, float seconds, float w, float s);

/// How long each of the golfer's swing frames lasts for a swing of x velocity `vx`.
[[nodiscard]] float SwingFrameDelay(float vx);

/// What the club does this frame at angle `angle` (radians).
enum class ClubStep { Turning, SwingDown, BackAtRest };
[[nodiscard]] ClubStep ClubStepAt(float angle);

/// The course a stage round plays (1 to 9, rounds 10 to 15 replay 1 and 2); 0 for a round with
/// no course.
[[nodiscard]] int CourseOfRound(int round);
/// Ranking mode's course from one random draw in [0, 1): 1 to 10, where 10 plays course 1.
[[nodiscard]] int RankingCourse(float random);
/// The layout a course number builds (10 plays course 1); null for a number with none.
[[nodiscard]] const GolfCourse* CourseLayout(int course);

/// The golfer's centre standing on a tee `teeY` points high: x at 0.9 w.
[[nodiscard]] eng::Vec2 GolferOnTee(float w, float teeY, eng::Size golfer, float golferScale);
/// The club's pivot (points) at the golfer's hands.
[[nodiscard]] eng::Vec2 ClubAtGolfer(eng::Vec2 golfer, eng::Size size, float golferScale);
/// Where a new ball waits: on the ground, left of the golfer's centre.
[[nodiscard]] eng::Vec2 BallAtTee(eng::Vec2 home, eng::Size golfer, float golferScale,
                                  eng::Size ball, float s);

/// The golfer dragged from `at` by `delta`: kept on the `screen` and within 15 x s across and
/// 25 x s up or down of `home`.
[[nodiscard]] eng::Vec2 DragGolfer(eng::Vec2 at, eng::Vec2 delta, eng::Vec2 home, eng::Size golfer,
                                   float golferScale, eng::Size screen, float s);

/// One ball as the play step sees it.
struct BallView {
    eng::Vec2 sprite;  ///< sprite position, points
    b2Vec2 body;       ///< body position, metres
    float vx;          ///< x velocity, m/s
    bool awake;
};
/// What becomes of a ball this frame.
enum class BallFate { Stays, Holed, Spent };
/// The fate of `ball` on a screen `w` wide: below 1 m left of 0.3 w it is holed; off the screen
/// to the left or below, rolling back past 0.82 w, or asleep left of it, it is spent.
[[nodiscard]] BallFate JudgeBall(const BallView& ball, float w);
