// Score digits, round titles and the big banners shown over play.

#include <cmath>

#include "../Recipes.h"

namespace assetgen {

namespace {

// Ten cells of 71 x 71 in one strip; the game cuts cell i at x = 71 i.
void drawDigits(cairo_t* cr, const Entry& e) {
    // The cell size comes from the height alone, so the picture has to be ten times as wide as it
    // is high: 710 for a height of 71.
    const double cell = e.height;
    for (int i = 0; i < 10; ++i) {
        const double x = i * cell;
        // The margin of 4 pixels on each side keeps a tile's outline inside its own cell, so
        // nothing bleeds into the neighbour when the strip is cut.
        roundedRect(cr, x + 4, 4, cell - 8, cell - 8, cell * 0.22);
        fillStroke(cr, pal::yellow, 3);
        caption(cr, std::to_string(i), x + cell / 2, cell / 2 + 1, cell * 0.72, pal::white,
                cell - 16, Font::Caption, 3.5);
    }
}

// Both notched tails form one path in a darker shade. They reach in to 0.16 w while the panel
// starts at 0.1 w, so the panel, painted last, hides their inner ends.
void ribbon(cairo_t* cr, const Entry& e, Color fill) {
    const double w = e.width, h = e.height;
    cairo_move_to(cr, 0, h * 0.25);
    cairo_line_to(cr, w * 0.1, h * 0.5);
    cairo_line_to(cr, 0, h * 0.75);
    cairo_line_to(cr, w * 0.16, h * 0.75);
    cairo_line_to(cr, w * 0.16, h * 0.25);
    cairo_close_path(cr);
    cairo_move_to(cr, w, h * 0.25);
    cairo_line_to(cr, w * 0.9, h * 0.5);
    cairo_line_to(cr, w, h * 0.75);
    cairo_line_to(cr, w * 0.84, h * 0.75);
    cairo_line_to(cr, w * 0.84, h * 0.25);
    cairo_close_path(cr);
    fillStroke(cr, fill.shade(0.75), 3);
    panel(cr, w * 0.1, h * 0.12, w * 0.8, h * 0.7, h * 0.2, fill, 4);
}

// "Round N" on a ribbon.
void drawRound(cairo_t* cr, const Entry& e) {
    const Color colors[] = {pal::blue, pal::green, pal::orange, pal::purple, pal::red};
    const int n = static_cast<int>(e.number("n", 1));
    // The colour changes every three rounds: 1 to 3 are blue, 4 to 6 green, 13 to 15 red, and 16
    // starts again at blue. Rounds count from 1.
    ribbon(cr, e, colors[(n - 1) / 3 % 5]);
    // The panel spans 0.12 to 0.82 h, so its middle is at 0.47 h, not at half the picture.
    caption(cr, "ROUND " + std::to_string(n), e.width / 2, e.height * 0.47, e.height * 0.42,
            pal::white, e.width * 0.7, Font::Caption, 4);
}

// A large outlined word with a burst behind it ("GOAL!", "GAME OVER").
void drawBanner(cairo_t* cr, const Entry& e) {
    const Color fill = colorByName(e.param("color"), pal::yellow);
    const double cx = e.width / 2, cy = e.height / 2;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // In this scaled space a circle of radius 1 becomes an ellipse touching all four edges, so the
    // rays fit a picture of any shape.
    cairo_scale(cr, e.width / 2.0, e.height / 2.0);
    // Each of the 16 rays is half as wide as the step between them, which leaves equal gaps over
    // the full turn. One fill for all of them applies the transparency evenly, even at the shared
    // centre.
    for (int i = 0; i < 16; ++i) {
        const double a0 = i * M_PI / 8, a1 = a0 + M_PI / 16;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, std::cos(a0), std::sin(a0));
        cairo_line_to(cr, std::cos(a1), std::sin(a1));
        cairo_close_path(cr);
    }
    setColor(cr, fill.alpha(0.35));
    cairo_fill(cr);
    // Ends the scaling before the caption is drawn; otherwise the text would be stretched and its
    // pixel sizes multiplied.
    cairo_restore(cr);
    caption(cr, e.param("text"), cx, cy, e.height * 0.5, fill, e.width * 0.9, Font::Caption,
            e.height * 0.04);
}

constexpr Recipe kRecipes[] = {
    {"digits", drawDigits},
    {"round", drawRound},
    {"banner", drawBanner},
};

}  // namespace

std::span<const Recipe> hudRecipes() {
    return kRecipes;
}

}  // namespace assetgen
