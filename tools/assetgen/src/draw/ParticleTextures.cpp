// Textures of the particle systems: a soft round glow (fire and smoke kinds) and a star.

#include <cmath>

#include "../Recipes.h"

namespace assetgen {

namespace {

// The colour is white throughout and just the alpha falls, from 1 at the centre to 0.6 at 40 % of
// the radius and 0 at half the width.
void drawGlow(cairo_t* cr, const Entry& e) {
    cairo_pattern_t* g = cairo_pattern_create_radial(e.width / 2.0, e.height / 2.0, 0,
                                                     e.width / 2.0, e.height / 2.0, e.width / 2.0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.4, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

void drawStar(cairo_t* cr, const Entry& e) {
    cairo_save(cr);
    cairo_translate(cr, e.width / 2.0, e.height / 2.0);
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Both radii follow the width alone; the outer 0.48 keeps the tips just inside a square
        // picture.
        const double r = (i % 2 ? 0.2 : 0.48) * e.width, a = i * M_PI / 5 - M_PI / 2;
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    setColor(cr, pal::white);
    cairo_fill(cr);
    cairo_restore(cr);
}

constexpr Recipe kRecipes[] = {
    {"glow", drawGlow},
    {"star", drawStar},
};

}  // namespace

// The span points into a constexpr array with static lifetime, so callers may keep it.
std::span<const Recipe> particleRecipes() {
    return kRecipes;
}

}  // namespace assetgen
