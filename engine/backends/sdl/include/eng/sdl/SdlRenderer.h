#pragma once
// The engine's renderer over an SDL_Renderer (a window's or a software one on a surface). Each
// engine texture is uploaded once and kept in its rendererData slot; label lines are rasterised
// with SDL_ttf once per text, font and size and tinted when drawn.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "eng/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng::sdl {

class TextCache;
struct TextImage;
class TextureStore;

class SdlRenderer final : public Renderer {
  public:
    /// Borrows `renderer`, which must outlive this object. SDL_ttf must be initialised.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Drawn over everything at the end of each frame while shown (the physics debug layer).
    /// It issues drawPrimitive() calls on the renderer it is given.
    void setOverlay(std::function<void(Renderer&)> overlay) { overlay_ = std::move(overlay); }
    /// The overlay and the worlds' own outlines (debugOutlinesShown) come and go together.
    void setOverlayShown(bool shown) {
        overlayShown_ = shown;
        setDebugOutlinesShown(shown);
    }
    [[nodiscard]] bool isOverlayShown() const { return overlayShown_; }
    /// A line of the host's own over the picture, top left (a replay's controls, a saved file's
    /// name); empty: none. Not part of the scene, so no dump shows it.
    void setBanner(std::string text) { banner_ = std::move(text); }
    [[nodiscard]] const std::string& banner() const { return banner_; }
    /// Text being composed by an input method, shown after the focused edit box's text.
    void setComposition(std::string text) { composition_ = std::move(text); }
    /// Runs once at the end of the next frame, before it is presented (window screenshots: after
    /// a present the back buffer holds nothing defined).
    void captureNextFrame(std::function<void()> capture) { capture_ = std::move(capture); }
    /// Whether endFrame() presents (a window) or leaves the picture for reading (screenshots).
    void setPresents(bool presents) { presents_ = presents; }

    /// The SDL copy of `texture`, uploaded on first use; null when the upload failed.
    [[nodiscard]] SDL_Texture* textureFor(const Texture& texture);
    /// Decodes and uploads pictures loaded since the last call (a scene's build, an animation's
    /// first use) until `seconds` have passed, oldest first; the rest wait for the next call.
    /// Spent in a frame's idle time, it keeps the decoding out of the frame that first draws
    /// them. Returns how many are still waiting.
    std::size_t prepareLoadedTextures(double seconds);
    /// Rasterised text lines currently cached.
    [[nodiscard]] std::size_t cachedTextCount() const;
    [[nodiscard]] SDL_Renderer* sdlRenderer() const { return renderer_; }

    void beginFrame(const FrameInfo& frame) override;
    void beginScene(const SceneView& view) override;
    void endScene() override;
    void drawSprite(const SpriteCommand& command) override;
    void drawLabel(const LabelCommand& command) override;
    void drawEditBox(const EditBoxCommand& command) override;
    void drawParticles(const ParticlesCommand& command) override;
    void drawPrimitive(const PrimitiveCommand& command) override;
    void endFrame() override;

  private:
    struct Part;
    struct Scratch;
    void drawPart(const Part& part);
    void drawSkewed(const Part& part);
    /// `topLeft` in node points; `maxWidth` > 0 shows only the end of wider text.
    void drawText(const TextImage& image, const DrawState& state, Color3 color, Vec2 topLeft,
                  float maxWidth);
    void drawStats();
    void drawBanner();
    SDL_Texture* wipeTarget();

    SDL_Renderer* renderer_;
    std::unique_ptr<TextureStore> textures_;
    std::deque<std::weak_ptr<Texture>> toPrepare_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<Scratch> scratch_;
    FrameInfo frame_;
    SceneView scene_;
    SDL_Texture* wipe_ = nullptr;
    int wipeW_ = 0, wipeH_ = 0;
    bool wiping_ = false;  // the outgoing scene is being drawn into wipe_
    std::function<void(Renderer&)> overlay_;
    std::function<void()> capture_;
    bool overlayShown_ = false;
    bool presents_ = true;
    std::string composition_;
    std::string composed_;  // an edit box's text with the composition after it
    std::string statsText_;
    std::string banner_;
    double statsUpdated_ = -1;
};

}  // namespace eng::sdl
