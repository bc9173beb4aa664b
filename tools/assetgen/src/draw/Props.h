#pragma once
// Shared by the prop pictures: bodies made from them take the picture's full size, so each prop
// fills its canvas, with an outline in proportion to it.

#include <algorithm>

#include "../Recipes.h"

namespace assetgen {

/// Outline width for a prop picture.
inline double propLine(const Entry& e) {
    return std::max(1.5, std::min(e.width, e.height) * 0.06);
}

}  // namespace assetgen
