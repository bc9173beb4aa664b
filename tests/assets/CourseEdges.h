#pragma once
// The edges of a golf course in the order the game makes them, course 9's wave computed.

#include <vector>

#include "data/GolfCourses.h"

namespace testassets {

/// Every edge of `course` (after the right wall) as fractions of a w x h window.
std::vector<CourseEdge> courseEdges(const GolfCourse& course, float w, float h);

}  // namespace testassets
