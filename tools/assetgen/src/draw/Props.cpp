// Balls, cans, racks, boxes and the other objects that become bodies or decorate play. Bodies
// made from these pictures take the picture's full size, so each prop fills its canvas.

#include <cmath>

#include "../Recipes.h"
#include "Icons.h"

namespace assetgen {

namespace {

// Base outline width: 6 % of the shorter side, but at least 1.5 so that tiny props keep a visible
// edge. A 40 x 100 picture gives 2.4, while a 20 x 20 one would give 1.2 and is raised to 1.5.
// Many of the props below use a fraction of it.
double lw(const Entry& e) {
    return std::max(1.5, std::min(e.width, e.height) * 0.06);
}

// Golf balls are drawn here with their dimples, while other styles are handed to icon(). A style
// that icon() doesn't know leaves the picture without a ball.
void drawBall(cairo_t* cr, const Entry& e) {
    const std::string style = e.param("style");
    const double s = std::min(e.width, e.height);
    if (style == "golf" || style == "golfbonus") {
        // Pulling the radius in by half the base outline leaves room for the stroke, which reaches
        // just 0.3 of that width beyond the circle.
        circle(cr, e.width / 2, e.height / 2, s / 2 - lw(e) / 2);
        fillStroke(cr, style == "golf" ? pal::white : pal::yellow, lw(e) * 0.6);
        for (int i = 0; i < 5; ++i) {
            // i % 3 picks the column and i / 3 the row, so three dimples lie at 0.38 of the height
            // and two at 0.53.
            circle(cr, e.width * (0.35 + 0.12 * (i % 3)), e.height * (0.38 + 0.15 * (i / 3)),
                   s * 0.05);
            setColor(cr, pal::grey.alpha(0.6));
            cairo_fill(cr);
        }
        return;
    }
    // "bonus" and "event" borrow the soccer ball and basketball; other styles are used as icon
    // names unchanged.
    const std::string name = style == "bonus" ? "soccer" : style == "event" ? "basketball" : style;
    cairo_save(cr);
    // Ball pictograms have a radius of 0.42 of their size, so 1.16 brings it to about 0.487 s and
    // the ball nearly fills its picture, as a body made from it needs.
    icon(cr, name, e.width / 2, e.height / 2, s * 1.16);
    cairo_restore(cr);
    if (style == "bonus" || style == "event") {
        // Bonus balls carry a gold ring and star so they read as worth more.
        circle(cr, e.width / 2, e.height / 2, s * 0.47);
        setColor(cr, pal::yellow);
        // Centred on 0.47 s, this width makes the ring cover 0.44 to 0.5 s, right up to the edge
        // of the shorter side.
        cairo_set_line_width(cr, s * 0.06);
        cairo_stroke(cr);
        icon(cr, "star", e.width / 2, e.height / 2, s * 0.45);
    }
}

// Painted in layers: coloured body, white label, stripes or star, then a translucent shine and the
// rim lines across everything. Moving the shine earlier would let the label hide part of it.
void drawCan(cairo_t* cr, const Entry& e) {
    const Color c = colorByName(e.param("color"), pal::red);
    const double w = e.width, h = e.height, l = lw(e) * 0.7;
    roundedRect(cr, l / 2, l / 2, w - l, h - l, w * 0.12);
    fillStroke(cr, c, l);
    cairo_rectangle(cr, l, h * 0.35, w - 2 * l, h * 0.3);
    setColor(cr, pal::white);
    cairo_fill(cr);
    if (e.param("stripes") == "1") {
        for (double y : {0.4, 0.5, 0.6}) {
            // y is the middle of a stripe 0.04 h tall. The outermost stripes end at 0.38 h and
            // 0.62 h, inside the label's 0.35 to 0.65 h.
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
    // Based on the height alone, as this is a wide, flat picture, and with twice the share that
    // lw() would take.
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
    const double w = e.width, h = e.height, l = lw(e) * 0.6;
    cairo_rectangle(cr, l / 2, h * 0.1, w - l, h * 0.8);
    fillStroke(cr, pal::wood, l);
    // This rectangle stays in the path while the diagonals are added, so one stroke paints frame
    // and cross braces in the same dark wood.
    cairo_rectangle(cr, l / 2, h * 0.1, w - l, h * 0.8);
    setColor(cr, pal::wood.shade(0.7));
    cairo_set_line_width(cr, l * 1.5);
    cairo_move_to(cr, w * 0.1, h * 0.15);
    cairo_line_to(cr, w * 0.9, h * 0.85);
    cairo_move_to(cr, w * 0.9, h * 0.15);
    cairo_line_to(cr, w * 0.1, h * 0.85);
    cairo_stroke(cr);
    // The ink edge goes on last, over the ends of the braces. It is narrower than the wood stroke
    // beneath, l against 1.5 l, so a thin dark wooden border still shows beside it.
    cairo_rectangle(cr, l / 2, h * 0.1, w - l, h * 0.8);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, l);
    cairo_stroke(cr);
}

// The cap ends a little below 0.15 h and the body begins at 0.18 h. The label is inset by 1.5 l on
// each side, which keeps it off the body's outline.
void drawBottle(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height, l = lw(e) * 0.6;
    roundedRect(cr, w * 0.32, l, w * 0.36, h * 0.15, w * 0.06);
    fillStroke(cr, pal::blue, l);
    roundedRect(cr, l, h * 0.18, w - 2 * l, h * 0.8, w * 0.25);
    fillStroke(cr, pal::sky.alpha(0.9), l);
    cairo_rectangle(cr, l * 1.5, h * 0.45, w - 3 * l, h * 0.2);
    setColor(cr, pal::white);
    cairo_fill(cr);
}

// Body, head, beak, comb and eye are painted in that order, so each covers the joint with the part
// before it.
void drawChicken(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height, l = lw(e) * 0.5;
    ellipse(cr, w * 0.5, h * 0.6, w * 0.38, h * 0.3);
    fillStroke(cr, pal::white, l);
    circle(cr, w * 0.3, h * 0.3, h * 0.18);
    fillStroke(cr, pal::white, l);
    cairo_move_to(cr, w * 0.12, h * 0.3);
    cairo_line_to(cr, w * 0.02, h * 0.35);
    cairo_line_to(cr, w * 0.14, h * 0.38);
    // The beak's path is left open on the side of the head. Filling closes it by itself, but the
    // outline has no line there, so the beak seems to grow out of the head.
    fillStroke(cr, pal::orange, l * 0.6);
    circle(cr, w * 0.28, h * 0.12, h * 0.07);
    fillStroke(cr, pal::red, l * 0.6);
    circle(cr, w * 0.26, h * 0.27, h * 0.03);
    setColor(cr, pal::ink);
    cairo_fill(cr);
    // The legs start at 0.85 h, above the body's lowest point at 0.9 h, so no gap can open between
    // them.
    for (double x : {0.42, 0.58}) limb(cr, w * x, h * 0.85, w * x, h * 0.98, l * 1.2, pal::orange);
}

// A rounded bar over a separate dot, as in an exclamation mark. The bar ends at 0.66 h, well above
// the dot's centre at 0.84 h.
void drawMark(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height;
    roundedRect(cr, w * 0.3, h * 0.04, w * 0.4, h * 0.62, w * 0.2);
    fillStroke(cr, pal::red, lw(e) * 0.6);
    circle(cr, w / 2, h * 0.84, w * 0.2);
    fillStroke(cr, pal::red, lw(e) * 0.6);
}

// Obstacle figures: a cardboard defender on a stand, arms out.
void drawFigure(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height, l = lw(e) * 0.5;
    const Color c = colorByName(e.param("color"), pal::purple);
    roundedRect(cr, w * 0.12, h * 0.22, w * 0.76, h * 0.72, w * 0.2);
    fillStroke(cr, c, l);
    // The radius is bounded by both sides. At 100 x 300 the width decides, 30 against 33; in a
    // wide picture the 0.11 h limit keeps the top of the head at 0.02 h or lower.
    circle(cr, w / 2, h * 0.13, std::min(w * 0.3, h * 0.11));
    fillStroke(cr, pal::cream, l);
    // The number is text from the entry, "1" if none is given. Its size is bounded by width and
    // height, so it fits narrow figures as well as short ones.
    caption(cr, e.param("number", "1"), w / 2, h * 0.5, std::min(w * 0.55, h * 0.2), pal::white,
            w * 0.6, Font::Caption, l * 0.6);
}

void drawPost(cairo_t* cr, const Entry& e) {
    const double l = lw(e) * 0.5;
    roundedRect(cr, l, l, e.width - 2 * l, e.height - 2 * l, e.width * 0.3);
    fillStroke(cr, pal::white, l);
    // Steps over the odd sixths: a post 120 high gets red bands at 20 to 40, 60 to 80 and 100 to
    // 120, with white between them and at the top.
    for (int i = 1; i < 6; i += 2) {
        cairo_rectangle(cr, l * 1.5, e.height * i / 6.0, e.width - 3 * l, e.height / 6.0);
        setColor(cr, pal::red);
        cairo_fill(cr);
    }
}

// Builds three wavy lines in one path, each with a curl at its right end, and strokes that path
// twice to give them an outline.
void drawWind(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height;
    for (int i = 0; i < 3; ++i) {
        const double y = h * (0.3 + 0.2 * i);
        cairo_move_to(cr, w * 0.08, y);
        cairo_curve_to(cr, w * 0.4, y - h * 0.1, w * 0.6, y + h * 0.1, w * 0.85, y);
        // The arc starts at the exact point where the curve ended, so the two join smoothly. Its
        // end angle is smaller than its start, so cairo adds a full turn and the curl runs round
        // the left side and over the top.
        cairo_arc(cr, w * 0.85, y - h * 0.08, h * 0.08, M_PI / 2, -M_PI / 2 + 0.5);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, h * 0.09);
    // The path must survive this wide ink stroke because the narrower white one follows it. The
    // difference, 0.09 h against 0.05 h, leaves an ink edge of 0.02 h on each side.
    cairo_stroke_preserve(cr);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, h * 0.05);
    cairo_stroke(cr);
}

// The pole goes first and the cloth starts at 0.24 w, just inside the pole's right edge at 0.235 w
// plus the cloth's own outline, so the two meet.
void drawFlag(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height;
    limb(cr, w * 0.2, h * 0.04, w * 0.2, h * 0.98, w * 0.07, pal::white);
    cairo_move_to(cr, w * 0.24, h * 0.05);
    cairo_line_to(cr, w * 0.95, h * 0.18);
    cairo_line_to(cr, w * 0.24, h * 0.34);
    cairo_close_path(cr);
    fillStroke(cr, pal::red, w * 0.04);
}

// The hole: a dark pit in a green lip (A is shallow, B is deep).
void drawHole(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height, l = lw(e) * 0.5;
    roundedRect(cr, l, h * 0.12, w - 2 * l, h * 0.86, w * 0.15);
    fillStroke(cr, pal::soil.shade(0.6), l);
    ellipse(cr, w / 2, h * 0.14, w / 2 - l, h * 0.1);
    fillStroke(cr, pal::grassDark, l);
    ellipse(cr, w / 2, h * 0.16, w * 0.36, h * 0.06);
    setColor(cr, pal::ink);
    cairo_fill(cr);
}

// A tower that widens towards its foot, with a door on top. Both end at 0.98 h so they share a
// ground line; the blades are a separate picture, drawn by drawBlade.
void drawWindmillStand(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height, l = lw(e) * 0.4;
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
    const double w = e.width, h = e.height, l = std::max(1.5, h * 0.12);
    roundedRect(cr, l / 2, l / 2, w - l, h - l, h * 0.4);
    fillStroke(cr, colorByName(e.param("color"), pal::white), l);
    // Seven dividers split the bar into eight equal parts. They are gathered in one path and
    // stroked together, and the hub painted afterwards covers the one in the middle.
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

// The barrel reaches below 0.6 h while the housing begins at 0.5 h, so painting the housing second
// hides the barrel's lower end.
void drawGun(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height, l = lw(e) * 0.5;
    roundedRect(cr, w * 0.3, l, w * 0.4, h * 0.6, w * 0.15);
    fillStroke(cr, pal::grey.shade(0.7), l);
    roundedRect(cr, w * 0.15, h * 0.5, w * 0.7, h * 0.48, w * 0.2);
    fillStroke(cr, pal::purple, l);
    circle(cr, w / 2, h * 0.74, w * 0.15);
    fillStroke(cr, pal::yellow, l);
}

void drawBullet(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height;
    cairo_move_to(cr, w / 2, 1);
    cairo_curve_to(cr, w - 1, h * 0.2, w - 1, h * 0.5, w - 1, h - 1);
    cairo_line_to(cr, 1, h - 1);
    // Mirrors the right-hand curve with its control points in reverse order, because the path now
    // runs from the base back up to the tip.
    cairo_curve_to(cr, 1, h * 0.5, 1, h * 0.2, w / 2, 1);
    fillStroke(cr, pal::yellow, std::max(1.0, w * 0.1));
}

void drawTarget(cairo_t* cr, const Entry& e) {
    const double s = std::min(e.width, e.height);
    // The outer disc of the pictogram has a radius of 0.42 of its size, so 1.15 takes it to about
    // 0.483 s, close to the picture's edge.
    icon(cr, "shooting", e.width / 2, e.height / 2, s * 1.15);
    const int n = static_cast<int>(e.number("n", 1));
    // Just the target numbered 5 gets a star; without a number the entry counts as 1.
    if (n == 5) icon(cr, "star", e.width / 2, e.height / 2, s * 0.4);
}

// Planes fly across the sky; the second picture of each pair is the hit one (smoke, tilt).
void drawPlane(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height, l = lw(e) * 0.4;
    const bool hit = e.param("hit") == "1";
    const Color c = colorByName(e.param("color"), pal::blue);
    cairo_save(cr);
    if (hit) {
        // Moving the centre to the origin before turning and back again afterwards makes the plane
        // tilt about its own middle. Without this pair it would swing around the top left corner.
        // The turn of 0.25 radians is about 14 degrees, and clockwise as y points down.
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, 0.25);
        cairo_scale(cr, 0.85, 0.85);
        cairo_translate(cr, -w / 2, -h / 2);
    }
    const bool jet = e.param("kind") == "jet";
    // A jet has a slimmer fuselage and, further down, no propeller; the remaining parts are the
    // same for both kinds.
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
    if (!jet) {
        // The propeller is a thin upright ellipse at the left end of the fuselage, so the plane
        // faces left, with its tail fin on the right.
        ellipse(cr, w * 0.07, h * 0.5, w * 0.02, h * 0.3);
        fillStroke(cr, pal::grey, l * 0.6);
    }
    // Ends the tilt before the smoke and star are added, so these are placed in plain picture
    // coordinates whichever way the plane leans.
    cairo_restore(cr);
    if (hit) {
        for (int i = 0; i < 4; ++i) {
            // The puffs move right and up as they grow, from radius 0.1 h to 0.19 h. Each is
            // filled by itself, so the translucent grey turns denser where they overlap.
            circle(cr, w * (0.6 + 0.1 * i), h * (0.35 - 0.05 * i), h * (0.1 + 0.03 * i));
            setColor(cr, pal::grey.alpha(0.7));
            cairo_fill(cr);
        }
        icon(cr, "star", w * 0.5, h * 0.5, h * 0.5);
    }
}

void drawBomb(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height, l = lw(e) * 0.5;
    // A number above 1 selects the dark red bomb; a missing one counts as 1 and gives the
    // near-black kind.
    const bool big = e.number("n", 1) > 1;
    circle(cr, w / 2, h * 0.58, std::min(w, h) * 0.38);
    fillStroke(cr, big ? pal::red.shade(0.6) : pal::ink.lighter(0.2), l);
    limb(cr, w / 2, h * 0.2, w * 0.65, h * 0.08, l * 1.2, pal::wood);
    // The spark is centred on the upper part of the fuse and drawn after it, so it hides the
    // fuse's tip.
    icon(cr, "star", w * 0.7, h * 0.08, h * 0.16);
    circle(cr, w * 0.38, h * 0.48, w * 0.08);
    setColor(cr, pal::white.alpha(0.5));
    cairo_fill(cr);
}

// Particle textures: a soft round glow and a star.
void drawGlow(cairo_t* cr, const Entry& e) {
    cairo_pattern_t* g = cairo_pattern_create_radial(e.width / 2.0, e.height / 2.0, 0,
                                                     e.width / 2.0, e.height / 2.0, e.width / 2.0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.4, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    // The last stop is fully transparent and cairo extends it beyond the circle, so painting the
    // whole canvas leaves its corners clear.
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // Gives up this function's own reference; the context took another one in cairo_set_source.
    cairo_pattern_destroy(g);
}

void drawStar(cairo_t* cr, const Entry& e) {
    cairo_save(cr);
    cairo_translate(cr, e.width / 2.0, e.height / 2.0);
    // Starts without a current point, so the first of the ten cairo_line_to calls becomes the
    // starting corner.
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 ? 0.2 : 0.48) * e.width, a = i * M_PI / 5 - M_PI / 2;
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    setColor(cr, pal::white);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Spectators: a strip of cat heads in team colours over the stand.
void drawCrowd(cairo_t* cr, const Entry& e) {
    const Color colors[] = {pal::red, pal::blue, pal::yellow, pal::green, pal::purple};
    const double r = e.height * 0.22;
    // The upper row is drawn first and the lower one partly covers it, which puts the lower row in
    // front. Each row runs on past the right edge, so no gap is left there.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i * r * 1.7 < e.width + r; ++i) {
            // Heads are 1.7 r apart and the second row is shifted by half of that. At a height of
            // 100, r is 22, the spacing 37.4 and the shift 18.7.
            const double x = i * r * 1.7 + (row ? r * 0.85 : 0);
            const double y = e.height * (row ? 0.62 : 0.38);
            // The body is as tall as the whole picture and simply runs off the bottom edge, so its
            // lower corners never show.
            roundedRect(cr, x - r, y + r * 0.6, 2 * r, e.height, r * 0.5);
            // Starting the second row two colours further on keeps the shirts from lining up with
            // the row above.
            fillStroke(cr, colors[(i + row * 2) % 5], 2);
            const Color fur = (i + row) % 3 == 0   ? pal::grey.lighter(0.3)
                              : (i + row) % 3 == 1 ? pal::cat
                                                   : pal::cream;
            // Ears come before the head, whose circle then covers their inner corners.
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
        const double y = e.height * i / steps;
        cairo_rectangle(cr, 0, y, e.width, e.height / steps);
        fillStroke(cr, (i % 2 ? pal::grey : pal::grey.lighter(0.3)), 2);
    }
    setColor(cr, colorByName(e.param("color"), pal::blue));
    // Painted last, the coloured band covers the lower part of the bottom step, which begins at
    // 0.75 of the height.
    cairo_rectangle(cr, 0, e.height * 0.85, e.width, e.height * 0.15);
    cairo_fill(cr);
}

// Ties recipe names to drawing functions. The name isn't passed on, so a function that serves
// several looks tells them apart by the entry's parameters, such as "style" in drawBall or "hit"
// in drawPlane.
constexpr Recipe kRecipes[] = {
    {"ball", drawBall},
    {"can", drawCan},
    {"rack", drawRack},
    {"crate", drawCrate},
    {"bottle", drawBottle},
    {"chicken", drawChicken},
    {"mark", drawMark},
    {"figure", drawFigure},
    {"post", drawPost},
    {"wind", drawWind},
    {"flag", drawFlag},
    {"hole", drawHole},
    {"windmill", drawWindmillStand},
    {"blade", drawBlade},
    {"gun", drawGun},
    {"bullet", drawBullet},
    {"target", drawTarget},
    {"plane", drawPlane},
    {"bomb", drawBomb},
    {"glow", drawGlow},
    {"star", drawStar},
    {"crowd", drawCrowd},
    {"stand", drawStand},
};

}  // namespace

// Returns a view of the static table without copying it, so it remains valid for the whole run.
std::span<const Recipe> propRecipes() {
    return kRecipes;
}

}  // namespace assetgen
