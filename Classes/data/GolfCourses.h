#pragma once
// The nine golf course layouts as fractions of the window: the edges `CreateGround` builds (after
// the right wall every course has), the tee height and where the hole picture and the flag go.
// Plain data: the game converts the fractions to points and metres itself.

#include <array>
#include <cstddef>
#include <vector>

/// A point as fractions of the window width and height (origin lower left).
struct CoursePoint {
    float x, y;
};

/// One two-point edge of a course.
struct CourseEdge {
    CoursePoint from, to;
};

/// Which hole picture a course shows: A "Image/Golf/hall.png", B "Image/Golf/hall2.png".
enum class HolePicture { A, B };

/// The edge list of course 9 is computed from its wave; these are its constants.
struct CourseWave {
    float startY;     ///< V0 = (0, startY h)
    int vertices;     ///< V1..V(vertices), x_i = step x i x w
    float step;       ///< fraction of w between vertices
    float baseY;      ///< wave centre, fraction of h
    float amplitude;  ///< fraction of h
    float periodH;    ///< cos argument: π x step x (i - 1) x w / (periodH x h)
    int slopeEdge;    ///< this edge goes from its left vertex down to (0, 0) instead
    int gapFirst;     ///< edges gapFirst..gapLast are left out (the hole)
    int gapLast;
    CourseEdge tee;  ///< the flat tee made after the wave, not joined to it
};

struct GolfCourse {
    float teeHeight;  ///< fraction of h the golfer stands on
    HolePicture hole;
    float holeX;              ///< hole picture centre x, fraction of w
    float holeBaseY;          ///< fraction of h; the centre is holeBaseY h - holeDrop x H
    float holeDrop;           ///< multiple of the hole picture's scaled height H
    float flagX;              ///< fraction of w
    float flagBaseY;          ///< flag centre y = flagBaseY h - H/2 + F/2
    const CourseEdge* edges;  ///< in the order they are made; null for the wave course
    std::size_t edgeCount;
    const CourseWave* wave;  ///< course 9 only
};

inline constexpr int kGolfCourseCount = 9;
/// Courses 1 to 9 at index course - 1.
extern const std::array<GolfCourse, kGolfCourseCount> GolfCourses;
/// Rounds 10 to 15 replay these courses (index round - 10): 1, 2, 1, 2, 1, 2.
extern const std::array<int, 6> GolfReplayCourse;

/// Every edge of `course` after the right wall, in the order they are made, as fractions of a
/// w x h window: the listed edges, or for the wave course its wave (whose period follows the
/// window's aspect ratio) and then the tee.
std::vector<CourseEdge> CourseEdges(const GolfCourse& course, double w, double h);
