/*
 * Joins a course's fixed edges and its optional wave into one list. The wave's vertices are
 * computed first, then linked in pairs around a gap, and its tee goes last.
 */
#include "CourseEdges.h"

#include <cmath>

namespace testassets {

std::vector<CourseEdge> courseEdges(const GolfCourse& c, float w, float h) {
    std::vector<CourseEdge> edges(c.edges, c.edges + c.edgeCount);
    if (!c.wave) return edges;
    const CourseWave& v = *c.wave;
    std::vector<CoursePoint> pts{{0, v.startY}};
    for (int i = 1; i <= v.vertices; ++i)
        pts.push_back(
            {v.step * i, v.baseY + v.amplitude * std::cos(static_cast<float>(M_PI) * v.step *
                                                          (i - 1) * w / (v.periodH * h))});
    // With gapFirst 3 and gapLast 4, edges 3 and 4 are left out and vertices 3 to 5 stay unlinked.
    for (int i = 0; i < v.vertices; ++i)
        if (i < v.gapFirst || i > v.gapLast)
            edges.push_back(i == v.slopeEdge ? CourseEdge{pts[i], {0, 0}}
                                             : CourseEdge{pts[i], pts[i + 1]});
    edges.push_back(v.tee);
    return edges;
}

}  // namespace testassets
