#pragma once
// Pictures in memory. A PNG file is decoded once into straight (not premultiplied) RGBA pixels and
// shared through the texture cache; its size is known without any renderer. Renderers keep their
// own copy (a GPU texture) in the texture's rendererData slot.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "eng/Geometry.h"

namespace eng {

class Texture {
  public:
    /// A texture from RGBA pixels, 4 bytes per pixel, rows from the top. Null when the size is
    /// zero or the pixel count does not match.
    [[nodiscard]] static std::shared_ptr<Texture> createFromPixels(int width, int height,
                                                                   std::vector<std::uint8_t> rgba,
                                                                   std::string name = {});
    /// Decodes a PNG file (a full path). Null with a log line when it is missing or not a PNG.
    [[nodiscard]] static std::shared_ptr<Texture> loadPng(const std::string& path,
                                                          std::string name = {});

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    /// Size in points (= pixels).
    [[nodiscard]] Size size() const { return {float(width_), float(height_)}; }
    /// RGBA bytes, rows from the top.
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    /// True when every pixel has alpha 255: renderers may draw it without blending.
    [[nodiscard]] bool isOpaque() const { return opaque_; }
    /// The asset name it was loaded by (or the name given), for dumps.
    [[nodiscard]] const std::string& name() const { return name_; }
    /// A process-unique number, never reused.
    [[nodiscard]] std::uint64_t id() const { return id_; }

    /// Slot for the renderer's own copy; released with the texture.
    mutable std::shared_ptr<void> rendererData;

  private:
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name);

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    bool opaque_;
    std::string name_;
    std::uint64_t id_;
};

/// Loaded pictures by asset name.
class TextureCache {
  public:
    /// Lives until the process exits; main thread only.
    static TextureCache& shared();

    /// The texture of an asset name ("Image/ball.png"), decoded on first use. A missing or broken
    /// file gives null, a log line and an entry in eng::assets::missing().
    [[nodiscard]] std::shared_ptr<Texture> load(const std::string& name);
    /// A texture already loaded, or null. Never touches the disk.
    [[nodiscard]] std::shared_ptr<Texture> find(const std::string& name) const;
    /// Registers a texture under a name (tests, generated pictures).
    void add(const std::string& name, std::shared_ptr<Texture> texture);
    void remove(const std::string& name);
    /// Drops every cached texture (sprites keep the ones they use).
    void clear();
    /// Files decoded so far (a file is decoded once however often it is loaded).
    [[nodiscard]] std::size_t decodeCount() const { return decodes_; }

  private:
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::size_t decodes_ = 0;
};

}  // namespace eng
