// Item cards, the continue card, coins and the coin packs of the shop.

#include "../Recipes.h"
#include "Icons.h"

namespace assetgen {

namespace {

// An item card; the "_1" pictures are the same card greyed out (not offered in this event).
void drawItemCard(cairo_t* cr, const Entry& e) {
    const bool off = e.param("disabled") == "1";
    const double lw = std::max(3.0, e.width * 0.04);
    const Color c = off ? pal::grey : colorByName(e.param("color"), pal::blue);
    panel(cr, lw, lw, e.width - 2 * lw, e.height - 2 * lw, e.width * 0.18, c, lw);
    circle(cr, e.width / 2, e.height * 0.42, e.width * 0.3);
    setColor(cr, pal::white.alpha(off ? 0.2 : 0.4));
    cairo_fill(cr);
    icon(cr, e.param("icon"), e.width / 2, e.height * 0.42, e.width * 0.5);
    caption(cr, e.param("caption"), e.width / 2, e.height * 0.82, e.height * 0.17, pal::white,
            e.width * 0.85, Font::Caption, lw * 0.6);
    if (off) {
        setColor(cr, pal::ink.alpha(0.35));
        roundedRect(cr, lw, lw, e.width - 2 * lw, e.height - 2 * lw, e.width * 0.18);
        cairo_fill(cr);
        icon(cr, "lock", e.width * 0.78, e.height * 0.22, e.width * 0.3);
    }
}

void drawCoin(cairo_t* cr, const Entry& e) {
    icon(cr, "coin", e.width / 2, e.height / 2, e.width);
}

// A coin pack: a pile of coins and its caption; "on" pictures glow.
void drawCashPack(cairo_t* cr, const Entry& e) {
    const bool on = e.param("on") == "1";
    const double lw = std::max(3.0, e.width * 0.025);
    const Color c = on ? pal::orange : pal::yellow;
    panel(cr, lw, lw, e.width - 2 * lw, e.height - 2 * lw, e.width * 0.12, c, lw);
    const int coins = static_cast<int>(e.number("coins", 1));
    const int shown = std::min(6, 1 + coins / 10);
    for (int i = 0; i < shown; ++i)
        icon(cr, "coin", e.width * (0.5 + 0.09 * (i - (shown - 1) / 2.0)),
             e.height * (0.42 - 0.03 * (i % 2)), e.height * 0.36);
    caption(cr, e.param("caption"), e.width / 2, e.height * 0.12 + lw, e.height * 0.12, pal::ink,
            e.width * 0.85);
    roundedRect(cr, e.width * 0.15, e.height * 0.68, e.width * 0.7, e.height * 0.2, e.height * 0.1);
    fillStroke(cr, on ? pal::red : pal::green, lw * 0.7);
    caption(cr, e.param("price"), e.width / 2, e.height * 0.78, e.height * 0.12, pal::white,
            e.width * 0.6);
}

constexpr Recipe kRecipes[] = {
    {"itemcard", drawItemCard},
    {"coin", drawCoin},
    {"cash", drawCashPack},
};

}  // namespace

std::span<const Recipe> itemRecipes() {
    return kRecipes;
}

}  // namespace assetgen
