#pragma once
// Pictures in memory. Loading a PNG file reads only its header: the size is known at once, the
// pixels (straight, not premultiplied RGBA) are decoded the first time something asks for them. A
// run that never draws (headless without screenshots) never pays for decoding, and a renderer that
// has made its own copy (a GPU texture, kept in the rendererData slot) can let the pixels go; they
// are decoded again from the file if asked for later. Textures are shared through the cache.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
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
    /// A PNG file (a full path), its header read. Null with a log line when it is missing or not
    /// a PNG.
    [[nodiscard]] static std::shared_ptr<Texture> loadPng(const std::string& path,
                                                          std::string name = {});

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    /// Size in points (= pixels).
    [[nodiscard]] Size size() const { return {float(width_), float(height_)}; }
    /// RGBA bytes, rows from the top, decoded on the first call. A file whose data turns out to
    /// be damaged gives transparent pixels, a log line and an entry in eng::assets::missing().
    /// The reference is valid until releasePixels().
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const;
    /// Lets decoded pixels of a file go (a renderer has its own copy); pictures made from pixels
    /// keep theirs, having no file to decode again from.
    void releasePixels() const;
    /// True when every pixel has alpha 255, so renderers may draw it without blending. Known from
    /// the header for a file without an alpha channel; for one with an alpha channel, true only
    /// once its pixels have been decoded and found all opaque (blending them shows the same).
    [[nodiscard]] bool isOpaque() const { return opaque_; }
    /// The asset name it was loaded by (or the name given), for dumps.
    [[nodiscard]] const std::string& name() const { return name_; }
    /// A process-unique number, never reused.
    [[nodiscard]] std::uint64_t id() const { return id_; }

    /// Slot for the renderer's own copy; released with the texture.
    mutable std::shared_ptr<void> rendererData;

  private:
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name);
    Texture(int width, int height, bool opaque, std::string path, std::string name);

    int width_;
    int height_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable bool decoded_;
    mutable bool opaque_;
    std::string path_;  ///< the file to decode from; empty for pictures made from pixels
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
    /// Files opened so far (a file is opened once however often it is loaded).
    [[nodiscard]] std::size_t decodeCount() const { return decodes_; }

    /// Once on, every texture loaded from a file is also noted for takeLoaded(): a renderer that
    /// prepares pictures ahead of their first draw turns it on (nobody else pays for the list).
    void setNoteLoads(bool note) { noteLoads_ = note; }
    /// Textures loaded from files since the last call, oldest first; weak, so a picture nobody
    /// holds any more is simply skipped.
    [[nodiscard]] std::vector<std::weak_ptr<Texture>> takeLoaded() {
        return std::exchange(loaded_, {});
    }

  private:
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::size_t decodes_ = 0;
    bool noteLoads_ = false;
    std::vector<std::weak_ptr<Texture>> loaded_;
};

}  // namespace eng
