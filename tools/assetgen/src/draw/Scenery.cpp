// Full-screen backgrounds (1280 x 720, stretched to the window): every event's field shows its
// sky, its ground and where its goal, hoop, racks or course are.

#include <cmath>
#include <vector>

#include "../Geometry.h"
#include "../Recipes.h"
#include "Cat.h"
#include "Icons.h"
#include "data/GolfCourses.h"

namespace assetgen {

namespace {

void sky(cairo_t* cr, const Entry& e, Color top, Color bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, e.height);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

void cloud(cairo_t* cr, double x, double y, double s) {
    for (auto [dx, dy, r] :
         {std::tuple{0.0, 0.0, 0.5}, {0.45, 0.1, 0.38}, {-0.45, 0.12, 0.35}, {0.15, -0.25, 0.35}})
        circle(cr, x + dx * s, y + dy * s, r * s);
    setColor(cr, pal::white.alpha(0.9));
    cairo_fill(cr);
}

void clouds(cairo_t* cr, const Entry& e, int seed) {
    for (int i = 0; i < 5; ++i) {
        const double x = std::fmod(137.0 * (i + seed) + 90, e.width);
        const double y = e.height * (0.08 + 0.07 * ((i * 7 + seed) % 4));
        cloud(cr, x, y, 60 + 15 * ((i + seed) % 3));
    }
}

void hills(cairo_t* cr, const Entry& e, double baseY, Color c, int seed) {
    cairo_move_to(cr, 0, e.height);
    for (int x = 0; x <= e.width; x += 16) {
        const double y = baseY - 40 * std::sin(x / 170.0 + seed) - 20 * std::sin(x / 63.0 + seed);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, e.width, e.height);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

// Ground band from `top` (pixels from the top) to the bottom edge.
void ground(cairo_t* cr, const Entry& e, double top, Color c) {
    cairo_rectangle(cr, 0, top, e.width, e.height - top);
    setColor(cr, c);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, top, e.width, 8);
    setColor(cr, c.shade(0.8));
    cairo_fill(cr);
}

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
    roundedRect(cr, e.width * 0.05, e.height * 0.02, e.width * 0.6, e.height * 0.12, 30);
    fillStroke(cr, pal::orange, 5);
    caption(cr, e.param("text"), e.width * 0.35, e.height * 0.08, 56, pal::white, e.width * 0.55,
            Font::Caption, 4);
}

// Goal kick, seen from above: the pitch between the ground line and the stands (0.9 h), the
// goal's lane along the left edge, the kick spot where the kicker stands on the right.
void drawGoalField(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height;
    for (int i = 0; i < 10; ++i) {
        cairo_rectangle(cr, i * w / 10, 0, w / 10, h);
        setColor(cr, i % 2 ? pal::grass : pal::grass.lighter(0.12));
        cairo_fill(cr);
    }
    const double top = h * 0.1, bottom = h - 14;
    setColor(cr, pal::white.alpha(0.85));
    cairo_set_line_width(cr, 6);
    cairo_rectangle(cr, w / 20, top, w - w / 20 - 14, bottom - top);
    cairo_move_to(cr, w * 0.6, top);
    cairo_line_to(cr, w * 0.6, bottom);
    cairo_stroke(cr);
    cairo_arc(cr, w * 0.6, (top + bottom) / 2, 90, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_rectangle(cr, w / 20, h * 0.3, w * 0.14, h * 0.45);
    cairo_stroke(cr);
    cairo_arc(cr, w / 20 + w * 0.14, h * 0.525, 70, -M_PI / 2, M_PI / 2);
    cairo_stroke(cr);
    circle(cr, w * 0.9, h * 0.5, 10);
    cairo_fill(cr);
    // The lane the goal slides along.
    cairo_rectangle(cr, 0, top, w / 20 - 3, bottom - top);
    setColor(cr, pal::white.alpha(0.18));
    cairo_fill(cr);
    // Sky behind the stands along the top edge.
    cairo_rectangle(cr, 0, 0, w, h * 0.1);
    setColor(cr, pal::sky);
    cairo_fill(cr);
}

// Can knock-down: a wooden wall behind the racks on the left, the thrower's mound on the right
// (his feet at a sixth of the height), the floor the cans fall to along the bottom.
void drawCanRange(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height;
    sky(cr, e, pal::sky, pal::sky.lighter(0.4));
    clouds(cr, e, 4);
    hills(cr, e, h * 0.8, pal::grass.lighter(0.2), 3);
    cairo_rectangle(cr, 0, h * 0.05, w * 0.66, h * 0.9);
    setColor(cr, pal::wood.lighter(0.3));
    cairo_fill(cr);
    setColor(cr, pal::wood.lighter(0.1));
    cairo_set_line_width(cr, 3);
    for (double y = h * 0.05; y < h * 0.95; y += 48) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w * 0.66, y);
    }
    cairo_stroke(cr);
    for (double x = w * 0.11; x < w * 0.66; x += w * 0.11) {
        cairo_move_to(cr, x, h * 0.05);
        cairo_line_to(cr, x, h * 0.95);
    }
    setColor(cr, pal::wood.shade(0.9).alpha(0.5));
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, h * 0.05, w * 0.66, h * 0.9);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    ground(cr, e, h * 0.96, pal::soil);
    const double mound = h - h / 3 + 110;
    roundedRect(cr, w * 0.8, mound, w * 0.25, h - mound + 20, 30);
    fillStroke(cr, pal::grass, 5, pal::grassDark);
}

// Basketball: a gym wall, the hoop's pole track on the left, the floor and key at the bottom.
void drawCourt(cairo_t* cr, const Entry& e) {
    const double w = e.width, h = e.height;
    sky(cr, e, pal::purple.lighter(0.55), pal::cream);
    for (int x = 0; x < e.width; x += 160) {
        cairo_rectangle(cr, x, h * 0.2, 6, h * 0.7);
        setColor(cr, pal::white.alpha(0.4));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, w / 30 - 6, 0, 12, h);
    setColor(cr, pal::grey.shade(0.8));
    cairo_fill(cr);
    ground(cr, e, h * 0.9, pal::wood.lighter(0.2));
    setColor(cr, pal::white);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, 0, h * 0.94);
    cairo_line_to(cr, w * 0.3, h * 0.94);
    cairo_arc_negative(cr, w * 0.3, h * 0.98, h * 0.04, -M_PI / 2, M_PI / 2);
    cairo_stroke(cr);
}

// Golf sky: each course has its own time of day and hills; the fairway is the ground overlay.
void drawGolfSky(cairo_t* cr, const Entry& e) {
    const int n = static_cast<int>(e.number("n", 1));
    const Color tops[] = {pal::skyDeep, pal::sky, pal::orange.lighter(0.4)};
    sky(cr, e, tops[(n - 1) % 3], pal::cream);
    clouds(cr, e, n);
    hills(cr, e, e.height * 0.62, pal::grass.lighter(0.35), n);
    hills(cr, e, e.height * 0.7, pal::grass.lighter(0.15), n + 3);
}

// The fairway of course n in the game's own edge table, filled down to the bottom edge.
void drawGolfGround(cairo_t* cr, const Entry& e) {
    const int n = static_cast<int>(e.number("n", 1));
    if (n < 1 || n > kGolfCourseCount) return;
    const GolfCourse& c = GolfCourses[static_cast<size_t>(n - 1)];
    const double w = e.width, h = e.height;
    std::vector<CourseEdge> edges(c.edges, c.edges + c.edgeCount);
    if (c.wave) {
        const CourseWave& v = *c.wave;
        std::vector<CoursePoint> pts{{0, v.startY}};
        for (int i = 1; i <= v.vertices; ++i)
            pts.push_back({v.step * i, v.baseY + v.amplitude * std::cos(static_cast<float>(
                                                                   M_PI * v.step * (i - 1) * w /
                                                                   (v.periodH * h)))});
        for (int i = 0; i < v.vertices; ++i) {
            if (i >= v.gapFirst && i <= v.gapLast) continue;
            edges.push_back(i == v.slopeEdge ? CourseEdge{pts[i], {0, 0}}
                                             : CourseEdge{pts[i], pts[i + 1]});
        }
        edges.push_back(v.tee);
    }
    auto px = [&](CoursePoint p) { return Pt{p.x * w, h - p.y * h}; };
    // Joined edges form one chain, so the soil is one shape and the turf one stroke.
    std::vector<std::vector<Pt>> chains;
    for (size_t i = 0; i < edges.size(); ++i) {
        const bool joined =
            i > 0 && edges[i - 1].to.x == edges[i].from.x && edges[i - 1].to.y == edges[i].from.y;
        if (!joined) chains.push_back({px(edges[i].from)});
        chains.back().push_back(px(edges[i].to));
    }
    for (const auto& chain : chains) {
        cairo_move_to(cr, chain.front().x, h);
        for (const Pt& p : chain) cairo_line_to(cr, p.x, p.y);
        cairo_line_to(cr, chain.back().x, h);
        cairo_close_path(cr);
        setColor(cr, pal::soil);
        cairo_fill(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const auto& [color, width] : {std::pair{pal::grassDark, 22.0}, {pal::grass, 14.0}}) {
        for (const auto& chain : chains) {
            cairo_move_to(cr, chain.front().x, chain.front().y);
            for (const Pt& p : chain) cairo_line_to(cr, p.x, p.y);
        }
        setColor(cr, color);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }
    // The tee mat under the golfer.
    const Pt tee = px({0.9f, c.teeHeight});
    roundedRect(cr, tee.x - 80, tee.y - 6, 160, 12, 6);
    fillStroke(cr, pal::grass.lighter(0.3), 3);
}

// Shooting: open sky for the planes and targets, a low hill line at the bottom.
void drawShootingSky(cairo_t* cr, const Entry& e) {
    sky(cr, e, pal::skyDeep, pal::sky.lighter(0.5));
    clouds(cr, e, 7);
    hills(cr, e, e.height * 0.86, pal::grass.lighter(0.2), 5);
    ground(cr, e, e.height * 0.93, pal::grass);
}

// Heading grounds: flat at a tenth of the height, or the slopes of rounds 4 to 6.
std::vector<Pt> headingGround(const std::string& kind, double w, double h) {
    std::vector<Pt> pts;  // layer points, y up
    if (kind == "flat") return {{0, 0.1 * h}, {w, 0.1 * h}};
    double y = kind == "r4" ? 0.01 * h : kind == "r5" ? 0.0 : 0.4 * h;
    pts.push_back({0, y});
    double plateau = 0;
    for (int i = 0; i < 100; ++i) {
        const double xi = 0.01 * i * w;
        if (kind == "r4") y = 0.01 * h + 0.1 * xi;
        if (kind == "r6") y = 0.4 * h - 0.3 * xi;
        if (kind == "r5") {
            if (i < 40)
                y = 0.2 * xi, plateau = y;
            else if (i >= 60)
                y = -0.2 * xi + plateau + 0.2 * (0.01 * 59 * w);
        }
        pts.push_back({0.01 * (i + 1) * w, y});
    }
    return pts;
}

void drawHeadingField(cairo_t* cr, const Entry& e) {
    const bool evening = e.param("variant") == "2";
    sky(cr, e, evening ? pal::purple.lighter(0.3) : pal::sky, pal::cream);
    clouds(cr, e, evening ? 9 : 3);
    hills(cr, e, e.height * 0.72, pal::grass.lighter(0.3), evening ? 6 : 2);
    const auto pts = headingGround(e.param("ground", "flat"), e.width, e.height);
    cairo_move_to(cr, 0, e.height);
    for (auto p : pts) cairo_line_to(cr, p.x, e.height - std::max(0.0, p.y));
    cairo_line_to(cr, e.width, e.height);
    cairo_close_path(cr);
    fillStroke(cr, pal::grass, 6, pal::grassDark);
}

constexpr Recipe kRecipes[] = {
    {"logo", drawLogo},
    {"title", drawTitle},
    {"lobby", drawLobby},
    {"goalfield", drawGoalField},
    {"canrange", drawCanRange},
    {"court", drawCourt},
    {"golfsky", drawGolfSky},
    {"golfground", drawGolfGround},
    {"shootsky", drawShootingSky},
    {"headingfield", drawHeadingField},
};

}  // namespace

std::span<const Recipe> sceneryRecipes() {
    return kRecipes;
}

}  // namespace assetgen
