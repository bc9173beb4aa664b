#include "TextureStore.h"

#include <SDL.h>

#include "eng/Log.h"

namespace eng::sdl {
namespace {

struct Upload {
    Upload(const std::shared_ptr<int>& alive, SDL_Texture* made)
        : owner(alive.get()), ownerAlive(alive), texture(made) {}
    Upload(const Upload&) = delete;
    Upload& operator=(const Upload&) = delete;
    const int* owner;
    std::weak_ptr<int> ownerAlive;
    SDL_Texture* texture;
    ~Upload() {
        if (texture && !ownerAlive.expired()) SDL_DestroyTexture(texture);
    }
};

}  // namespace

TextureStore::TextureStore(SDL_Renderer* renderer) : renderer_(renderer) {}

SDL_Texture* TextureStore::get(const Texture& texture) {
    // A store made after another one died may sit at its address: only a live owner counts.
    if (auto* upload = static_cast<Upload*>(texture.rendererData.get());
        upload && upload->owner == alive_.get() && !upload->ownerAlive.expired())
        return upload->texture;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(texture.pixels().data()), texture.width(), texture.height(), 32,
        texture.width() * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* made = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    // The renderer holds its own copy now; a file's pixels can be decoded again if ever needed.
    if (made) texture.releasePixels();
    if (!made) log("Renderer: cannot upload %s: %s", texture.name().c_str(), SDL_GetError());
    // A failed upload is remembered too, so a bad picture costs one attempt, not one per frame.
    texture.rendererData = std::make_shared<Upload>(alive_, made);
    return made;
}

SDL_Texture* TextureStore::white() {
    if (!white_) white_ = Texture::createFromPixels(1, 1, {255, 255, 255, 255}, "white");
    return white_ ? get(*white_) : nullptr;
}

}  // namespace eng::sdl
