/*
 * Draws small pictograms as vector shapes with cairo, so each one can be made at whatever size is
 * asked for. icon() looks the name up in a table of drawing functions, moves the origin to the
 * requested centre and hands over the size. The functions then work around (0, 0) with y pointing
 * down, and give lengths and line widths as fractions of that size. Shapes are painted back to
 * front, so the order of the calls decides what covers what. Caption recording is shared state
 * that icon() switches off while a pictogram is drawn.
 */
#include "Icons.h"

#include <cmath>
#include <map>

#include "../Paint.h"

namespace assetgen {

namespace {

using IconFn = void (*)(cairo_t*, double);  // drawn around (0, 0), size s

// The five outer spots and the middle pentagon are gathered in one path, and the single fill at
// the end paints them all in ink. The spots reach 0.3 + 0.08 = 0.38 s from the centre, so they
// stay inside the disc of 0.42 s.
void soccerBall(cairo_t* cr, double s) {
    circle(cr, 0, 0, s * 0.42);
    fillStroke(cr, pal::white, s * 0.04);
    for (int i = 0; i < 5; ++i) {
        // Subtracting a quarter turn puts the first spot straight up, as y grows downwards; the
        // others follow every 72 degrees.
        const double a = i * 2 * M_PI / 5 - M_PI / 2;
        circle(cr, std::cos(a) * s * 0.3, std::sin(a) * s * 0.3, s * 0.08);
    }
    // Drops the current point left by the last spot, so the pentagon's first cairo_line_to acts as
    // a move and no line ties the two together.
    cairo_new_sub_path(cr);
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * M_PI / 5 - M_PI / 2;
        cairo_line_to(cr, std::cos(a) * s * 0.12, std::sin(a) * s * 0.12);
    }
    cairo_close_path(cr);
    setColor(cr, pal::ink);
    cairo_fill(cr);
}
void baseballIcon(cairo_t* cr, double s) {
    circle(cr, 0, 0, s * 0.42);
    fillStroke(cr, pal::white, s * 0.04);
    setColor(cr, pal::red);
    cairo_set_line_width(cr, s * 0.035);
    // The seams are arcs of circles centred outside the ball. This one bulges in to x = -0.55 s +
    // 0.4 s = -0.15 s, and its ends lie about 0.395 s from the centre, just inside the rim.
    cairo_arc(cr, -s * 0.55, 0, s * 0.4, -0.8, 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, s * 0.55, 0, s * 0.4, M_PI - 0.8, M_PI + 0.8);
    cairo_stroke(cr);
}
void basketballIcon(cairo_t* cr, double s) {
    circle(cr, 0, 0, s * 0.42);
    fillStroke(cr, pal::orange, s * 0.04);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, s * 0.03);
    cairo_move_to(cr, -s * 0.42, 0);
    cairo_line_to(cr, s * 0.42, 0);
    cairo_move_to(cr, 0, -s * 0.42);
    cairo_line_to(cr, 0, s * 0.42);
    // Stroking here also empties the path; otherwise cairo_arc would draw a line from the end of
    // the cross to the start of the seam.
    cairo_stroke(cr);
    cairo_arc(cr, -s * 0.5, 0, s * 0.3, -1.0, 1.0);
    cairo_stroke(cr);
    cairo_arc(cr, s * 0.5, 0, s * 0.3, M_PI - 1.0, M_PI + 1.0);
    cairo_stroke(cr);
}
// The green comes first, so the foot of the pole and the ball stand on it, and the flag covers the
// edge of the pole.
void golfIcon(cairo_t* cr, double s) {
    ellipse(cr, 0, s * 0.32, s * 0.4, s * 0.1);
    fillStroke(cr, pal::grass, s * 0.03);
    limb(cr, -s * 0.05, s * 0.32, -s * 0.05, -s * 0.42, s * 0.04, pal::white);
    cairo_move_to(cr, -s * 0.03, -s * 0.42);
    cairo_line_to(cr, s * 0.32, -s * 0.3);
    cairo_line_to(cr, -s * 0.03, -s * 0.16);
    cairo_close_path(cr);
    fillStroke(cr, pal::red, s * 0.03);
    circle(cr, s * 0.2, s * 0.26, s * 0.07);
    fillStroke(cr, pal::white, s * 0.02);
}
void target(cairo_t* cr, double s) {
    const Color rings[] = {pal::red, pal::white, pal::red, pal::white, pal::red};
    for (int i = 0; i < 5; ++i) {
        // Discs go from large to small, radii 0.42, 0.34, 0.26, 0.18 and 0.1 s, each leaving a
        // ring of the one before visible. Reversing the order would leave just the largest disc.
        circle(cr, 0, 0, s * (0.42 - i * 0.08));
        fillStroke(cr, rings[i], s * 0.02);
    }
}
// The head's top edge is at y = 0. The half-size ball has radius 0.21 s around y = -0.2 s, so its
// underside at 0.01 s just touches the head.
void heading(cairo_t* cr, double s) {
    circle(cr, 0, s * 0.22, s * 0.22);
    fillStroke(cr, pal::cat, s * 0.04);
    cairo_save(cr);
    cairo_translate(cr, 0, -s * 0.2);
    cairo_scale(cr, 0.5, 0.5);
    soccerBall(cr, s);
    cairo_restore(cr);
}
// The outline runs from the rim down the right side, around stem and foot, and back up the left
// with mirrored coordinates; a change on one side needs its twin on the other.
void trophy(cairo_t* cr, double s) {
    cairo_move_to(cr, -s * 0.28, -s * 0.38);
    cairo_line_to(cr, s * 0.28, -s * 0.38);
    cairo_curve_to(cr, s * 0.28, s * 0.05, s * 0.1, s * 0.1, s * 0.06, s * 0.12);
    cairo_line_to(cr, s * 0.06, s * 0.25);
    cairo_line_to(cr, s * 0.2, s * 0.3);
    cairo_line_to(cr, s * 0.2, s * 0.4);
    cairo_line_to(cr, -s * 0.2, s * 0.4);
    cairo_line_to(cr, -s * 0.2, s * 0.3);
    cairo_line_to(cr, -s * 0.06, s * 0.25);
    cairo_line_to(cr, -s * 0.06, s * 0.12);
    cairo_curve_to(cr, -s * 0.1, s * 0.1, -s * 0.28, s * 0.05, -s * 0.28, -s * 0.38);
    cairo_close_path(cr);
    fillStroke(cr, pal::yellow, s * 0.04);
    for (double side : {-1.0, 1.0}) {
        cairo_arc(cr, side * s * 0.3, -s * 0.2, s * 0.12, 0, 2 * M_PI);
        setColor(cr, pal::ink);
        cairo_set_line_width(cr, s * 0.04);
        cairo_stroke(cr);
    }
}
void rank(cairo_t* cr, double s) {
    const double hs[] = {0.45, 0.7, 0.3};
    const Color cs[] = {pal::grey, pal::yellow, pal::orange};
    for (int i = 0; i < 3; ++i) {
        // Bars stand side by side from -0.39 s to 0.39 s. Their heights are 0.36, 0.56 and 0.24 s,
        // subtracted from 0.4 s below so that all share one bottom line.
        const double x = (i - 1.5) * s * 0.26, h = hs[i] * s * 0.8;
        cairo_rectangle(cr, x, s * 0.4 - h, s * 0.26, h);
        fillStroke(cr, cs[i], s * 0.035);
    }
}
void shop(cairo_t* cr, double s) {
    roundedRect(cr, -s * 0.32, -s * 0.15, s * 0.64, s * 0.52, s * 0.06);
    fillStroke(cr, pal::orange, s * 0.04);
    // From pi to 2 pi the arc passes over the top, and its ends land on the bag's upper edge at
    // -0.15 s.
    cairo_arc(cr, 0, -s * 0.15, s * 0.17, M_PI, 2 * M_PI);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
}
void back(cairo_t* cr, double s) {
    cairo_move_to(cr, -s * 0.38, 0);
    cairo_line_to(cr, -s * 0.05, -s * 0.32);
    cairo_line_to(cr, -s * 0.05, -s * 0.13);
    cairo_line_to(cr, s * 0.36, -s * 0.13);
    cairo_line_to(cr, s * 0.36, s * 0.13);
    cairo_line_to(cr, -s * 0.05, s * 0.13);
    cairo_line_to(cr, -s * 0.05, s * 0.32);
    cairo_close_path(cr);
    fillStroke(cr, pal::white, s * 0.04);
}
void closeIcon(cairo_t* cr, double s) {
    limb(cr, -s * 0.25, -s * 0.25, s * 0.25, s * 0.25, s * 0.13, pal::white);
    limb(cr, -s * 0.25, s * 0.25, s * 0.25, -s * 0.25, s * 0.13, pal::white);
}
// The mark is real text set by caption(), so it relies on icon() having paused caption recording.
void question(cairo_t* cr, double s) {
    caption(cr, "?", 0, 0, s * 0.85, pal::white, s, Font::Caption, s * 0.04);
}
void play(cairo_t* cr, double s) {
    cairo_move_to(cr, -s * 0.22, -s * 0.32);
    cairo_line_to(cr, s * 0.32, 0);
    cairo_line_to(cr, -s * 0.22, s * 0.32);
    cairo_close_path(cr);
    fillStroke(cr, pal::white, s * 0.04);
}
void book(cairo_t* cr, double s) {
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, 0, -s * 0.25);
        cairo_line_to(cr, side * s * 0.38, -s * 0.32);
        cairo_line_to(cr, side * s * 0.38, s * 0.3);
        cairo_line_to(cr, 0, s * 0.36);
        cairo_close_path(cr);
        fillStroke(cr, pal::white, s * 0.04);
    }
}
// The shackle is stroked before the body, whose top edge at -0.08 s then covers its two ends.
void lock(cairo_t* cr, double s) {
    cairo_arc(cr, 0, -s * 0.08, s * 0.18, M_PI, 2 * M_PI);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, s * 0.08);
    cairo_stroke(cr);
    roundedRect(cr, -s * 0.28, -s * 0.08, s * 0.56, s * 0.42, s * 0.06);
    fillStroke(cr, pal::yellow, s * 0.04);
}
void clock(cairo_t* cr, double s) {
    circle(cr, 0, 0, s * 0.38);
    fillStroke(cr, pal::white, s * 0.05);
    limb(cr, 0, 0, 0, -s * 0.26, s * 0.05, pal::ink);
    limb(cr, 0, 0, s * 0.18, 0, s * 0.05, pal::ink);
}
void balls(cairo_t* cr, double s) {
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        // The middle ball sits higher than its neighbours. Saving and restoring in each round
        // keeps the shifts and scales from adding up.
        cairo_translate(cr, (i - 1) * s * 0.28, (i == 1 ? -s * 0.12 : s * 0.1));
        cairo_scale(cr, 0.45, 0.45);
        soccerBall(cr, s);
        cairo_restore(cr);
    }
}
void pause(cairo_t* cr, double s) {
    for (double x : {-0.2, 0.08}) {
        roundedRect(cr, x * s, -s * 0.3, s * 0.13, s * 0.6, s * 0.03);
        fillStroke(cr, pal::white, s * 0.04);
    }
}
void star(cairo_t* cr, double s) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Odd points use the inner radius and even ones the outer, 36 degrees apart, which gives
        // five tips with the first pointing up.
        const double r = (i % 2 ? 0.18 : 0.42) * s, a = i * M_PI / 5 - M_PI / 2;
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    fillStroke(cr, pal::yellow, s * 0.04);
}
void broom(cairo_t* cr, double s) {
    limb(cr, s * 0.3, -s * 0.38, -s * 0.05, s * 0.05, s * 0.07, pal::wood);
    cairo_move_to(cr, -s * 0.1, 0);
    cairo_line_to(cr, s * 0.05, s * 0.12);
    cairo_line_to(cr, -s * 0.2, s * 0.4);
    cairo_line_to(cr, -s * 0.4, s * 0.2);
    cairo_close_path(cr);
    fillStroke(cr, pal::yellow, s * 0.04);
}
void heart(cairo_t* cr, double s) {
    cairo_move_to(cr, 0, s * 0.35);
    cairo_curve_to(cr, -s * 0.5, 0, -s * 0.35, -s * 0.4, 0, -s * 0.18);
    // The second curve ends where the first began, at the bottom tip, so the shape is complete
    // without cairo_close_path.
    cairo_curve_to(cr, s * 0.35, -s * 0.4, s * 0.5, 0, 0, s * 0.35);
    fillStroke(cr, pal::red, s * 0.04);
}
void coin(cairo_t* cr, double s) {
    circle(cr, 0, 0, s * 0.42);
    fillStroke(cr, pal::yellow, s * 0.05);
    circle(cr, 0, 0, s * 0.3);
    setColor(cr, pal::orange);
    cairo_set_line_width(cr, s * 0.04);
    cairo_stroke(cr);
    caption(cr, "C", 0, 0, s * 0.45, pal::orange.shade(0.8), s * 0.4);
}

// The keys are what callers pass to icon() and need not match the function names: "shooting" draws
// target. A new pictogram needs an entry here and a place in the header's list of names.
const std::map<std::string, IconFn> kIcons = {
    {"soccer", soccerBall},
    {"baseball", baseballIcon},
    {"basketball", basketballIcon},
    {"golf", golfIcon},
    {"shooting", target},
    {"heading", heading},
    {"trophy", trophy},
    {"rank", rank},
    {"shop", shop},
    {"back", back},
    {"close", closeIcon},
    {"question", question},
    {"play", play},
    {"book", book},
    {"lock", lock},
    {"clock", clock},
    {"balls", balls},
    {"pause", pause},
    {"star", star},
    {"broom", broom},
    {"heart", heart},
    {"coin", coin},
};

}  // namespace

void icon(cairo_t* cr, const std::string& name, double cx, double cy, double size) {
    auto it = kIcons.find(name);
    // Leaves before the recording or the cairo state is touched, so there is nothing to undo.
    if (it == kIcons.end()) return;
    // A letter inside a pictogram (the coin's C) is part of the picture, not text to read.
    std::vector<CaptionPlace>* recording = recordingCaptions();
    // The previous recording is kept and put back after drawing, so a caller that was collecting
    // captions carries on with the same list.
    recordCaptions(nullptr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    it->second(cr, size);
    cairo_restore(cr);
    recordCaptions(recording);
}

}  // namespace assetgen
