// Shooting props: gun, bullet, targets, planes and bombs.

#include <cmath>

#include "Icons.h"
#include "Props.h"

namespace assetgen {

namespace {

void drawGun(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height, l = propLine(e) * 0.5;
    // The barrel goes down first because the body, starting at half the height, has to cover its
    // lower end.
    roundedRect(cr, w * 0.3, l, w * 0.4, h * 0.6, w * 0.15);
    fillStroke(cr, pal::grey.shade(0.7), l);
    roundedRect(cr, w * 0.15, h * 0.5, w * 0.7, h * 0.48, w * 0.2);
    fillStroke(cr, pal::purple, l);
    circle(cr, w / 2, h * 0.74, w * 0.15);
    fillStroke(cr, pal::yellow, l);
}

void drawBullet(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height;
    // One curve runs from the nose at the top to the right foot, and its mirror returns from the
    // left foot. The stroke width stops shrinking at 1, which a picture under 10 wide would
    // otherwise fall below.
    cairo_move_to(cr, w / 2, 1);
    cairo_curve_to(cr, w - 1, h * 0.2, w - 1, h * 0.5, w - 1, h - 1);
    cairo_line_to(cr, 1, h - 1);
    cairo_curve_to(cr, 1, h * 0.5, 1, h * 0.2, w / 2, 1);
    fillStroke(cr, pal::yellow, std::max(1.0, w * 0.1));
}

void drawTarget(cairo_t* cr, const Entry& e) {
    const double s = std::min(e.width, e.height);
    icon(cr, "shooting", e.width / 2, e.height / 2, s * 1.15);
    const int n = static_cast<int>(e.number("n", 1));
    // Variant 5 is the same target with a star on top; a missing n counts as 1.
    if (n == 5) icon(cr, "star", e.width / 2, e.height / 2, s * 0.4);
}

// Planes fly across the sky nose first: the first picture of each pair is launched from the
// right edge and points left, the second is its mirror for launches from the left edge.
void drawPlane(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height, l = propLine(e) * 0.4;
    const Color c = colorByName(e.param("color"), pal::blue);
    cairo_save(cr);
    // The shapes below are laid out nose left. Moving the origin to the right edge before flipping
    // maps x to w - x, so the cockpit at 0.25 w lands at 0.75 w. Flipping first would push the
    // drawing off the canvas.
    if (e.param("facing") == "right") {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    const bool jet = e.param("kind") == "jet";
    // The body's left end is at 0.5 w - 0.42 w = 0.08 w, which is where the propeller below sits.
    ellipse(cr, w * 0.5, h * 0.5, w * 0.42, h * (jet ? 0.16 : 0.22));
    fillStroke(cr, c, l);
    cairo_move_to(cr, w * 0.45, h * 0.5);
    cairo_line_to(cr, w * 0.62, h * 0.06);
    cairo_line_to(cr, w * 0.7, h * 0.06);
    cairo_line_to(cr, w * 0.62, h * 0.5);
    cairo_close_path(cr);
    fillStroke(cr, c.shade(0.8), l);
    cairo_move_to(cr, w * 0.85, h * 0.45);
    cairo_line_to(cr, w * 0.95, h * 0.2);
    cairo_line_to(cr, w * 0.98, h * 0.45);
    cairo_close_path(cr);
    fillStroke(cr, c.shade(0.8), l);
    ellipse(cr, w * 0.25, h * 0.45, w * 0.07, h * 0.08);
    fillStroke(cr, pal::sky.lighter(0.4), l * 0.6);
    // Jets get a slimmer body and no propeller.
    if (!jet) {
        ellipse(cr, w * 0.07, h * 0.5, w * 0.02, h * 0.3);
        fillStroke(cr, pal::grey, l * 0.6);
    }
    cairo_restore(cr);
}

void drawBomb(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height, l = propLine(e) * 0.5;
    // A larger n changes only the body colour, not its size.
    const bool big = e.number("n", 1) > 1;
    circle(cr, w / 2, h * 0.58, std::min(w, h) * 0.38);
    fillStroke(cr, big ? pal::red.shade(0.6) : pal::ink.lighter(0.2), l);
    // On a square picture the body's top is at 0.58 h - 0.38 h = 0.2 h, exactly where the fuse
    // starts.
    limb(cr, w / 2, h * 0.2, w * 0.65, h * 0.08, l * 1.2, pal::wood);
    icon(cr, "star", w * 0.7, h * 0.08, h * 0.16);
    circle(cr, w * 0.38, h * 0.48, w * 0.08);
    setColor(cr, pal::white.alpha(0.5));
    cairo_fill(cr);
}

constexpr Recipe kRecipes[] = {
    {"gun", drawGun},     {"bullet", drawBullet}, {"target", drawTarget},
    {"plane", drawPlane}, {"bomb", drawBomb},
};

}  // namespace

std::span<const Recipe> shootingPropsRecipes() {
    // The table has static storage, so the returned span stays valid after the call.
    return kRecipes;
}

}  // namespace assetgen
