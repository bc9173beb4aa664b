#pragma once
// Pieces every background is built from: sky gradients, clouds, rolling hills, a ground band.
// Backgrounds are 1280 x 720 and stretched to the window.

#include "../Recipes.h"

namespace assetgen {

/// A vertical gradient over the whole picture.
void sky(cairo_t* cr, const Entry& e, Color top, Color bottom);
/// One cloud of size `s` pixels around (x, y).
void cloud(cairo_t* cr, double x, double y, double s);
/// A fixed scatter of clouds across the upper sky; `seed` picks the scatter.
void clouds(cairo_t* cr, const Entry& e, int seed);
/// Hills whose crest waves around `baseY` (pixels from the top), filled down to the bottom.
void hills(cairo_t* cr, const Entry& e, double baseY, Color c, int seed);
/// Ground band from `top` (pixels from the top) to the bottom edge.
void ground(cairo_t* cr, const Entry& e, double top, Color c);

}  // namespace assetgen
