/*
 * Draws into a memory surface through SDL's software renderer, for pictures without a window.
 * create() stacks a surface, an SDL renderer on it and an SdlRenderer on top, and the destructor
 * takes them down in reverse. pixelAt() and savePng() then read the surface.
 */
#include "eng/sdl/OffscreenCanvas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>

namespace eng::sdl {

std::unique_ptr<OffscreenCanvas> OffscreenCanvas::create(Size size, std::string& error) {
    int w = int(size.width), h = int(size.height);
    // Checked after truncation, so a width of 0.5 becomes 0 and is refused.
    if (w <= 0 || h <= 0) {
        error = "canvas size must be positive";
        return nullptr;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("SDL_ttf: ") + TTF_GetError();
        return nullptr;
    }
    std::unique_ptr<OffscreenCanvas> canvas(new OffscreenCanvas);
    canvas->size_ = size;
    canvas->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas->surface_) canvas->sdl_ = SDL_CreateSoftwareRenderer(canvas->surface_);
    // One check covers both steps, since no renderer is made without a surface. The early return
    // destroys the half-built canvas, whose destructor skips what is absent.
    if (!canvas->sdl_) {
        error = std::string("software renderer: ") + SDL_GetError();
        return nullptr;
    }
    canvas->renderer_ = std::make_unique<SdlRenderer>(canvas->sdl_);
    // With presenting off, endFrame() flushes the queued drawing instead, which brings it into the
    // surface.
    canvas->renderer_->setPresents(false);
    return canvas;
}

OffscreenCanvas::~OffscreenCanvas() {
    // Goes first: its textures belong to sdl_, which in turn draws into surface_.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

Rgba OffscreenCanvas::pixelAt(int x, int y) const {
    // `y` counts from the bottom: on a surface 100 high, y = 0 reads row 99. Points outside give a
    // default Rgba.
    int row = surface_->h - 1 - y;
    if (x < 0 || x >= surface_->w || row < 0 || row >= surface_->h) return {};
    // The pitch is in bytes, hence the step through a byte pointer before reading 32-bit pixels.
    const auto* line = static_cast<const std::uint8_t*>(surface_->pixels) + row * surface_->pitch;
    std::uint32_t v = reinterpret_cast<const std::uint32_t*>(line)[x];
    Rgba out;
    SDL_GetRGBA(v, surface_->format, &out.r, &out.g, &out.b, &out.a);
    return out;
}

bool OffscreenCanvas::savePng(const std::string& path, std::string& error) const {
    return sdl::savePng(surface_, path, error);
}

bool savePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    if (!surface) {
        error = "nothing to save";
        return false;
    }
    // libpng writes it: SDL_image would bring its own decoders' libraries into every run.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        error = std::string("cannot convert the picture: ") + SDL_GetError();
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(rgba->w);
    image.height = png_uint_32(rgba->h);
    image.format = PNG_FORMAT_RGBA;
    const bool written =
        png_image_write_to_file(&image, path.c_str(), 0, rgba->pixels, rgba->pitch, nullptr) != 0;
    SDL_FreeSurface(rgba);
    if (!written) {
        error = "cannot write " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace eng::sdl
