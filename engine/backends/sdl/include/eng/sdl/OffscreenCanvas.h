#pragma once
// Drawing without a display: SDL's software renderer on a surface in memory. Needs no video
// device, so screenshots work headless and in tests; the picture can be read back pixel by pixel
// or written as a PNG.

#include <cstdint>
#include <memory>
#include <string>

#include "eng/Geometry.h"
#include "eng/sdl/SdlRenderer.h"

struct SDL_Surface;

namespace eng::sdl {

/// One pixel read back, 0..255 per channel.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba&) const = default;
};

class OffscreenCanvas {
  public:
    /// A canvas of `size` pixels (= window points). Null with `error` set when SDL refuses.
    /// Initialises SDL_ttf if nobody has.
    [[nodiscard]] static std::unique_ptr<OffscreenCanvas> create(Size size, std::string& error);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    /// Give this to the director; it stays valid as long as the canvas.
    [[nodiscard]] SdlRenderer& renderer() { return *renderer_; }
    [[nodiscard]] Size size() const { return size_; }
    /// The pixel at window point (x, y), origin lower left; zeros outside the canvas.
    [[nodiscard]] Rgba pixelAt(int x, int y) const;
    /// Writes the last drawn frame; false with `error` set when the file cannot be written.
    [[nodiscard]] bool savePng(const std::string& path, std::string& error) const;

  private:
    OffscreenCanvas() = default;

    Size size_;
    SDL_Surface* surface_ = nullptr;
    struct SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

/// Writes `surface` as a PNG; false with `error` set on failure.
[[nodiscard]] bool savePng(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace eng::sdl
