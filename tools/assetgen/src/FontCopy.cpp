// The game's caption font: a free condensed bold from the system's fonts, copied byte for byte.

#include <filesystem>

#include "Files.h"
#include "Paint.h"

namespace assetgen {

std::string copyFont(const Entry& e, const std::filesystem::path& out) {
    const std::string file = e.param("file", "RobotoCondensed-Bold.ttf");
    const std::string src = findSystemFont(file);
    if (src.empty()) return "font " + file + " not found under the system font folders";
    std::error_code ec;
    std::filesystem::copy_file(src, out, std::filesystem::copy_options::overwrite_existing, ec);
    return ec ? "cannot copy " + src + ": " + ec.message() : "";
}

}  // namespace assetgen
