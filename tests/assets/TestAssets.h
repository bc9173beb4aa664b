#pragma once
// Access to the generated asset tree for the tests.

#include <unistd.h>

#include <filesystem>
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

/// An output folder for one generator run, named by `tag` and the process so that parallel test
/// processes never share it; emptied on creation and removed with everything in it afterwards.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& tag)
        : path(std::filesystem::temp_directory_path() /
               ("tw-assets-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

}  // namespace testassets
