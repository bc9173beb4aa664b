// The can knock-down's range.

#include <cmath>
#include <string>

#include "Backdrop.h"

namespace assetgen {

namespace {

// Can knock-down: a wooden wall behind the racks on the left, the thrower's mound on the right
// (his feet at a sixth of the height), the floor the cans fall to along the bottom.
void drawCanRange(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height;
    sky(cr, e, pal::sky, pal::sky.lighter(0.4));
    clouds(cr, e, 4);
    hills(cr, e, h * 0.8, pal::grass.lighter(0.2), 3);
    cairo_rectangle(cr, 0, h * 0.05, w * 0.66, h * 0.9);
    setColor(cr, pal::wood.lighter(0.3));
    cairo_fill(cr);
    setColor(cr, pal::wood.lighter(0.1));
    cairo_set_line_width(cr, 3);
    for (double y = h * 0.05; y < h * 0.95; y += 48) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w * 0.66, y);
    }
    cairo_stroke(cr);
    for (double x = w * 0.11; x < w * 0.66; x += w * 0.11) {
        cairo_move_to(cr, x, h * 0.05);
        cairo_line_to(cr, x, h * 0.95);
    }
    setColor(cr, pal::wood.shade(0.9).alpha(0.5));
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, h * 0.05, w * 0.66, h * 0.9);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    ground(cr, e, h * 0.96, pal::soil);
    const double mound = h - h / 3 + 110;
    roundedRect(cr, w * 0.8, mound, w * 0.25, h - mound + 20, 30);
    fillStroke(cr, pal::grass, 5, pal::grassDark);
}

constexpr Recipe kRecipes[] = {
    {"canrange", drawCanRange},
};

}  // namespace

std::span<const Recipe> cansSceneryRecipes() {
    return kRecipes;
}

}  // namespace assetgen
