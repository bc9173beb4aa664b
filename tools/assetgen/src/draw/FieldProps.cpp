// Goal kick, basketball and heading props: hazards, obstacle figures, posts, wind, crowd.

#include <cmath>

#include "Icons.h"
#include "Props.h"

namespace assetgen {

namespace {

void drawBottle(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height, l = propLine(e) * 0.6;
    roundedRect(cr, w * 0.32, l, w * 0.36, h * 0.15, w * 0.06);
    fillStroke(cr, pal::blue, l);
    roundedRect(cr, l, h * 0.18, w - 2 * l, h * 0.8, w * 0.25);
    fillStroke(cr, pal::sky.alpha(0.9), l);
    // The body's outline is centred on l and reaches in to 1.5 l, so the label starts at its inner
    // edge and leaves the line visible.
    cairo_rectangle(cr, l * 1.5, h * 0.45, w - 3 * l, h * 0.2);
    setColor(cr, pal::white);
    cairo_fill(cr);
}

// The bird looks left. The head is painted over the body, and the beak, comb and eye over the
// head, so their order matters.
void drawChicken(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height, l = propLine(e) * 0.5;
    ellipse(cr, w * 0.5, h * 0.6, w * 0.38, h * 0.3);
    fillStroke(cr, pal::white, l);
    circle(cr, w * 0.3, h * 0.3, h * 0.18);
    fillStroke(cr, pal::white, l);
    // The path is left open on the head's side: cairo closes an open path for filling, but a
    // stroke does not draw the missing side.
    cairo_move_to(cr, w * 0.12, h * 0.3);
    cairo_line_to(cr, w * 0.02, h * 0.35);
    cairo_line_to(cr, w * 0.14, h * 0.38);
    fillStroke(cr, pal::orange, l * 0.6);
    circle(cr, w * 0.28, h * 0.12, h * 0.07);
    fillStroke(cr, pal::red, l * 0.6);
    circle(cr, w * 0.26, h * 0.27, h * 0.03);
    setColor(cr, pal::ink);
    cairo_fill(cr);
    // The legs start at 0.85 h, above the body's lowest point at 0.9 h, so no gap shows between
    // them.
    for (double x : {0.42, 0.58}) limb(cr, w * x, h * 0.85, w * x, h * 0.98, l * 1.2, pal::orange);
}

// An exclamation mark. The bar's corner radius is half its width, which rounds its ends fully, and
// the dot's diameter of 0.4 w matches the bar's width.
void drawMark(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height;
    roundedRect(cr, w * 0.3, h * 0.04, w * 0.4, h * 0.62, w * 0.2);
    fillStroke(cr, pal::red, propLine(e) * 0.6);
    circle(cr, w / 2, h * 0.84, w * 0.2);
    fillStroke(cr, pal::red, propLine(e) * 0.6);
}

// Obstacle figures: a cardboard defender on a stand, arms out.
void drawFigure(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height, l = propLine(e) * 0.5;
    const Color c = colorByName(e.param("color"), pal::purple);
    roundedRect(cr, w * 0.12, h * 0.22, w * 0.76, h * 0.72, w * 0.2);
    fillStroke(cr, c, l);
    // The height limit keeps the top of the head at 0.02 h or lower in wide pictures: for 100 by
    // 200 the radius is 22, not 30. The head is painted after the body and may overlap its upper
    // edge.
    circle(cr, w / 2, h * 0.13, std::min(w * 0.3, h * 0.11));
    fillStroke(cr, pal::cream, l);
    // An entry without a number shows "1". The text size is limited by both width and height, so
    // it suits slim and squat figures.
    caption(cr, e.param("number", "1"), w / 2, h * 0.5, std::min(w * 0.55, h * 0.2), pal::white,
            w * 0.6, Font::Caption, l * 0.6);
}

void drawPost(cairo_t* cr, const Entry& e) {
    const double l = propLine(e) * 0.5;
    roundedRect(cr, l, l, e.width - 2 * l, e.height - 2 * l, e.width * 0.3);
    fillStroke(cr, pal::white, l);
    // Takes every second sixth of the height, i = 1, 3 and 5, and leaves the white post showing
    // between the red bands.
    for (int i = 1; i < 6; i += 2) {
        cairo_rectangle(cr, l * 1.5, e.height * i / 6.0, e.width - 3 * l, e.height / 6.0);
        setColor(cr, pal::red);
        cairo_fill(cr);
    }
}

void drawWind(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height;
    // Three gusts and an arrowhead on the right: the game mirrors the picture for a wind to
    // the left, so the direction must read at a glance.
    for (int i = 0; i < 3; ++i) {
        // The gusts lie at 0.28, 0.50 and 0.72 of the height, and the middle one starts further
        // right, at 0.14 w instead of 0.06 w.
        const double y = h * (0.28 + 0.22 * i);
        cairo_move_to(cr, w * (0.06 + 0.08 * (i % 2)), y);
        cairo_curve_to(cr, w * 0.3, y - h * 0.1, w * 0.5, y + h * 0.1, w * 0.68, y);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, h * 0.09);
    // Keeps the three curves for a second, thinner stroke: ink at 0.09 h under white at 0.05 h
    // leaves a rim of 0.02 h on each side.
    cairo_stroke_preserve(cr);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, h * 0.05);
    cairo_stroke(cr);
    cairo_move_to(cr, w * 0.97, h * 0.5);
    cairo_line_to(cr, w * 0.7, h * 0.14);
    cairo_line_to(cr, w * 0.7, h * 0.86);
    cairo_close_path(cr);
    setColor(cr, pal::white);
    // Keeps the triangle so that the ink outline can follow the same path.
    cairo_fill_preserve(cr);
    setColor(cr, pal::ink);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, h * 0.045);
    cairo_stroke(cr);
}

// Spectators: a strip of cat heads in team colours over the stand.
void drawCrowd(cairo_t* cr, const Entry& e) {
    const Color colors[] = {pal::red, pal::blue, pal::yellow, pal::green, pal::purple};
    // All sizes in the crowd derive from this radius, so a wider picture gets more heads, not
    // bigger ones.
    const double r = e.height * 0.22;
    // Row 0 is the back row, higher up at 0.38 h; row 1 is painted over it at 0.62 h.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i * r * 1.7 < e.width + r; ++i) {
            // Heads are 1.7 r apart and the front row is shifted by half of that, so it fills the
            // gaps: at a height of 100, r is 22, the step 37.4 and the shift 18.7. The loop runs
            // past the width by one radius so the right edge is not left bare.
            const double x = i * r * 1.7 + (row ? r * 0.85 : 0);
            const double y = e.height * (row ? 0.62 : 0.38);
            // The shirt is as tall as the picture and runs off its lower edge, so no bottom
            // outline shows.
            roundedRect(cr, x - r, y + r * 0.6, 2 * r, e.height, r * 0.5);
            // The front row starts two colours later, at yellow where the back row starts at red.
            // Shirts repeat after 5 heads and furs after 3, so a row repeats a combination only
            // after 15.
            fillStroke(cr, colors[(i + row * 2) % 5], 2);
            const Color fur = (i + row) % 3 == 0   ? pal::grey.lighter(0.3)
                              : (i + row) % 3 == 1 ? pal::cat
                                                   : pal::cream;
            // The ears go before the head circle, which covers their inner ends.
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, x + side * r * 0.3, y - r * 0.7);
                cairo_line_to(cr, x + side * r * 0.85, y - r * 1.2);
                cairo_line_to(cr, x + side * r * 0.9, y - r * 0.2);
                cairo_close_path(cr);
                fillStroke(cr, fur, 2);
            }
            circle(cr, x, y, r * 0.85);
            fillStroke(cr, fur, 2);
            for (double side : {-0.3, 0.3}) {
                circle(cr, x + side * r, y - r * 0.1, r * 0.1);
                setColor(cr, pal::ink);
                cairo_fill(cr);
            }
        }
}

// Bleachers the crowd sits on.
void drawStand(cairo_t* cr, const Entry& e) {
    const int steps = 4;
    for (int i = 0; i < steps; ++i) {
        // The steps split the height into equal quarters, in alternating greys from the top down.
        const double y = e.height * i / steps;
        cairo_rectangle(cr, 0, y, e.width, e.height / steps);
        fillStroke(cr, (i % 2 ? pal::grey : pal::grey.lighter(0.3)), 2);
    }
    // The coloured strip comes last because it covers the lower part of the bottom step, which
    // spans 0.75 to 1.0 of the height.
    setColor(cr, colorByName(e.param("color"), pal::blue));
    cairo_rectangle(cr, 0, e.height * 0.85, e.width, e.height * 0.15);
    cairo_fill(cr);
}

constexpr Recipe kRecipes[] = {
    {"bottle", drawBottle}, {"chicken", drawChicken}, {"mark", drawMark},   {"figure", drawFigure},
    {"post", drawPost},     {"wind", drawWind},       {"crowd", drawCrowd}, {"stand", drawStand},
};

}  // namespace

// The recipe names in the table are what entries refer to, so renaming one also means changing the
// entries that use it.
std::span<const Recipe> fieldPropsRecipes() {
    return kRecipes;
}

}  // namespace assetgen
