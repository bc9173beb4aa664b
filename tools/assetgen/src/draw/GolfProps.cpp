// Golf props: flag, hole pictures, windmill stands and blades.

#include <cmath>

#include "Icons.h"
#include "Props.h"

namespace assetgen {

namespace {

void drawFlag(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height;
    // The pole's right edge lies at about 0.235 w, so the cloth, which starts at 0.24 w, appears
    // attached to it.
    limb(cr, w * 0.2, h * 0.04, w * 0.2, h * 0.98, w * 0.07, pal::white);
    cairo_move_to(cr, w * 0.24, h * 0.05);
    cairo_line_to(cr, w * 0.95, h * 0.18);
    cairo_line_to(cr, w * 0.24, h * 0.34);
    cairo_close_path(cr);
    fillStroke(cr, pal::red, w * 0.04);
}

// The hole: a dark pit in a green lip (A is shallow, B is deep).
void drawHole(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height, l = propLine(e) * 0.5;
    // The order builds the depth: first the soil shaft, then the green lip over its top edge, then
    // the dark opening. The opening spans 0.10 to 0.22 h and stays inside the lip's 0.04 to 0.24
    // h, so a green ring remains around it.
    roundedRect(cr, l, h * 0.12, w - 2 * l, h * 0.86, w * 0.15);
    fillStroke(cr, pal::soil.shade(0.6), l);
    ellipse(cr, w / 2, h * 0.14, w / 2 - l, h * 0.1);
    fillStroke(cr, pal::grassDark, l);
    ellipse(cr, w / 2, h * 0.16, w * 0.36, h * 0.06);
    setColor(cr, pal::ink);
    cairo_fill(cr);
}

void drawWindmillStand(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height, l = propLine(e) * 0.4;
    // The tower widens from 0.3 w at the top to 0.9 w at its foot. The door ends at 0.98 h as
    // well, so both stand on one line.
    cairo_move_to(cr, w * 0.35, h * 0.05);
    cairo_line_to(cr, w * 0.65, h * 0.05);
    cairo_line_to(cr, w * 0.95, h * 0.98);
    cairo_line_to(cr, w * 0.05, h * 0.98);
    cairo_close_path(cr);
    fillStroke(cr, colorByName(e.param("color"), pal::red), l);
    roundedRect(cr, w * 0.38, h * 0.6, w * 0.24, h * 0.38, w * 0.1);
    fillStroke(cr, pal::wood, l);
}

// The turning blade bar of a windmill (the body is the whole picture).
void drawBlade(cairo_t* cr, const Entry& e) {
    // Based on the height, the bar's thin side: 20 pixels give 2.4, and anything below 12.5 is
    // held at 1.5.
    const double w = e.width, h = e.height, l = std::max(1.5, h * 0.12);
    roundedRect(cr, l / 2, l / 2, w - l, h - l, h * 0.4);
    fillStroke(cr, colorByName(e.param("color"), pal::white), l);
    // Seven slats split the bar into eighths. They share one path and one stroke, and the hub
    // drawn afterwards covers the middle of the fourth.
    for (int i = 1; i < 8; ++i) {
        cairo_move_to(cr, w * i / 8.0, l);
        cairo_line_to(cr, w * i / 8.0, h - l);
    }
    setColor(cr, pal::grey);
    cairo_set_line_width(cr, l * 0.5);
    cairo_stroke(cr);
    circle(cr, w / 2, h / 2, h * 0.35);
    fillStroke(cr, pal::yellow, l * 0.6);
}

constexpr Recipe kRecipes[] = {
    {"flag", drawFlag},
    {"hole", drawHole},
    {"windmill", drawWindmillStand},
    {"blade", drawBlade},
};

}  // namespace

// Returns a view of the static table, not a copy, so callers need not keep anything alive.
std::span<const Recipe> golfPropsRecipes() {
    return kRecipes;
}

}  // namespace assetgen
