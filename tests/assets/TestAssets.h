#pragma once
// Access to the generated asset tree for the tests.

#include <optional>
#include <string>
#include <utility>

#include "Manifest.h"

namespace testassets {

/// The full path of an asset name in the generated tree.
std::string path(const std::string& name);
/// Width and height from a PNG file's header; nullopt when it is not a PNG.
std::optional<std::pair<int, int>> pngSize(const std::string& file);
/// The size of a generated picture in pixels; fails the calling test when it is missing.
std::pair<int, int> pictureSize(const std::string& name);
/// The manifest the generator reads.
const assetgen::Manifest& manifest();
/// The whole file as bytes; nullopt when unreadable.
std::optional<std::string> readFile(const std::string& file);

}  // namespace testassets
