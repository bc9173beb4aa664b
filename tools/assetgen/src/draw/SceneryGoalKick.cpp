// The goal kick's pitch.

#include <cmath>
#include <string>

#include "Backdrop.h"

namespace assetgen {

namespace {

// Goal kick, seen from above: the pitch between the ground line and the stands (0.9 h) and the
// goal's lane along the left edge. No kick spot under the kicker: it stayed behind as a stray white
// dot whenever the kicker is hidden (the pre-game menu's edge, game over).
void drawGoalField(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height;
    for (int i = 0; i < 10; ++i) {
        cairo_rectangle(cr, i * w / 10, 0, w / 10, h);
        setColor(cr, i % 2 ? pal::grass : pal::grass.lighter(0.12));
        cairo_fill(cr);
    }
    const double top = h * 0.1, bottom = h - 14;
    setColor(cr, pal::white.alpha(0.85));
    cairo_set_line_width(cr, 6);
    cairo_rectangle(cr, w / 20, top, w - w / 20 - 14, bottom - top);
    cairo_move_to(cr, w * 0.6, top);
    cairo_line_to(cr, w * 0.6, bottom);
    cairo_stroke(cr);
    cairo_arc(cr, w * 0.6, (top + bottom) / 2, 90, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_rectangle(cr, w / 20, h * 0.3, w * 0.14, h * 0.45);
    cairo_stroke(cr);
    cairo_arc(cr, w / 20 + w * 0.14, h * 0.525, 70, -M_PI / 2, M_PI / 2);
    cairo_stroke(cr);
    // The lane the goal slides along.
    cairo_rectangle(cr, 0, top, w / 20 - 3, bottom - top);
    setColor(cr, pal::white.alpha(0.18));
    cairo_fill(cr);
    // Sky behind the stands along the top edge.
    cairo_rectangle(cr, 0, 0, w, h * 0.1);
    setColor(cr, pal::sky);
    cairo_fill(cr);
}

constexpr Recipe kRecipes[] = {
    {"goalfield", drawGoalField},
};

}  // namespace

std::span<const Recipe> goalKickSceneryRecipes() {
    return kRecipes;
}

}  // namespace assetgen
