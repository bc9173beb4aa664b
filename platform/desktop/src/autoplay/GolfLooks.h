#pragma once
// What the golf bot reads from a dump: the ball waiting at the tee, the club, the golfer's
// picture, the course as drawn (its ground pieces, the hole picture, the windmill blades) and
// the score line at the top of the screen.

#include <optional>

#include "GolfFlight.h"
#include "Looks.h"

namespace desktop::autoplay::golf {

/// A picture's box on screen, points.
struct Box {
    float x = 0, y = 0, width = 0, height = 0;
};

/// The ball resting at the tee, if there is one.
[[nodiscard]] std::optional<Dump> ballAtTee(const Dump& dump);
/// Whether a body is a golf ball (either kind).
[[nodiscard]] bool isBall(const Dump& body);
/// The first shown picture whose file name starts with `prefix`.
[[nodiscard]] std::optional<Box> shownPicture(const Dump& dump, const char* prefix);
/// The course of the look: the ground pieces, the hole picture, the blades on screen, with the
/// ball `tee` waiting at the tee.
[[nodiscard]] Course courseOf(const Dump& dump, const Dump& tee);
/// Whether the score line "Round : r  Point : p / t" shows the round's target made.
[[nodiscard]] bool targetMade(const Dump& dump);
/// Courses are told apart by what is drawn: where the hole is and how many pieces the ground
/// has.
[[nodiscard]] int courseKey(const Course& course);

}  // namespace desktop::autoplay::golf
