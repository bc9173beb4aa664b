// Pictures of the shape-list bodies, painted from the very polygons written to the plists.

#include <cmath>

#include "../Geometry.h"
#include "../Recipes.h"
#include "Cat.h"

namespace assetgen {

CatPose headingPose(int f);

namespace {

BodyShape shapeOf(const Entry& e) {
    return shapeFor(e.param("body"), static_cast<int>(e.number("res", 720)));
}

void polygonPath(cairo_t* cr, const BodyShape& s, const std::vector<Pt>& poly) {
    for (size_t i = 0; i < poly.size(); ++i) {
        const Pt q = s.toPicture(poly[i]);
        if (i == 0)
            cairo_move_to(cr, q.x, q.y);
        else
            cairo_line_to(cr, q.x, q.y);
    }
    cairo_close_path(cr);
}

double line(const Entry& e) {
    return std::max(1.5, e.height / 120.0);
}

// Goal: white frame of the outline, netting inside the mouth.
void drawGoal(cairo_t* cr, const Entry& e) {
    const BodyShape s = shapeOf(e);
    const Pt tl = s.toPicture(s.polygons[0][3]);  // crossbar, upper left
    const Pt br = s.toPicture(s.polygons[1][1]);  // ground bar, lower right
    cairo_save(cr);
    cairo_rectangle(cr, tl.x, tl.y, br.x - tl.x, br.y - tl.y);
    cairo_clip(cr);
    setColor(cr, pal::white.alpha(0.25));
    cairo_paint(cr);
    setColor(cr, pal::white.alpha(0.8));
    cairo_set_line_width(cr, std::max(1.0, e.width / 90.0));
    const double step = e.width / 8.0;
    for (double d = -e.height; d < e.height + e.width; d += step) {
        cairo_move_to(cr, 0, d);
        cairo_line_to(cr, e.width, d + e.width);
        cairo_move_to(cr, 0, d);
        cairo_line_to(cr, e.width, d - e.width);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    for (const auto& poly : s.polygons) {
        polygonPath(cr, s, poly);
        fillStroke(cr, pal::white, line(e));
    }
}

// Hoop: a glass backboard with a target square, a bracket, and an orange rim between the knobs.
void drawHoop(cairo_t* cr, const Entry& e) {
    const BodyShape s = shapeOf(e);
    polygonPath(cr, s, s.polygons[0]);
    fillStroke(cr, pal::sky.lighter(0.7), line(e));
    const Pt b0 = s.toPicture(s.polygons[0][0]), b1 = s.toPicture(s.polygons[0][2]);
    cairo_rectangle(cr, b0.x + (b1.x - b0.x) * 0.25, b1.y + (b0.y - b1.y) * 0.55,
                    (b1.x - b0.x) * 0.5, (b0.y - b1.y) * 0.25);
    setColor(cr, pal::red);
    cairo_set_line_width(cr, line(e));
    cairo_stroke(cr);
    const Pt inner = s.toPicture(s.polygons[1][1]);
    const Pt innerTop = s.toPicture(s.polygons[1][2]);
    const Pt knob = s.toPicture(s.polygons[2][0]);
    // The rim seen slightly from above, joining the back rim to the front knob.
    ellipse(cr, (inner.x + knob.x) / 2, (inner.y + innerTop.y) / 2, (knob.x - inner.x) / 2 + 3,
            e.height * 0.025);
    setColor(cr, pal::orange.shade(0.8));
    cairo_set_line_width(cr, line(e) * 2.6);
    cairo_stroke(cr);
    for (size_t i = 1; i < s.polygons.size(); ++i) {
        polygonPath(cr, s, s.polygons[i]);
        fillStroke(cr, i == 1 ? pal::grey : pal::orange, line(e) * 0.7);
    }
}

// Net: hangs from the rim and narrows downwards.
void drawNet(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height;
    setColor(cr, pal::white.alpha(0.95));
    cairo_set_line_width(cr, std::max(1.2, w / 70.0));
    const int strands = 8;
    for (int i = 0; i <= strands; ++i) {
        const double top = w * (0.02 + 0.96 * i / strands);
        const double bottom = w * (0.2 + 0.6 * i / strands);
        cairo_move_to(cr, top, h * 0.04);
        cairo_line_to(cr, bottom, h * 0.96);
    }
    for (int j = 0; j <= 4; ++j) {
        const double y = h * (0.04 + 0.92 * j / 4);
        const double inset = w * (0.02 + 0.18 * j / 4);
        cairo_move_to(cr, inset, y);
        cairo_curve_to(cr, w * 0.35, y + h * 0.06, w * 0.65, y + h * 0.06, w - inset, y);
    }
    cairo_stroke(cr);
}

// Club: shaft and head are the two outline pieces; a grip at the pivot.
void drawClub(cairo_t* cr, const Entry& e) {
    const BodyShape s = shapeOf(e);
    const double lw = std::max(1.0, e.width / 25.0);
    polygonPath(cr, s, s.polygons[0]);
    fillStroke(cr, pal::grey.lighter(0.5), lw);
    polygonPath(cr, s, s.polygons[1]);
    fillStroke(cr, pal::grey.shade(0.85), lw);
    const Pt g0 = s.toPicture({s.polygons[0][0].x * 1.6, 6});
    const Pt g1 = s.toPicture({s.polygons[0][1].x * 1.6, -20.0 * e.height / 140});
    roundedRect(cr, g0.x, g0.y, g1.x - g0.x, g1.y - g0.y, lw);
    fillStroke(cr, pal::ink.lighter(0.2), lw * 0.6);
}

// Heading cat: big head where the head polygon is, the body inside the trunk polygon.
void drawKitty(cairo_t* cr, const Entry& e) {
    const double k = e.height / 210.0;
    drawCat(cr, e.width / 2.0, e.height, 199 * k, headingPose(static_cast<int>(e.number("f", 1))));
}

constexpr Recipe kRecipes[] = {
    {"goalpost", drawGoal}, {"hoop", drawHoop},   {"net", drawNet},
    {"club", drawClub},     {"kitty", drawKitty},
};

}  // namespace

std::span<const Recipe> bodyRecipes() {
    return kRecipes;
}

}  // namespace assetgen
