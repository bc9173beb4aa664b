// The basketball court.

#include <cmath>
#include <string>

#include "Backdrop.h"
#include "Icons.h"

namespace assetgen {

namespace {

// Basketball: a gym wall, the hoop's pole track on the left, the floor and key at the bottom.
void drawCourt(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height;
    sky(cr, e, pal::purple.lighter(0.55), pal::cream);
    for (int x = 0; x < e.width; x += 160) {
        cairo_rectangle(cr, x, h * 0.2, 6, h * 0.7);
        setColor(cr, pal::white.alpha(0.4));
        cairo_fill(cr);
    }
    // Padding along the lower wall and a faint ball on the centre of the wall.
    cairo_rectangle(cr, 0, h * 0.72, w, h * 0.18);
    setColor(cr, pal::blue.lighter(0.3));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_push_group(cr);
    icon(cr, "basketball", w * 0.55, h * 0.45, h * 0.5);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.18);
    cairo_restore(cr);
    // The track the hoop slides up and down on, at the left edge.
    cairo_rectangle(cr, w / 30 - 6, 0, 12, h);
    setColor(cr, pal::grey.shade(0.8));
    cairo_fill(cr);
    ground(cr, e, h * 0.9, pal::wood.lighter(0.2));
    setColor(cr, pal::white);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, 0, h * 0.94);
    cairo_line_to(cr, w * 0.3, h * 0.94);
    cairo_arc_negative(cr, w * 0.3, h * 0.98, h * 0.04, -M_PI / 2, M_PI / 2);
    cairo_stroke(cr);
}

constexpr Recipe kRecipes[] = {
    {"court", drawCourt},
};

}  // namespace

std::span<const Recipe> basketballSceneryRecipes() {
    return kRecipes;
}

}  // namespace assetgen
