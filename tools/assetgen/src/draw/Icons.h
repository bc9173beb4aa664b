#pragma once
// Small pictograms shared by buttons, cards and pages.

#include <cairo.h>

#include <string>

namespace assetgen {

/// Draws pictogram `name` centred on (cx, cy) within a square of `size` pixels; unknown names
/// draw nothing. Names: soccer, baseball, basketball, golf, shooting, heading, trophy, rank,
/// shop, back, close, question, play, book, lock, clock, balls, pause, star, broom, heart, coin.
void icon(cairo_t* cr, const std::string& name, double cx, double cy, double size);

}  // namespace assetgen
