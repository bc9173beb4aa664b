#pragma once
// The SDL copies of engine textures. A copy lives in the texture's rendererData slot so that it
// goes when the texture goes; a copy made by a renderer that has since been destroyed is not
// destroyed twice (SDL frees a renderer's textures with it).

#include <memory>

#include "eng/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng::sdl {

class TextureStore {
  public:
    explicit TextureStore(SDL_Renderer* renderer);

    /// Uploads on first use; null when SDL refuses the picture.
    SDL_Texture* get(const Texture& texture);
    /// A 1x1 white texture for plain quads (carets, untextured particles).
    SDL_Texture* white();

  private:
    SDL_Renderer* renderer_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::shared_ptr<Texture> white_;
};

}  // namespace eng::sdl
