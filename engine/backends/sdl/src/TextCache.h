#pragma once
// Rasterised text: one SDL texture per text, font file and pixel size, drawn white and tinted
// when used, so a colour change or a tint action never rasterises again. Entries unused for a
// while are dropped, which keeps a ticking clock label from growing the cache without end.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace eng::sdl {

struct TextImage {
    SDL_Texture* texture = nullptr;  ///< null for empty text or a font that cannot be opened
    int width = 0;
    int height = 0;
    int ascent = 0;  ///< pixels from the image's top to the baseline
};

class TextCache {
  public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The image of `text`, rasterised on first use in frame `frame`.
    const TextImage& get(const std::string& text, const std::string& fontFile, float size,
                         std::uint64_t frame);
    /// Drops images not used in the last `frames` frames.
    void evictOlderThan(std::uint64_t frame, std::uint64_t frames);
    [[nodiscard]] std::size_t size() const { return images_.size(); }
    /// The font at a pixel size, opened once; null (logged once) when it cannot be opened.
    TTF_Font* font(const std::string& fontFile, int size);

  private:
    struct Entry {
        TextImage image;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    // Looked up by views, so a hit (every label, every frame) copies no strings.
    std::map<std::tuple<std::string, std::string, int>, Entry, std::less<>> images_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

/// Pixel size SDL_ttf opens a font at for an engine font size.
[[nodiscard]] int pixelSize(float fontSize);

}  // namespace eng::sdl
