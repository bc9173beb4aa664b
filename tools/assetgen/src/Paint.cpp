/*
 * Supplies the shapes, fonts and captions that recipes draw with on a cairo context. Shape helpers
 * add to the current path, and fillStroke then paints and clears it, while panel, limb and caption
 * paint by themselves. Caption text passes through one font setup shared by the process, and its
 * position can be noted in a list chosen per thread.
 */
#include "Paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace assetgen {

Color colorByName(const std::string& name, Color fallback) {
    static const std::map<std::string, Color> table = {
        {"red", pal::red},     {"orange", pal::orange}, {"yellow", pal::yellow},
        {"green", pal::green}, {"blue", pal::blue},     {"purple", pal::purple},
        {"grey", pal::grey},   {"pink", pal::pink},     {"white", pal::white},
        {"cream", pal::cream}, {"ink", pal::ink},       {"wood", pal::wood},
        {"sky", pal::sky},     {"grass", pal::grass},   {"cat", pal::cat},
    };
    auto it = table.find(name);
    return it == table.end() ? fallback : it->second;
}

void setColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is held to half the shorter side so that opposite corners cannot overlap: a 100
    // by 20 box asked for radius 30 gets 10.
    r = std::min({r, w / 2, h / 2});
    // Starting a new sub-path keeps cairo from drawing a line from the previous point to the first
    // arc. The straight sides come from cairo joining each arc to the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void fillStroke(cairo_t* cr, Color fill, double line, Color outline) {
    setColor(cr, fill);
    // The stroke is centred on the path, so half its width lies outside the shape. Filling first
    // lets the outline cover the edge of the fill. Both branches leave the path empty.
    if (line > 0) {
        cairo_fill_preserve(cr);
        setColor(cr, outline);
        cairo_set_line_width(cr, line);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The scale applies while the path is built and is undone before any stroke, so an outline
    // drawn later has even thickness. Neither radius may be zero, since cairo rejects a scale that
    // cannot be inverted.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void panel(cairo_t* cr, double x, double y, double w, double h, double r, Color fill, double line) {
    roundedRect(cr, x, y, w, h, r);
    fillStroke(cr, fill, line);
    cairo_save(cr);
    // The highlight is clipped to an inset copy of the panel so it stays off the outline. With h =
    // 100 and line = 4 it covers y + 4 to y + 30. The restore below also lifts the clip.
    roundedRect(cr, x + line, y + line, w - 2 * line, h - 2 * line, r - line);
    cairo_clip(cr);
    setColor(cr, pal::white.alpha(0.18));
    cairo_rectangle(cr, x, y, w, h * 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
}

void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Color fill) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, pal::ink);
    // The ink goes down first and wider, leaving a border of 0.15 times the width on each side: a
    // limb 20 wide gets 3. The line cap and width stay changed on the context afterwards.
    cairo_set_line_width(cr, width * 1.3);
    cairo_stroke_preserve(cr);
    setColor(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

std::string findSystemFont(const std::string& fileName) {
    namespace fs = std::filesystem;
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        // The error_code overloads turn an absent or unreadable folder into a move to the next
        // root instead of an exception.
        std::error_code ec;
        if (!fs::is_directory(root, ec)) continue;
        for (fs::recursive_directory_iterator it(root, ec), end; it != end; it.increment(ec)) {
            if (ec) break;
            if (it->path().filename() == fileName) return it->path().string();
        }
    }
    return {};
}

std::string fontFile(Font font) {
    // Each search runs once per process and its result is kept, even an empty one, so a font
    // installed later goes unnoticed until a restart.
    static const std::string caption = findSystemFont("RobotoCondensed-Bold.ttf");
    static const std::string korean = findSystemFont("NanumSquareRoundB.ttf");
    return font == Font::Korean ? korean : caption;
}

namespace {

// One face per font for the whole process. cairo serialises its own use of each FreeType face,
// and keeping them alive for good means its font cache never sees a face freed under it (as
// would happen with faces owned by drawing threads that come and go).
cairo_font_face_t* faceFor(Font f) {
    static std::once_flag once;
    static std::map<Font, cairo_font_face_t*> faces;
    std::call_once(once, [] {
        FT_Library lib = nullptr;
        FT_Init_FreeType(&lib);
        // Each Font value must be listed here, or the lookup at the end throws. After this setup
        // the map is not changed, so threads read it without a lock.
        for (Font font : {Font::Caption, Font::Korean}) {
            FT_Face ft = nullptr;
            const std::string file = fontFile(font);
            if (lib && !file.empty() && FT_New_Face(lib, file.c_str(), 0, &ft) == 0)
                faces[font] = cairo_ft_font_face_create_for_ft_face(ft, 0);
            else
                faces[font] = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                                         CAIRO_FONT_WEIGHT_BOLD);
        }
    });
    return faces.at(f);
}

void useFont(cairo_t* cr, Font font, double size) {
    cairo_set_font_face(cr, faceFor(font));
    cairo_set_font_size(cr, size);
    // Fixed options so the pictures do not depend on the machine's font configuration.
    cairo_font_options_t* opt = cairo_font_options_create();
    cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
    // Unrounded metrics let text width follow the font size closely, which caption relies on when
    // it shrinks text by a ratio.
    cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, opt);
    cairo_font_options_destroy(opt);
}

}  // namespace

namespace {

// Not owned: whoever sets the list must keep it alive until recording on that thread is stopped or
// redirected.
thread_local std::vector<CaptionPlace>* t_captions = nullptr;

// Works from the current path, so it has to run after the text path is built and before a fill
// clears it. Text without ink, such as spaces, is not recorded.
void noteCaption(cairo_t* cr, const std::string& text, double outline) {
    if (t_captions == nullptr || text.empty()) return;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return;
    // The corners in picture pixels, whatever transform the recipe drew the caption under.
    double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    // A rotated caption no longer has its extremes at two opposite corners, so all four are mapped
    // and their upright bounding box is kept.
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        left = std::min(left, xs[i]);
        right = std::max(right, xs[i]);
        top = std::min(top, ys[i]);
        bottom = std::max(bottom, ys[i]);
    }
    t_captions->push_back({text, left - outline, top - outline, right - left + 2 * outline,
                           bottom - top + 2 * outline});
}

}  // namespace

void recordCaptions(std::vector<CaptionPlace>* into) {
    t_captions = into;
}

std::vector<CaptionPlace>* recordingCaptions() {
    return t_captions;
}

void caption(cairo_t* cr, const std::string& text, double cx, double cy, double size, Color fill,
             double maxWidth, Font font, double outline, Color outlineColor) {
    cairo_save(cr);
    const bool nonAscii =
        std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
    // Any byte with the high bit set means UTF-8 beyond ASCII, and this overrides the font the
    // caller chose.
    if (nonAscii) font = Font::Korean;
    useFont(cr, font, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    if (ext.width > maxWidth && ext.width > 0) {
        // Text 300 wide with a limit of 200 drops from size 40 to about 26.7. It is measured again
        // because the bearing used for centring changes too. The outline is not part of the
        // measured width.
        size *= maxWidth / ext.width;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &ext);
    }
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // Subtracting the bearing centres the ink rather than the pen position. The vertical position
    // uses the font's ascent and descent, so captions of one size share a baseline whether or not
    // they have descending letters.
    const double x = cx - ext.width / 2 - ext.x_bearing;
    const double y = cy + (fe.ascent - fe.descent) / 2 - fe.descent * 0.1;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    noteCaption(cr, text, outline);
    if (outline > 0) {
        setColor(cr, outlineColor);
        // Twice the width is stroked because the fill painted afterwards hides the inner half.
        cairo_set_line_width(cr, outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace assetgen
