#include "eng/Texture.h"

#include <png.h>

#include <atomic>

#include "eng/Assets.h"
#include "eng/Log.h"

namespace eng {
namespace {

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

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : width_(width),
      height_(height),
      pixels_(std::move(rgba)),
      opaque_(allOpaque(pixels_)),
      name_(std::move(name)),
      id_(nextTextureId()) {}

std::shared_ptr<Texture> Texture::createFromPixels(int width, int height,
                                                   std::vector<std::uint8_t> rgba,
                                                   std::string name) {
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
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        log("Texture: cannot decode %s: %s", path.c_str(), image.message);
        png_image_free(&image);
        return nullptr;
    }
    return createFromPixels(int(image.width), int(image.height), std::move(rgba),
                            name.empty() ? path : std::move(name));
}

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

std::shared_ptr<Texture> TextureCache::load(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    if (name.empty()) return nullptr;
    ++decodes_;
    auto texture = Texture::loadPng(assets::resolve(name), name);
    if (!texture) {
        // Missing files are not cached, so a picture generated later is still found.
        assets::noteMissing(name);
        return nullptr;
    }
    textures_[name] = texture;
    return texture;
}

std::shared_ptr<Texture> TextureCache::find(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::add(const std::string& name, std::shared_ptr<Texture> texture) {
    if (texture) textures_[name] = std::move(texture);
}

void TextureCache::remove(const std::string& name) {
    textures_.erase(name);
}

void TextureCache::clear() {
    textures_.clear();
    decodes_ = 0;
}

}  // namespace eng
