// The can knock-down's cans, racks and crates; their picture sizes are their body sizes.

#include <cmath>

#include "Icons.h"
#include "Props.h"

namespace assetgen {

namespace {

// Paints from the bottom layer up: body, white label, stripes or star, then a translucent
// highlight that runs across the label as well, and last the two rim lines.
void drawCan(cairo_t* cr, const Entry& e) {
    const Color c = colorByName(e.param("color"), pal::red);
    const double w = e.width, h = e.height, l = propLine(e) * 0.7;
    // A cairo stroke is centred on its path, so the inset of half a line width puts the outline's
    // outer edge on the picture's border instead of clipping it.
    roundedRect(cr, l / 2, l / 2, w - l, h - l, w * 0.12);
    fillStroke(cr, c, l);
    cairo_rectangle(cr, l, h * 0.35, w - 2 * l, h * 0.3);
    setColor(cr, pal::white);
    cairo_fill(cr);
    if (e.param("stripes") == "1") {
        // The stripes are 0.04 h tall around these centres, so they cover 0.38 to 0.42, 0.48 to
        // 0.52 and 0.58 to 0.62 of the height, all inside the white label at 0.35 to 0.65.
        for (double y : {0.4, 0.5, 0.6}) {
            cairo_rectangle(cr, l, h * y - h * 0.02, w - 2 * l, h * 0.04);
            setColor(cr, pal::red);
            cairo_fill(cr);
        }
    } else {
        icon(cr, "star", w / 2, h / 2, w * 0.45);
    }
    cairo_rectangle(cr, w * 0.2, l, w * 0.12, h - 2 * l);
    setColor(cr, pal::white.alpha(0.35));
    cairo_fill(cr);
    for (double y : {0.06, 0.94}) {
        cairo_move_to(cr, l, h * y);
        cairo_line_to(cr, w - l, h * y);
    }
    setColor(cr, pal::ink.alpha(0.5));
    cairo_set_line_width(cr, l * 0.6);
    cairo_stroke(cr);
}

// The shelf a target stands on: a plank across the full picture.
void drawRack(cairo_t* cr, const Entry& e) {
    // The line follows the height because a plank is long and flat: 20 pixels give 2.4, while 10
    // would give 1.2 and are held at 1.5.
    const double l = std::max(1.5, e.height * 0.12);
    roundedRect(cr, l / 2, l / 2, e.width - l, e.height - l, e.height * 0.3);
    fillStroke(cr, pal::wood, l);
    setColor(cr, pal::wood.shade(0.75));
    cairo_set_line_width(cr, l * 0.5);
    cairo_move_to(cr, e.width * 0.1, e.height * 0.55);
    cairo_line_to(cr, e.width * 0.9, e.height * 0.55);
    cairo_stroke(cr);
}

// A wooden crate; the physical box is 80 % of the picture's height, so the slats leave a lip.
void drawCrate(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height, l = propLine(e) * 0.6;
    cairo_rectangle(cr, l / 2, h * 0.1, w - l, h * 0.8);
    fillStroke(cr, pal::wood, l);
    // This rectangle stays in the path and is stroked together with the cross, as a dark frame 1.5
    // l wide that covers the ink outline.
    cairo_rectangle(cr, l / 2, h * 0.1, w - l, h * 0.8);
    setColor(cr, pal::wood.shade(0.7));
    cairo_set_line_width(cr, l * 1.5);
    cairo_move_to(cr, w * 0.1, h * 0.15);
    cairo_line_to(cr, w * 0.9, h * 0.85);
    cairo_move_to(cr, w * 0.9, h * 0.15);
    cairo_line_to(cr, w * 0.1, h * 0.85);
    cairo_stroke(cr);
    // Puts the ink outline back over that frame. It covers the outer l of the frame's 1.25 l, so a
    // thin dark wood edge stays visible inside it.
    cairo_rectangle(cr, l / 2, h * 0.1, w - l, h * 0.8);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, l);
    cairo_stroke(cr);
}

constexpr Recipe kRecipes[] = {
    {"can", drawCan},
    {"rack", drawRack},
    {"crate", drawCrate},
};

}  // namespace

// The span points into a constant with static storage, so it stays valid for the whole run.
std::span<const Recipe> canPropsRecipes() {
    return kRecipes;
}

}  // namespace assetgen
