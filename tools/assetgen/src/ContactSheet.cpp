/*
 * Shrinks pictures to fit a fixed cell and lays them out in rows of 16 on one PNG. makeThumb()
 * copies a picture at reduced size, so the original can be freed straight away;
 * writeContactSheet() later draws the copies with their names and real sizes. It reads the thumbs
 * without freeing their surfaces, which stay the caller's to destroy.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "Paint.h"

namespace assetgen {

namespace {
// Of a cell's 124 pixels the picture area takes 96, starting 4 below the top; the two caption
// lines sit at 108 and 119.
constexpr int kCellW = 150, kCellH = 124, kPicH = 96, kColumns = 16;
}

Thumb makeThumb(const std::string& name, cairo_surface_t* picture) {
    Thumb t;
    t.name = name;
    t.width = cairo_image_surface_get_width(picture);
    t.height = cairo_image_surface_get_height(picture);
    // The 1.0 keeps small pictures from being enlarged. For 1024x512 the width limit 142/1024 is
    // the smallest factor, giving a 142x71 thumb.
    const double k =
        std::min({1.0, (kCellW - 8.0) / t.width, static_cast<double>(kPicH) / t.height});
    // A very thin picture could round to nothing: 1000x2 scales to a height of 0.28, which becomes
    // 1 here.
    const int w = std::max(1, static_cast<int>(std::lround(t.width * k)));
    const int h = std::max(1, static_cast<int>(std::lround(t.height * k)));
    t.image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(t.image);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return t;
}

std::string writeContactSheet(const std::vector<Thumb>& thumbs, const std::string& file) {
    // Rounds up, so 17 thumbs take (17 + 15) / 16 = 2 rows.
    const int rows = static_cast<int>((thumbs.size() + kColumns - 1) / kColumns);
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * kCellW, rows * kCellH);
    cairo_t* cr = cairo_create(s);
    setColor(cr, {0.93, 0.93, 0.95});
    cairo_paint(cr);
    for (size_t i = 0; i < thumbs.size(); ++i) {
        const auto& t = thumbs[i];
        const double x = static_cast<double>(i % kColumns) * kCellW;
        const double y = static_cast<double>(i / kColumns) * kCellH;
        // A checker behind each picture shows its transparent parts.
        const int tw = cairo_image_surface_get_width(t.image);
        const int th = cairo_image_surface_get_height(t.image);
        const double px = x + (kCellW - tw) / 2.0, py = y + 4 + (kPicH - th) / 2.0;
        for (int cy = 0; cy < th; cy += 8)
            for (int cx = 0; cx < tw; cx += 8) {
                // cx and cy are multiples of 8, so the parity of their sum divided by 8 alternates
                // the colours both ways.
                setColor(cr, ((cx + cy) / 8) % 2 ? pal::white : Color{0.82, 0.82, 0.86});
                // Squares at the right and bottom edges are cut to the thumb: at width 20 the
                // third one is 4 wide.
                cairo_rectangle(cr, px + cx, py + cy, std::min(8, tw - cx), std::min(8, th - cy));
                cairo_fill(cr);
            }
        cairo_set_source_surface(cr, t.image, px, py);
        cairo_paint(cr);
        std::string label = t.name;
        for (const char* prefix : {"Image/", "Button/", "Item/", "Messagebox/", "Particles/"})
            if (label.rfind(prefix, 0) == 0) label = label.substr(std::string(prefix).size());
        caption(cr, label, x + kCellW / 2.0, y + kPicH + 12, 11, pal::ink, kCellW - 6);
        caption(cr, std::to_string(t.width) + "x" + std::to_string(t.height), x + kCellW / 2.0,
                y + kPicH + 23, 9, pal::grey.shade(0.7), kCellW - 6);
    }
    cairo_destroy(cr);
    const auto status = cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
    return status == CAIRO_STATUS_SUCCESS ? "" : "cannot write " + file;
}

}  // namespace assetgen
