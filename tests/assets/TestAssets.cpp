/*
 * Gives the tests the generated files and the manifest. Reading failures come back as nullopt or
 * an empty manifest, so callers check the result before relying on it.
 */
#include "TestAssets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace testassets {

std::string path(const std::string& name) {
    return std::string(TW_ASSET_DIR) + "/" + name;
}

std::optional<std::string> readFile(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::optional<std::pair<int, int>> pngSize(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    // The 24 bytes span the signature, the first chunk's length and type, and the width and
    // height; a shorter file fails the read.
    unsigned char h[24] = {};
    if (!f.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, h) || std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR")
        return std::nullopt;
    // PNG stores numbers high byte first: 0, 0, 5, 0 reads as 1280.
    auto be = [&](int at) {
        return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3];
    };
    return std::make_pair(be(16), be(20));
}

std::pair<int, int> pictureSize(const std::string& name) {
    auto size = pngSize(path(name));
    EXPECT_TRUE(size.has_value()) << name << " is not a generated picture";
    // A failed EXPECT does not return, so callers continue with 1 x 1.
    return size.value_or(std::make_pair(1, 1));
}

const assetgen::Manifest& manifest() {
    static const assetgen::Manifest m =
        assetgen::loadManifest(TW_ASSET_MANIFEST).value_or(assetgen::Manifest{});
    return m;
}

}  // namespace testassets
