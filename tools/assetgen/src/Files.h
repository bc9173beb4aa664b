#pragma once
// Writers of the assets that are not pictures: shape lists, the particle file, sounds and the
// font. Each returns an empty string on success, otherwise why it failed.

#include "Manifest.h"

#include <filesystem>
#include <string>

namespace assetgen {

using FileWriter = std::string (*)(const Entry& entry, const std::filesystem::path& out);

/// The writer for a recipe id ("shapes", "particles", "sound", "font"); null when the recipe
/// draws a picture instead.
[[nodiscard]] FileWriter fileWriter(const std::string& recipe);

/// The shape-list plist text of the given kind ("goal", "basket", "club", "kitty"), one body
/// per resolution; empty for an unknown kind.
[[nodiscard]] std::string shapeListText(const std::string& kind);

}  // namespace assetgen
