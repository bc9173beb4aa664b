/*
 * Keeps rasterised lines of text as textures, keyed by text, font file and pixel size, with the
 * opened fonts beside them. get() renders on a miss and stamps the frame on each call;
 * evictOlderThan() drops lines by that stamp, while fonts stay until destruction.
 */
#include "TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "eng/Log.h"

namespace eng::sdl {

int pixelSize(float fontSize) {
    // 15.5 rounds to 16, and anything under 1 becomes 1.
    return std::max(1, int(std::lround(fontSize)));
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextCache::~TextCache() {
    // Needs the SDL renderer still alive, since the textures belong to it.
    for (auto& [key, entry] : images_)
        if (entry.image.texture) SDL_DestroyTexture(entry.image.texture);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

TTF_Font* TextCache::font(const std::string& fontFile, int size) {
    auto key = std::make_pair(fontFile, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile.c_str(), size);
    if (!f) log("Renderer: cannot open font %s: %s", fontFile.c_str(), TTF_GetError());
    // A failed open is stored as null too, so it is logged once rather than on every draw.
    fonts_[key] = f;
    return f;
}

const TextImage& TextCache::get(const std::string& text, const std::string& fontFile, float size,
                                std::uint64_t frame) {
    int px = pixelSize(size);
    auto it = images_.find(std::make_tuple(std::string_view(text), std::string_view(fontFile), px));
    if (it == images_.end()) {
        Entry entry;
        TTF_Font* f = text.empty() ? nullptr : font(fontFile, px);
        if (f) {
            entry.image.ascent = TTF_FontAscent(f);
            // Rendered in white so that the draw can tint it to any colour.
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), {255, 255, 255, 255})) {
                entry.image.texture = SDL_CreateTextureFromSurface(renderer_, s);
                entry.image.width = s->w;
                entry.image.height = s->h;
                SDL_FreeSurface(s);
            }
        }
        // Empty or failed text is stored without a texture.
        it = images_.emplace(std::make_tuple(text, fontFile, px), entry).first;
    }
    it->second.lastUsed = frame;
    return it->second.image;
}

void TextCache::evictOlderThan(std::uint64_t frame, std::uint64_t frames) {
    for (auto it = images_.begin(); it != images_.end();) {
        // Adding avoids the unsigned wrap that `frame - frames` would give in early frames.
        if (it->second.lastUsed + frames < frame) {
            if (it->second.image.texture) SDL_DestroyTexture(it->second.image.texture);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::sdl
