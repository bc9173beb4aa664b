#pragma once
// Drawing vocabulary shared by every recipe: the palette, outlined shapes and fitted captions.
// One look for the whole game: flat fills, a dark rounded outline, soft top highlights.

#include <cairo.h>

#include <string>
#include <vector>

namespace assetgen {

struct Color {
    double r, g, b, a = 1.0;
    [[nodiscard]] Color shade(double f) const { return {r * f, g * f, b * f, a}; }
    [[nodiscard]] Color lighter(double t) const {
        return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a};
    }
    [[nodiscard]] Color alpha(double na) const { return {r, g, b, na}; }
};

/// The palette; recipes take colours by name (see colorByName) so the manifest can pick them.
namespace pal {
inline constexpr Color ink{0.18, 0.16, 0.22};
inline constexpr Color white{1, 1, 1};
inline constexpr Color cream{1.0, 0.95, 0.84};
inline constexpr Color sky{0.56, 0.83, 1.0};
inline constexpr Color skyDeep{0.33, 0.62, 0.93};
inline constexpr Color grass{0.42, 0.76, 0.29};
inline constexpr Color grassDark{0.27, 0.58, 0.22};
inline constexpr Color soil{0.62, 0.44, 0.28};
inline constexpr Color wood{0.80, 0.56, 0.33};
inline constexpr Color red{0.91, 0.33, 0.31};
inline constexpr Color orange{0.98, 0.60, 0.22};
inline constexpr Color yellow{1.0, 0.82, 0.25};
inline constexpr Color green{0.30, 0.69, 0.31};
inline constexpr Color blue{0.23, 0.56, 0.85};
inline constexpr Color purple{0.56, 0.42, 0.79};
inline constexpr Color grey{0.60, 0.64, 0.68};
inline constexpr Color pink{0.98, 0.62, 0.70};
inline constexpr Color cat{0.97, 0.63, 0.30};
inline constexpr Color catDark{0.82, 0.45, 0.18};
}  // namespace pal

/// A palette colour by its name ("red", "blue", ...); `fallback` for an unknown name.
[[nodiscard]] Color colorByName(const std::string& name, Color fallback = pal::blue);

void setColor(cairo_t* cr, Color c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
/// Fills the current path with `fill` and strokes it with the ink outline of width `line`.
void fillStroke(cairo_t* cr, Color fill, double line, Color outline = pal::ink);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
/// A rounded panel with outline and a lighter band across its top third.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, Color fill, double line);
/// A thick stroke with round caps from (x0, y0) to (x1, y1), outlined.
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Color fill);

enum class Font { Caption, Korean };

/// Draws `text` centred on (cx, cy) at `size` pixels, shrunk to fit `maxWidth`, with an outline
/// of `outline` pixels in `outlineColor` when outline > 0. Korean text needs Font::Korean.
void caption(cairo_t* cr, const std::string& text, double cx, double cy, double size, Color fill,
             double maxWidth, Font font = Font::Caption, double outline = 0,
             Color outlineColor = pal::ink);

/// Where a caption's ink landed, in picture pixels from the top-left corner.
struct CaptionPlace {
    std::string text;
    double x = 0, y = 0, width = 0, height = 0;
};
/// While set, every caption drawn on this thread is added to `into` (null stops recording): the
/// generator writes them out so the game's layout check can keep labels off painted text.
void recordCaptions(std::vector<CaptionPlace>* into);
/// Where captions are being recorded now (null when they are not).
[[nodiscard]] std::vector<CaptionPlace>* recordingCaptions();

/// The file of a font the captions use; empty when not installed.
[[nodiscard]] std::string fontFile(Font font);
/// Where `fileName` is under the system font folders; empty when absent.
[[nodiscard]] std::string findSystemFont(const std::string& fileName);

}  // namespace assetgen
