// Start-up, title and lobby backgrounds.

#include <cmath>
#include <string>

#include "Backdrop.h"
#include "Cat.h"
#include "Icons.h"

namespace assetgen {

namespace {

// Studio logo shown first at start-up.
void drawLogo(cairo_t* cr, const Entry& e) {
    setColor(cr, pal::cream);
    cairo_paint(cr);
    const double cx = e.width / 2, cy = e.height * 0.42;
    circle(cr, cx, cy, 110);
    fillStroke(cr, pal::orange, 8);
    // A paw print as the studio mark.
    circle(cr, cx, cy + 25, 42);
    for (int i = 0; i < 4; ++i) circle(cr, cx - 54 + 36 * i, cy - 35 - (i == 1 || i == 2) * 18, 17);
    setColor(cr, pal::white);
    cairo_fill(cr);
    caption(cr, e.param("text"), cx, e.height * 0.78, 72, pal::ink, e.width * 0.7);
}

// Title screen: the game's name over a field with the cat holding a ball.
void drawTitle(cairo_t* cr, const Entry& e) {
    sky(cr, e, pal::skyDeep, pal::sky.lighter(0.3));
    clouds(cr, e, 2);
    hills(cr, e, e.height * 0.7, pal::grass.lighter(0.2), 1);
    ground(cr, e, e.height * 0.8, pal::grass);
    CatPose p;
    p.shirt = pal::red;
    p.frontArm = 2.6;
    p.backArm = 2.2;
    p.held = Held::Ball;
    p.heldColor = pal::white;
    p.headTilt = 0.2;
    drawCat(cr, e.width * 0.5, e.height * 0.9, e.height * 0.4, p);
    icon(cr, "soccer", e.width * 0.2, e.height * 0.75, 70);
    icon(cr, "basketball", e.width * 0.8, e.height * 0.73, 80);
    icon(cr, "golf", e.width * 0.9, e.height * 0.8, 60);
    icon(cr, "baseball", e.width * 0.1, e.height * 0.82, 50);
    caption(cr, e.param("text"), e.width / 2, e.height * 0.2, 110, pal::yellow, e.width * 0.85,
            Font::Caption, 7);
}

// Lobby: a clubhouse wall with a title band; the event buttons sit on it.
void drawLobby(cairo_t* cr, const Entry& e) {
    sky(cr, e, pal::sky, pal::cream);
    for (int x = 0; x < e.width; x += 80) {
        cairo_rectangle(cr, x, e.height * 0.16, 40, e.height * 0.76);
        setColor(cr, pal::white.alpha(0.25));
        cairo_fill(cr);
    }
    ground(cr, e, e.height * 0.92, pal::wood);
    // Title on the left; the nickname field and coin count take the top right.
    roundedRect(cr, e.width * 0.02, e.height * 0.02, e.width * 0.4, e.height * 0.12, 30);
    fillStroke(cr, pal::orange, 5);
    caption(cr, e.param("text"), e.width * 0.22, e.height * 0.08, 56, pal::white, e.width * 0.36,
            Font::Caption, 4);
    // Pennants of the six events under the title, clear of the account panel's labels and boxes,
    // which take the top right.
    const char* sports[] = {"soccer", "baseball", "basketball", "golf", "shooting", "heading"};
    const Color colors[] = {pal::green, pal::blue, pal::orange, pal::green, pal::purple, pal::red};
    for (int i = 0; i < 6; ++i) {
        const double x = e.width * (0.03 + 0.065 * i), y = e.height * 0.16;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 70, y);
        cairo_line_to(cr, x + 35, y + 52);
        cairo_close_path(cr);
        fillStroke(cr, colors[i], 3);
        icon(cr, sports[i], x + 35, y + 18, 26);
    }
}

constexpr Recipe kRecipes[] = {
    {"logo", drawLogo},
    {"title", drawTitle},
    {"lobby", drawLobby},
};

}  // namespace

std::span<const Recipe> menuSceneryRecipes() {
    return kRecipes;
}

}  // namespace assetgen
