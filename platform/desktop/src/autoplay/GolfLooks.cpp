/*
 * Turns a dump of the running game into the values the golf code works with. ballAtTee finds the
 * waiting ball, and courseOf takes that ball and gathers the ground, blades and hole into a Course
 * that fly can use. courseKey then boils a Course down to a number, while targetMade reads the
 * score from the labels. Nothing is remembered between calls.
 */
#include "GolfLooks.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace desktop::autoplay::golf {
namespace {

constexpr float kTeeEdge = 0.82f * kW;  // balls right of it are at the tee
// Points/s: a ball slower than this lies still (in a window's short frames one at rest may
// still tremble).
constexpr float kStill = 2;

}  // namespace

bool isBall(const Dump& body) {
    return drawnWith(body, "Image/Golf/golfball.png") ||
           drawnWith(body, "Image/Golf/golfball-1.png");
}

std::optional<Dump> ballAtTee(const Dump& dump) {
    for (const Dump& body : dump["bodies"])
        if (isBall(body) && x(body) > kTeeEdge && std::hypot(vx(body), vy(body)) < kStill)
            return body;
    return std::nullopt;
}

std::optional<Box> shownPicture(const Dump& dump, const char* prefix) {
    if (!dump.contains("layout")) return std::nullopt;
    for (const Dump& node : dump["layout"]) {
        // Labels in the layout have no picture.
        if (!node.contains("picture") || !node.contains("rect") || !drawnWith(node, prefix))
            continue;
        const Dump& rect = node["rect"];
        return Box{rect[0].get<float>(), rect[1].get<float>(), rect[2].get<float>(),
                   rect[3].get<float>()};
    }
    return std::nullopt;
}

Course courseOf(const Dump& dump, const Dump& tee) {
    // Ground pieces come from every body that has edges, whichever picture it has. The ball's
    // radius is half its drawn width.
    Course course;
    course.tee = {x(tee), y(tee)};
    course.ballRadius = width(tee) / 2;
    for (const Dump& body : dump["bodies"]) {
        if (body.contains("edges"))
            for (const Dump& e : body["edges"])
                course.ground.push_back({{e[0].get<float>(), e[1].get<float>()},
                                         {e[2].get<float>(), e[3].get<float>()}});
        // A windmill the clear item carried off the screen is in nobody's way.
        if (drawnWith(body, "Image/Golf/defender") && x(body) < kW + width(body))
            course.blades.push_back({{x(body), y(body)},
                                     width(body) / 2,
                                     height(body) / 2,
                                     body["angle"].get<float>(),
                                     body["spin"].get<float>()});
    }
    // Without a hole picture the box stays all zeros. Its top is the picture's lower edge plus the
    // height, as y grows upwards.
    if (const auto hole = shownPicture(dump, "Image/Golf/hall"))
        course.hole = {hole->x, hole->x + hole->width, hole->y + hole->height};
    return course;
}

bool targetMade(const Dump& dump) {
    if (!dump.contains("labels")) return false;
    for (const Dump& label : dump["labels"]) {
        const std::string& text = label["text"].get_ref<const std::string&>();
        int round = 0, points = 0, target = 0;
        // All three numbers must be read for a label to count, and the first such label decides:
        // "Round : 2  Point : 15 / 20" gives false.
        if (std::sscanf(text.c_str(), "Round : %d Point : %d / %d", &round, &points, &target) == 3)
            return points >= target;
    }
    return false;
}

int courseKey(const Course& course) {
    // Sides at 100.2 and 160.4 with 12 pieces give 261 * 1000 + 12 = 261012; the two parts stay
    // apart while there are fewer than 1000 pieces.
    return int(std::lround(course.hole.minX + course.hole.maxX)) * 1000 + int(course.ground.size());
}

}  // namespace desktop::autoplay::golf
