// Message boxes, how-to-play pages, text fields, frames and the treasure box.

#include <cmath>
#include <sstream>

#include "../Recipes.h"
#include "BoxPlaces.h"
#include "Icons.h"

namespace assetgen {

namespace {

double lineOf(const Entry& e) {
    return std::max(3.0, std::min(e.width, e.height) * 0.02);
}

// How far down from the picture's top edge the first text or button row of `places` begins.
double firstUsedFromTop(const BoxPlaces& places, double h) {
    double first = h;
    if (places.labelHalfHeight > 0)
        first = std::min(first, h * (1 - places.labelY) - places.labelHalfHeight);
    for (double row : places.buttonRows)
        first = std::min(first, h * (1 - row) - places.buttonHalfHeight);
    return first;
}

// A badge in the room left of the text and above the buttons (the continue popup's play sign).
void drawBadge(cairo_t* cr, const Entry& e, const BoxPlaces& places, double lw) {
    const double w = e.width, h = e.height;
    const double textLeft = places.labelX * w - places.labelHalfWidth;
    const double top = lw * 2, bottom = firstUsedFromTop(places, h) + places.labelHalfHeight;
    double buttonTop = h;
    for (double row : places.buttonRows)
        buttonTop = std::min(buttonTop, h * (1 - row) - places.buttonHalfHeight);
    const double room = std::min(textLeft - 3 * lw, std::min(bottom, buttonTop) - top - lw);
    if (room <= 0) return;
    const double r = room * 0.45, cx = lw * 1.5 + room / 2, cy = top + (buttonTop - top) / 2;
    circle(cr, cx, cy, r);
    fillStroke(cr, colorByName(e.param("color"), pal::green), lw * 0.8);
    icon(cr, e.param("badge"), cx, cy, r * 1.2);
}

// A box the game writes its text on and puts its buttons in at the places of its layout: a
// title band only where the gap above the first of them holds one, no gloss edge through the
// text; dark boxes carry white text.
void drawMessageBox(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height, lw = lineOf(e);
    const bool dark = e.param("dark") == "1";
    const Color fill = dark ? pal::skyDeep.shade(0.55) : pal::cream;
    roundedRect(cr, lw, lw, w - 2 * lw, h - 2 * lw, h * 0.12);
    fillStroke(cr, fill, lw);
    const BoxPlaces* places = findBoxPlaces(e.param("layout", "twoButtonsFifth"));
    if (places == nullptr) return;
    // A band thinner than this would carry a caption too small to read.
    constexpr double kThinnestBand = 28;
    const double bandTop = lw * 1.5;
    const double band = std::min(h * 0.14, firstUsedFromTop(*places, h) - lw - bandTop);
    const bool titled = !e.param("title").empty() && band >= kThinnestBand;
    if (titled) {
        const Color colour = colorByName(e.param("color"), pal::orange);
        roundedRect(cr, w * 0.25, bandTop, w * 0.5, band, band / 2);
        fillStroke(cr, colour, lw * 0.8);
        caption(cr, e.param("title"), w / 2, bandTop + band / 2, band * 0.6, pal::white, w * 0.45,
                Font::Caption, lw * 0.5);
    }
    if (!e.param("badge").empty()) {
        drawBadge(cr, e, *places, lw);
        return;
    }
    // Hearts in the top corners, clear of the text's width and the button rows.
    for (double x : {0.08, 0.92}) icon(cr, "heart", w * x, bandTop + h * 0.05, h * 0.07);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::string l;
    std::istringstream in(text);
    while (std::getline(in, l, '|')) out.push_back(l);
    return out;
}

// How-to-play page: the event's pictogram, a title and numbered steps.
void drawHowTo(cairo_t* cr, const Entry& e) {
    const double lw = lineOf(e);
    panel(cr, lw, lw, e.width - 2 * lw, e.height - 2 * lw, e.height * 0.06, pal::cream, lw);
    const Color band = colorByName(e.param("color"), pal::blue);
    // The band ends short of the close button the scene puts in the top-right corner.
    roundedRect(cr, e.width * 0.1, e.height * 0.05, e.width * 0.8, e.height * 0.16,
                e.height * 0.06);
    fillStroke(cr, band, lw * 0.8);
    caption(cr, e.param("title"), e.width / 2, e.height * 0.13, e.height * 0.1, pal::white,
            e.width * 0.7, Font::Caption, lw * 0.6);
    circle(cr, e.width * 0.2, e.height * 0.55, e.height * 0.2);
    fillStroke(cr, band.lighter(0.6), lw);
    icon(cr, e.param("icon"), e.width * 0.2, e.height * 0.55, e.height * 0.3);
    const auto steps = lines(e.param("text"));
    for (size_t i = 0; i < steps.size(); ++i) {
        const double y = e.height * (0.32 + 0.13 * static_cast<double>(i));
        circle(cr, e.width * 0.42, y, e.height * 0.04);
        fillStroke(cr, band, lw * 0.5);
        caption(cr, std::to_string(i + 1), e.width * 0.42, y, e.height * 0.05, pal::white,
                e.height * 0.06);
        cairo_save(cr);
        // Left-aligned steps: draw centred in a box that starts after the number.
        const double boxW = e.width * 0.47;
        caption(cr, steps[i], e.width * 0.46 + boxW / 2, y, e.height * 0.055, pal::ink, boxW);
        cairo_restore(cr);
    }
}

void drawNameBox(cairo_t* cr, const Entry& e) {
    const double lw = std::max(2.0, e.height * 0.06);
    roundedRect(cr, lw, lw, e.width - 2 * lw, e.height - 2 * lw, e.height * 0.3);
    fillStroke(cr, pal::white, lw, pal::grey.shade(0.6));
}

// The item description frame and box. `top` leaves that fraction of the picture clear: the
// menu's HOW TO button comes down over the frame's place, under the coin counter.
void drawExplain(cairo_t* cr, const Entry& e) {
    const double lw = lineOf(e);
    const double top = e.height * e.number("top", 0);
    const double h = e.height - top;
    const Color fill = colorByName(e.param("color"), pal::cream);
    panel(cr, lw, top + lw, e.width - 2 * lw, h - 2 * lw, h * 0.1, fill, lw);
    if (!e.param("title").empty())
        caption(cr, e.param("title"), e.width / 2, top + h * 0.14, h * 0.1, pal::ink,
                e.width * 0.8);
}

// The highlight frame around the chosen item card.
void drawSelect(cairo_t* cr, const Entry& e) {
    const double lw = std::max(4.0, e.width * 0.06);
    roundedRect(cr, lw, lw, e.width - 2 * lw, e.height - 2 * lw, e.width * 0.16);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, lw * 1.5);
    cairo_stroke_preserve(cr);
    setColor(cr, pal::yellow);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
}

// Treasure box frames 1..5: the lid opens and light comes out.
void drawTreasure(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height, lw = std::max(2.0, w * 0.03);
    const double t = (e.number("f", 1) - 1) / 4.0;
    if (t > 0) {
        for (int i = 0; i < 9; ++i) {
            const double a = -M_PI / 2 + (i - 4) * 0.22;
            cairo_move_to(cr, w / 2, h * 0.55);
            cairo_line_to(cr, w / 2 + std::cos(a - 0.06) * h, h * 0.55 + std::sin(a - 0.06) * h);
            cairo_line_to(cr, w / 2 + std::cos(a + 0.06) * h, h * 0.55 + std::sin(a + 0.06) * h);
            cairo_close_path(cr);
        }
        setColor(cr, pal::yellow.alpha(0.25 + 0.5 * t));
        cairo_fill(cr);
    }
    roundedRect(cr, w * 0.12, h * 0.5, w * 0.76, h * 0.42, w * 0.05);
    fillStroke(cr, pal::wood, lw);
    cairo_rectangle(cr, w * 0.45, h * 0.5, w * 0.1, h * 0.42);
    fillStroke(cr, pal::yellow, lw * 0.6);
    cairo_save(cr);
    cairo_translate(cr, w * 0.12, h * 0.5);
    cairo_rotate(cr, -t * 1.1);
    roundedRect(cr, 0, -h * 0.2, w * 0.76, h * 0.2, w * 0.06);
    fillStroke(cr, pal::wood.shade(0.9), lw);
    cairo_rectangle(cr, w * 0.33, -h * 0.2, w * 0.1, h * 0.2);
    fillStroke(cr, pal::yellow, lw * 0.6);
    cairo_restore(cr);
    if (t > 0.5) icon(cr, "coin", w / 2, h * 0.42 - t * h * 0.15, w * 0.35);
}

// Full-screen dimmed cover with a board: the pre-game menu and the result panel share it, so
// its plain places are where both scenes put things (fractions of the 1280 x 720 picture, from
// the top): the light panel holds the item card grid (0.27..0.73 from the top) and the result
// lines (from 0.2 of the width, 0.28..0.65 down), its foot stays above the START, RANKING and OK
// row (0.8 down); the dark board holds the white record and result titles; the plate in the
// top-right corner carries the coin counter.
void drawMenuBack(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height;
    setColor(cr, pal::ink.alpha(0.45));
    cairo_paint(cr);
    const double lw = 5;
    roundedRect(cr, w * 0.04, h * 0.06, w * 0.92, h * 0.88, 40);
    fillStroke(cr, pal::cream, lw);
    roundedRect(cr, w * 0.06, h * 0.245, w * 0.52, h * 0.485, 24);
    fillStroke(cr, pal::sky.lighter(0.5), 3);
    roundedRect(cr, w * 0.38, h * 0.07, w * 0.24, h * 0.165, 22);
    fillStroke(cr, pal::skyDeep.shade(0.45), 3);
    // The events write that counter white or dark, at 0.075 or 0.01 down: a mid-blue tab over
    // the board's top edge holds both places, and either colour reads on it at a contrast above
    // 3:1, where the cream board left the white one unreadable.
    roundedRect(cr, w * 0.83, h * 0.004, w * 0.14, h * 0.132, h * 0.035);
    fillStroke(cr, pal::blue, 2);
    // The result panel's right half: a trophy where the menu's description back covers it.
    circle(cr, w * 0.78, h * 0.44, h * 0.12);
    fillStroke(cr, pal::yellow.lighter(0.6), 3);
    icon(cr, "trophy", w * 0.78, h * 0.44, h * 0.17);
}

// Shop cover: coins scattered over a warm background.
void drawCoinBack(cairo_t* cr, const Entry& e) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, e.height);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.86, 0.5);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.98, 0.62, 0.3);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    for (int i = 0; i < 40; ++i) {
        // A fixed scatter (golden-angle spiral) so the picture is the same every run.
        const double a = i * 2.39996, r = std::sqrt(i / 40.0);
        const double x = e.width * (0.5 + 0.48 * r * std::cos(a));
        const double y = e.height * (0.5 + 0.46 * r * std::sin(a));
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        cairo_scale(cr, 1.0, 0.7);
        icon(cr, "coin", 0, 0, 50 + (i % 4) * 10);
        cairo_restore(cr);
    }
    setColor(cr, pal::white.alpha(0.35));
    cairo_paint(cr);
}

constexpr Recipe kRecipes[] = {
    {"msgbox", drawMessageBox}, {"howto", drawHowTo},       {"namebox", drawNameBox},
    {"explain", drawExplain},   {"select", drawSelect},     {"treasure", drawTreasure},
    {"menuback", drawMenuBack}, {"coinback", drawCoinBack},
};

}  // namespace

std::span<const Recipe> boxRecipes() {
    return kRecipes;
}

}  // namespace assetgen
