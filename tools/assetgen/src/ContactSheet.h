#pragma once
// One review picture with every generated picture shrunk into a labelled cell.

#include <cairo.h>

#include <string>
#include <vector>

namespace assetgen {

struct Thumb {
    std::string name;
    int width = 0, height = 0;         ///< the picture's real size, shown in the label
    cairo_surface_t* image = nullptr;  ///< the shrunk picture; owned by the caller
};

/// Makes the shrunk copy of `picture` that fits one cell.
[[nodiscard]] Thumb makeThumb(const std::string& name, cairo_surface_t* picture);
/// Writes the sheet of `thumbs` in their order; empty string on success.
[[nodiscard]] std::string writeContactSheet(const std::vector<Thumb>& thumbs,
                                            const std::string& file);

}  // namespace assetgen
