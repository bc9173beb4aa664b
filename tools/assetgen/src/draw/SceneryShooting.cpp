// The shooting range's sky.

#include <cmath>
#include <string>

#include "Backdrop.h"

namespace assetgen {

namespace {

// Shooting: open sky for the planes and targets, a low hill line at the bottom.
void drawShootingSky(cairo_t* cr, const Entry& e) {
    sky(cr, e, pal::skyDeep, pal::sky.lighter(0.5));
    clouds(cr, e, 7);
    hills(cr, e, e.height * 0.86, pal::grass.lighter(0.2), 5);
    ground(cr, e, e.height * 0.93, pal::grass);
}

constexpr Recipe kRecipes[] = {
    {"shootsky", drawShootingSky},
};

}  // namespace

std::span<const Recipe> shootingSceneryRecipes() {
    return kRecipes;
}

}  // namespace assetgen
