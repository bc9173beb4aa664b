/*
 * Loads PNG pictures in two steps and shares them by name. Loading reads just the header, for the
 * size and whether there is alpha; the pixels are decoded on the first pixels() call.
 * releasePixels() drops them again, and the next pixels() call decodes them anew from the stored
 * path. TextureCache maps names to shared textures, resolves a name to a file through assets, and
 * reports names it could not load.
 */
#include "eng/Texture.h"

#include <png.h>

#include <algorithm>
#include <atomic>

#include "eng/Assets.h"
#include "eng/Log.h"

namespace eng {
namespace {

// Ids start at 1, and the atomic counter gives concurrent callers different values.
std::uint64_t nextTextureId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

bool allOpaque(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

}  // namespace

// opaque_ is worked out from pixels_, since rgba is already moved from; pixels_ must therefore be
// declared before opaque_ in the class.
Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : width_(width),
      height_(height),
      pixels_(std::move(rgba)),
      decoded_(true),
      opaque_(allOpaque(pixels_)),
      name_(std::move(name)),
      id_(nextTextureId()) {}

// Here opaque_ is a first answer from the header; pixels() replaces it once the real alpha values
// are known.
Texture::Texture(int width, int height, bool opaque, std::string path, std::string name)
    : width_(width),
      height_(height),
      decoded_(false),
      opaque_(opaque),
      path_(std::move(path)),
      name_(std::move(name)),
      id_(nextTextureId()) {}

std::shared_ptr<Texture> Texture::createFromPixels(int width, int height,
                                                   std::vector<std::uint8_t> rgba,
                                                   std::string name) {
    // The product is taken in size_t, so large sides do not overflow int. A 2 by 3 picture needs
    // exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4)
        return nullptr;
    return std::shared_ptr<Texture>(new Texture(width, height, std::move(rgba), std::move(name)));
}

std::shared_ptr<Texture> Texture::loadPng(const std::string& path, std::string name) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        log("Texture: cannot read %s: %s", path.c_str(), image.message);
        return nullptr;
    }
    const int width = int(image.width);
    const int height = int(image.height);
    // A transparency chunk counts as an alpha channel too.
    const bool opaque = (image.format & PNG_FORMAT_FLAG_ALPHA) == 0;
    png_image_free(&image);
    if (width <= 0 || height <= 0) return nullptr;
    return std::shared_ptr<Texture>(
        new Texture(width, height, opaque, path, name.empty() ? path : std::move(name)));
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    if (decoded_) return pixels_;
    // Set before decoding, so a file that fails is not tried again on each call; the blank picture
    // stays until releasePixels().
    decoded_ = true;
    pixels_.assign(std::size_t(width_) * std::size_t(height_) * 4, 0);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // The buffer has the size seen at load time, so a file that has since changed size must not be
    // decoded into it.
    const bool read = png_image_begin_read_from_file(&image, path_.c_str()) &&
                      int(image.width) == width_ && int(image.height) == height_;
    // Set after the header is read, which fills in the file's own format; libpng then converts to
    // the four bytes per pixel the buffer holds.
    image.format = PNG_FORMAT_RGBA;
    if (!read || !png_image_finish_read(&image, nullptr, pixels_.data(), 0, nullptr)) {
        log("Texture: cannot decode %s: %s", path_.c_str(), read ? image.message : "changed");
        png_image_free(&image);
        // A failed decode may have written some rows already; zeroing all of them leaves the
        // picture wholly transparent, hence not opaque.
        std::fill(pixels_.begin(), pixels_.end(), 0);
        opaque_ = false;
        assets::noteMissing(name_);
        return pixels_;
    }
    opaque_ = allOpaque(pixels_);
    return pixels_;
}

void Texture::releasePixels() const {
    // Without a path the pixels could not be decoded again, so they are kept.
    if (path_.empty() || !decoded_) return;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // Pointers into the old pixels dangle afterwards.
    std::vector<std::uint8_t>().swap(pixels_);
    decoded_ = false;
}

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

std::shared_ptr<Texture> TextureCache::load(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    if (name.empty()) return nullptr;
    // Counts attempts, failed ones included, but not cache hits.
    ++decodes_;
    auto texture = Texture::loadPng(assets::resolve(name), name);
    if (!texture) {
        // Missing files are not cached, so a picture generated later is still found.
        assets::noteMissing(name);
        return nullptr;
    }
    textures_[name] = texture;
    if (noteLoads_) loaded_.push_back(texture);
    return texture;
}

std::shared_ptr<Texture> TextureCache::find(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

// Replaces an entry of the same name; a null texture leaves the old one in place.
void TextureCache::add(const std::string& name, std::shared_ptr<Texture> texture) {
    if (texture) textures_[name] = std::move(texture);
}

void TextureCache::remove(const std::string& name) {
    textures_.erase(name);
}

void TextureCache::clear() {
    textures_.clear();
    loaded_.clear();
    decodes_ = 0;
}

}  // namespace eng
