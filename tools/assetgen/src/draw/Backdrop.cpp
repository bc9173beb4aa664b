/*
 * Paints background layers directly onto the given cairo context. Later calls cover earlier ones,
 * so sky, which fills the whole picture, has to come first. Positions come from plain arithmetic
 * on the seed and index, so equal arguments give the same picture.
 */
#include "Backdrop.h"

#include <cmath>
#include <tuple>

namespace assetgen {

void sky(cairo_t* cr, const Entry& e, Color top, Color bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, e.height);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

void cloud(cairo_t* cr, double x, double y, double s) {
    // All four puffs share one fill, so the translucent white doesn't build up where they overlap.
    for (auto [dx, dy, r] :
         {std::tuple{0.0, 0.0, 0.5}, {0.45, 0.1, 0.38}, {-0.45, 0.12, 0.35}, {0.15, -0.25, 0.35}})
        circle(cr, x + dx * s, y + dy * s, r * s);
    setColor(cr, pal::white.alpha(0.9));
    cairo_fill(cr);
}

void clouds(cairo_t* cr, const Entry& e, int seed) {
    for (int i = 0; i < 5; ++i) {
        const double x = std::fmod(137.0 * (i + seed) + 90, e.width);
        // Picks one of four heights, from 0.08 to 0.29 of the picture.
        const double y = e.height * (0.08 + 0.07 * ((i * 7 + seed) % 4));
        cloud(cr, x, y, 60 + 15 * ((i + seed) % 3));
    }
}

void hills(cairo_t* cr, const Entry& e, double baseY, Color c, int seed) {
    cairo_move_to(cr, 0, e.height);
    for (int x = 0; x <= e.width; x += 16) {
        // The two waves together move the crest at most 60 pixels from `baseY`.
        const double y = baseY - 40 * std::sin(x / 170.0 + seed) - 20 * std::sin(x / 63.0 + seed);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, e.width, e.height);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

void ground(cairo_t* cr, const Entry& e, double top, Color c) {
    cairo_rectangle(cr, 0, top, e.width, e.height - top);
    setColor(cr, c);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, top, e.width, 8);
    setColor(cr, c.shade(0.8));
    cairo_fill(cr);
}

}  // namespace assetgen
