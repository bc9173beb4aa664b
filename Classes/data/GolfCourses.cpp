/*
 * Describes the nine golf courses and turns one into the list of ground edges to build. Eight
 * courses are plain edge tables that CourseEdges copies out; the ninth has only wave constants,
 * from which its edges are computed for the given window size. The wave pointer decides which path
 * is taken.
 */
#include "data/GolfCourses.h"

#include <cmath>
#include <numbers>

namespace {

constexpr CourseEdge kCourse1[] = {
    {{0, 0.2f}, {0.2f, 0.2f}},   {{0.2f, 0.2f}, {0.2f, 0}},  {{0.2f, 0}, {0.25f, 0}},
    {{0.25f, 0}, {0.25f, 0.2f}}, {{0.25f, 0.2f}, {1, 0.2f}},
};
constexpr CourseEdge kCourse2[] = {
    {{0, 0.3f}, {0.2f, 0.3f}},   {{0.2f, 0.3f}, {0.2f, 0}},      {{0.2f, 0}, {0.27f, 0}},
    {{0.27f, 0}, {0.27f, 0.3f}}, {{0.27f, 0.3f}, {0.85f, 0.2f}}, {{0.85f, 0.2f}, {1, 0.2f}},
};
constexpr CourseEdge kCourse3[] = {
    {{0, 0.4f}, {0.15f, 0.4f}},  {{0.15f, 0.4f}, {0.15f, 0}},    {{0.15f, 0}, {0.23f, 0}},
    {{0.23f, 0}, {0.23f, 0.4f}}, {{0.23f, 0.4f}, {0.85f, 0.2f}}, {{0.85f, 0.2f}, {1, 0.2f}},
};
constexpr CourseEdge kCourse4[] = {
    {{0, 0.2f}, {0.15f, 0.2f}},     {{0.15f, 0.2f}, {0.15f, 0}},    {{0.15f, 0}, {0.21f, 0}},
    {{0.21f, 0}, {0.21f, 0.2f}},    {{0.21f, 0.2f}, {0.52f, 0.2f}}, {{0.52f, 0.2f}, {0.62f, 0.4f}},
    {{0.62f, 0.4f}, {0.69f, 0.2f}}, {{0.69f, 0.2f}, {1, 0.2f}},
};
constexpr CourseEdge kCourse5[] = {
    {{0, 0.4f}, {0.2f, 0.4f}},   {{0.2f, 0.4f}, {0.2f, 0}},     {{0.2f, 0}, {0.25f, 0}},
    {{0.25f, 0}, {0.25f, 0.4f}}, {{0.25f, 0.4f}, {0.8f, 0.2f}}, {{0.8f, 0.2f}, {0.8f, 0.3f}},
    {{0.8f, 0.3f}, {1, 0.3f}},
};
constexpr CourseEdge kCourse6[] = {
    {{0, 0.2f}, {0.2f, 0.2f}},      {{0.2f, 0.2f}, {0.2f, 0}},      {{0.2f, 0}, {0.25f, 0}},
    {{0.25f, 0}, {0.25f, 0.2f}},    {{0.25f, 0.2f}, {0.35f, 0.2f}}, {{0.35f, 0.2f}, {0.5f, 0.12f}},
    {{0.5f, 0.12f}, {0.58f, 0.1f}}, {{0.58f, 0.1f}, {0.6f, 0.05f}}, {{0.6f, 0.05f}, {0.65f, 0.05f}},
    {{0.65f, 0.05f}, {0.7f, 0.1f}}, {{0.7f, 0.1f}, {0.75f, 0.15f}}, {{0.75f, 0.15f}, {0.8f, 0.2f}},
    {{0.8f, 0.2f}, {1, 0.2f}},
};
// The ground is deliberately open between x = 0.4 and 0.85; course 8 is the same course with a
// ramp there.
constexpr CourseEdge kCourse7[] = {
    {{0, 0.1f}, {0.08f, 0.1f}},  {{0.08f, 0.1f}, {0.08f, 0}},   {{0.08f, 0}, {0.15f, 0}},
    {{0.15f, 0}, {0.15f, 0.1f}}, {{0.15f, 0.1f}, {0.4f, 0.1f}}, {{0.85f, 0.5f}, {1, 0.5f}},
};
constexpr CourseEdge kCourse8[] = {
    {{0, 0.1f}, {0.08f, 0.1f}},  {{0.08f, 0.1f}, {0.08f, 0}},   {{0.08f, 0}, {0.15f, 0}},
    {{0.15f, 0}, {0.15f, 0.1f}}, {{0.15f, 0.1f}, {0.4f, 0.1f}}, {{0.4f, 0.1f}, {0.85f, 0.5f}},
    {{0.85f, 0.5f}, {1, 0.5f}},
};
// startY equals baseY + amplitude, so the first edge is level, and 80 steps of 0.01 end at x =
// 0.8, where the tee begins.
constexpr CourseWave kCourse9{0.3f, 80, 0.01f, 0.2f, 0.1f,
                              0.3f, 5,  6,     8,    {{0.8f, 0.2f}, {1, 0.2f}}};

template <std::size_t N>
constexpr GolfCourse course(float tee, HolePicture hole, float hx, float hy, float drop, float fx,
                            float fy, const CourseEdge (&edges)[N]) {
    return {tee, hole, hx, hy, drop, fx, fy, edges, N, nullptr};
}

}  // namespace

// Each row repeats figures from its edges: the tee height is the last edge's end height, and holeX
// is the middle of the hole, as (0.2 + 0.25) / 2 = 0.225 on course 1.
const std::array<GolfCourse, kGolfCourseCount> GolfCourses = {{
    course(0.2f, HolePicture::A, 0.225f, 0.2f, 2.0f / 3, 0.25f, 0.2f, kCourse1),
    course(0.2f, HolePicture::B, 0.235f, 0.3f, 1.0f, 0.26f, 0.3f, kCourse2),
    course(0.2f, HolePicture::B, 0.19f, 0.4f, 1.0f, 0.21f, 0.4f, kCourse3),
    course(0.2f, HolePicture::B, 0.18f, 0.2f, 0.5f, 0.2f, 0.2f, kCourse4),
    course(0.3f, HolePicture::A, 0.225f, 0.4f, 2.0f / 3, 0.25f, 0.4f, kCourse5),
    course(0.2f, HolePicture::A, 0.225f, 0.2f, 2.0f / 3, 0.25f, 0.2f, kCourse6),
    course(0.5f, HolePicture::B, 0.115f, 0.1f, 2.0f / 3, 0.13f, 0.1f, kCourse7),
    course(0.5f, HolePicture::B, 0.115f, 0.1f, 2.0f / 3, 0.13f, 0.1f, kCourse8),
    {0.2f, HolePicture::A, 0.055f, 0.24f, 2.0f / 3, 0.1f, 0.24f, nullptr, 0, &kCourse9},
}};

// These are course numbers, not indices: round 12 reads entry 2, course 1, which is
// GolfCourses[0].
const std::array<int, 6> GolfReplayCourse = {1, 2, 1, 2, 1, 2};

std::vector<CourseEdge> CourseEdges(const GolfCourse& course, double w, double h) {
    std::vector<CourseEdge> edges(course.edges, course.edges + course.edgeCount);
    if (!course.wave) return edges;
    const CourseWave& v = *course.wave;
    std::vector<CoursePoint> pts{{0, v.startY}};
    for (int i = 1; i <= v.vertices; ++i) {
        // A full wave is 2 x periodH x h wide whatever the window's width: at w = 1.5 h that is
        // 0.4 w, or 40 vertices. h must not be 0.
        const double phase = std::numbers::pi * v.step * (i - 1) * w / (v.periodH * h);
        // The cast keeps the sum a float; a double would be a narrowing error inside the braces.
        pts.push_back({v.step * i, v.baseY + v.amplitude * std::cos(static_cast<float>(phase))});
    }
    // The 81 points give 80 candidate edges, so pts[i + 1] stays in range; dropping 6, 7 and 8
    // leaves 77, and the tee makes 78.
    for (int i = 0; i < v.vertices; ++i) {
        if (i >= v.gapFirst && i <= v.gapLast) continue;
        edges.push_back(i == v.slopeEdge ? CourseEdge{pts[i], {0, 0}}
                                         : CourseEdge{pts[i], pts[i + 1]});
    }
    edges.push_back(v.tee);
    return edges;
}
