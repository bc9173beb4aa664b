// Buttons: captioned pills, event tiles, locked tiles and round icon buttons. The pressed
// picture ("on", "over" or the second of a pair) is darker and sunk by a few pixels.

#include <algorithm>

#include "../Recipes.h"
#include "Icons.h"

namespace assetgen {

namespace {

struct Face {
    Color fill;
    double sink;  // pixels the face moves down when pressed
};

Face face(const Entry& e) {
    const Color c = colorByName(e.param("color"), pal::blue);
    const bool on = e.param("on") == "1";
    return {on ? c.shade(0.8) : c, on ? std::max(2.0, e.height * 0.04) : 0.0};
}

double outline(const Entry& e) {
    return std::max(2.0, std::min(e.width, e.height) * 0.045);
}

// A lozenge with a darker base under it, so the unpressed button looks raised.
void raised(cairo_t* cr, const Entry& e, const Face& f, double radius) {
    const double lw = outline(e), depth = std::max(3.0, e.height * 0.07);
    const double x = lw, w = e.width - 2 * lw, h = e.height - 2 * lw - depth;
    roundedRect(cr, x, lw + depth, w, h, radius);
    fillStroke(cr, f.fill.shade(0.6), lw);
    panel(cr, x, lw + f.sink, w, h, radius, f.fill, lw);
}

void drawButton(cairo_t* cr, const Entry& e) {
    const Face f = face(e);
    raised(cr, e, f, e.height * 0.3);
    const double depth = std::max(3.0, e.height * 0.07);
    const double cy = (e.height - depth) / 2 + f.sink;
    double textX = e.width / 2, textW = e.width * 0.8;
    if (!e.param("icon").empty()) {
        const double s = e.height * 0.6;
        icon(cr, e.param("icon"), e.height * 0.5, cy, s);
        textX = (e.height * 0.85 + e.width * 0.95) / 2;
        textW = e.width * 0.95 - e.height * 0.85;
    }
    caption(cr, e.param("caption"), textX, cy, e.height * 0.42, pal::white, textW, Font::Caption,
            outline(e) * 0.8);
}

void drawEventButton(cairo_t* cr, const Entry& e) {
    const Face f = face(e);
    raised(cr, e, f, e.width * 0.18);
    const double depth = std::max(3.0, e.height * 0.07);
    const double inner = e.height - depth;
    circle(cr, e.width / 2, inner * 0.42 + f.sink, e.width * 0.3);
    setColor(cr, pal::white.alpha(0.35));
    cairo_fill(cr);
    icon(cr, e.param("icon"), e.width / 2, inner * 0.42 + f.sink, e.width * 0.5);
    caption(cr, e.param("caption"), e.width / 2, inner * 0.83 + f.sink, inner * 0.15, pal::white,
            e.width * 0.85, Font::Caption, outline(e) * 0.7);
}

// A game still locked (or not made yet): grey tile, big question mark or a caption.
void drawLocked(cairo_t* cr, const Entry& e) {
    Entry grey = e;
    grey.params["color"] = "grey";
    const Face f = face(grey);
    raised(cr, e, f, e.width * 0.18);
    const double inner = e.height - std::max(3.0, e.height * 0.07);
    if (e.param("caption").empty()) {
        icon(cr, "question", e.width / 2, inner * 0.45, e.width * 0.7);
        icon(cr, "lock", e.width * 0.78, inner * 0.8, e.width * 0.26);
    } else {
        icon(cr, "lock", e.width / 2, inner * 0.38, e.width * 0.4);
        caption(cr, e.param("caption"), e.width / 2, inner * 0.78, inner * 0.16, pal::white,
                e.width * 0.85, Font::Caption, outline(e) * 0.7);
    }
}

void drawRoundButton(cairo_t* cr, const Entry& e) {
    const Face f = face(e);
    const double r = std::min(e.width, e.height) / 2 - outline(e);
    circle(cr, e.width / 2, e.height / 2 + f.sink * 0.5, r);
    fillStroke(cr, f.fill, outline(e));
    icon(cr, e.param("icon"), e.width / 2, e.height / 2 + f.sink * 0.5, r * 1.5);
}

// The wooden board behind the shop, ranking and trophy buttons.
void drawSidePanel(cairo_t* cr, const Entry& e) {
    const double lw = std::max(3.0, e.width * 0.02);
    panel(cr, lw, lw, e.width - 2 * lw, e.height - 2 * lw, e.width * 0.12, pal::wood, lw);
    setColor(cr, pal::wood.shade(0.8));
    cairo_set_line_width(cr, lw * 0.6);
    for (int i = 1; i < 6; ++i) {
        const double y = e.height * i / 6.0;
        cairo_move_to(cr, e.width * 0.1, y);
        cairo_line_to(cr, e.width * 0.9, y);
    }
    cairo_stroke(cr);
}

constexpr Recipe kRecipes[] = {
    {"button", drawButton},           {"eventbutton", drawEventButton}, {"locked", drawLocked},
    {"roundbutton", drawRoundButton}, {"sidepanel", drawSidePanel},
};

}  // namespace

std::span<const Recipe> buttonRecipes() {
    return kRecipes;
}

}  // namespace assetgen
