// Balls for every event; bonus balls carry a gold ring and star.

#include <cmath>

#include "Icons.h"
#include "Props.h"

namespace assetgen {

namespace {

void drawBall(cairo_t* cr, const Entry& e) {
    const std::string style = e.param("style");
    const double s = std::min(e.width, e.height);
    if (style == "golf" || style == "golfbonus") {
        circle(cr, e.width / 2, e.height / 2, s / 2 - propLine(e) / 2);
        fillStroke(cr, style == "golf" ? pal::white : pal::yellow, propLine(e) * 0.6);
        for (int i = 0; i < 5; ++i) {
            circle(cr, e.width * (0.35 + 0.12 * (i % 3)), e.height * (0.38 + 0.15 * (i / 3)),
                   s * 0.05);
            setColor(cr, pal::grey.alpha(0.6));
            cairo_fill(cr);
        }
        return;
    }
    const std::string name = style == "bonus" ? "soccer" : style == "event" ? "basketball" : style;
    cairo_save(cr);
    icon(cr, name, e.width / 2, e.height / 2, s * 1.16);
    cairo_restore(cr);
    if (style == "bonus" || style == "event") {
        // Bonus balls carry a gold ring and star so they read as worth more.
        circle(cr, e.width / 2, e.height / 2, s * 0.47);
        setColor(cr, pal::yellow);
        cairo_set_line_width(cr, s * 0.06);
        cairo_stroke(cr);
        icon(cr, "star", e.width / 2, e.height / 2, s * 0.45);
    }
}

constexpr Recipe kRecipes[] = {
    {"ball", drawBall},
};

}  // namespace

std::span<const Recipe> ballsRecipes() {
    return kRecipes;
}

}  // namespace assetgen
