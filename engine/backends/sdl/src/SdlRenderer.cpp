/*
 * Turns the engine's draw commands into SDL render calls. A frame runs beginFrame(), then
 * beginScene(), the draw calls and endScene() for each scene, then endFrame(), which adds the
 * overlays and presents. Sprites, text, edit boxes and particles are reduced to Part values that
 * drawPart() places through the functions of ScreenMapping, while primitives go to SDL directly.
 * The draw calls depend on frame_, stored by beginFrame(), for the window height that flips y. An
 * outgoing scene takes a detour through the wipe_ texture.
 */
#include "eng/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ScreenMapping.h"
#include "TextCache.h"
#include "TextureStore.h"

namespace eng::sdl {

// One textured rectangle in a node's space.
struct SdlRenderer::Part {
    // Borrowed from the texture store or the text cache; a null texture makes drawPart() skip the
    // part.
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};  // w == 0: the whole texture
    // Takes points of `local` to window points with y up; the flip to SDL's y-down happens later.
    Affine transform;
    Rect local;
    bool flipX = false;
    bool flipY = false;
    Color3 color;
    std::uint8_t alpha = 255;
    BlendMode blend = BlendMode::Alpha;
};

// Reused every frame so that drawing allocates only while a buffer still grows.
struct SdlRenderer::Scratch {
    // Outline of the primitive being drawn. Each user clears the buffers first, so nothing carries
    // over between calls.
    std::vector<SDL_FPoint> points;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

namespace {

// Used by the statistics and the banner. If the font cannot be opened, the text cache returns an
// image without a texture and drawText() draws nothing.
const std::string& statsFont() {
    static const std::string file =
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
    return file;
}
// Rasterised text unused for this many frames is dropped.
constexpr std::uint64_t kTextKeepFrames = 300;

SDL_BlendMode sdlBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        // Alpha leaves the switch and shares the final return.
        case BlendMode::Alpha:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

std::uint8_t unitToByte(float v) {
    // Clamping keeps the cast in range and the added 0.5 rounds: 0.5 becomes 127.5 + 0.5 = 128.
    return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

std::uint8_t multiply(std::uint8_t a, std::uint8_t b) {
    // The product is computed as int, and 127 rounds it to nearest. 255 is neutral: (255 * 200 +
    // 127) / 255 = 200.
    return std::uint8_t((a * b + 127) / 255);
}

SDL_FPoint renderPoint(Vec2 p, float windowHeight) {
    Vec2 r = toRender(p, windowHeight);
    return {r.x, r.y};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer),
      textures_(std::make_unique<TextureStore>(renderer)),
      text_(std::make_unique<TextCache>(renderer)),
      scratch_(std::make_unique<Scratch>()) {
    // Asks the shared cache to note its loads, which prepareLoadedTextures() collects with
    // takeLoaded().
    TextureCache::shared().setNoteLoads(true);
}

SdlRenderer::~SdlRenderer() {
    // wipe_ is a raw pointer, unlike the stores, which free themselves. The SDL_Renderer is not
    // destroyed here; its owner must keep it alive until this object is gone.
    if (wipe_) SDL_DestroyTexture(wipe_);
}

SDL_Texture* SdlRenderer::textureFor(const Texture& texture) {
    return textures_->get(texture);
}

// Fetches newly loaded textures from the store ahead of their first draw, spread over several
// calls. Returns how many still wait, so a caller can tell when the queue is empty.
std::size_t SdlRenderer::prepareLoadedTextures(double seconds) {
    for (auto& texture : TextureCache::shared().takeLoaded())
        toPrepare_.push_back(std::move(texture));
    const Uint64 until =
        SDL_GetPerformanceCounter() + Uint64(seconds * double(SDL_GetPerformanceFrequency()));
    // The clock is read before each texture, not during one, so a large texture can overrun the
    // budget. With `seconds` at 0 the loads are queued but none is prepared.
    while (!toPrepare_.empty() && SDL_GetPerformanceCounter() < until) {
        const std::shared_ptr<Texture> texture = toPrepare_.front().lock();
        toPrepare_.pop_front();
        // The queue does not keep textures alive; one released in the meantime is dropped without
        // work.
        if (texture) (void)textures_->get(*texture);
    }
    return toPrepare_.size();
}

std::size_t SdlRenderer::cachedTextCount() const {
    return text_->size();
}

void SdlRenderer::beginFrame(const FrameInfo& frame) {
    frame_ = frame;
    // The sweep runs on every 64th frame, so text may outlive its limit a little: last used at
    // frame 10, it expires after 310 and goes at 320.
    if (frame.frame % 64 == 0) text_->evictOlderThan(frame.frame, kTextKeepFrames);
    // A null target selects the renderer's default one, so the clear does not land in a texture.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

// Returns the window-sized texture for the outgoing scene, kept between frames and rebuilt when
// the window size changes. Returns null if SDL cannot create it; the next call then tries again.
SDL_Texture* SdlRenderer::wipeTarget() {
    int w = int(frame_.windowSize.width), h = int(frame_.windowSize.height);
    if (wipe_ && (wipeW_ != w || wipeH_ != h)) {
        SDL_DestroyTexture(wipe_);
        wipe_ = nullptr;
    }
    if (!wipe_) {
        wipe_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        wipeW_ = w;
        wipeH_ = h;
        // Blending into a cleared target leaves premultiplied colour there; copying it out with
        // straight alpha would darken translucent parts. The software renderer has no custom
        // modes: there only opaque scenes (the usual case) come out exact.
        SDL_BlendMode premultiplied = SDL_ComposeCustomBlendMode(
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        // A renderer that refuses the custom mode gets ordinary alpha blending.
        if (wipe_ && SDL_SetTextureBlendMode(wipe_, premultiplied) != 0)
            SDL_SetTextureBlendMode(wipe_, SDL_BLENDMODE_BLEND);
    }
    return wipe_;
}

void SdlRenderer::beginScene(const SceneView& view) {
    scene_ = view;
    if (view.role != SceneView::Role::Outgoing) return;
    // The outgoing scene is drawn aside and then copied through the part of the wipe not yet
    // swept, so the incoming scene shows beneath the swept part.
    // Without render targets the outgoing scene is simply drawn over the incoming one.
    SDL_Texture* target = wipeTarget();
    // Stays false if either step fails, and endScene() then has nothing to copy.
    wiping_ = target && SDL_SetRenderTarget(renderer_, target) == 0;
    if (wiping_) {
        // Cleared to transparent rather than black, so places the scene leaves empty do not hide
        // the incoming one.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
    }
}

void SdlRenderer::endScene() {
    if (scene_.role != SceneView::Role::Outgoing || !wiping_) return;
    wiping_ = false;
    // The target must be released before wipe_ can serve as the source of the copy below.
    SDL_SetRenderTarget(renderer_, nullptr);
    std::vector<Vec2> fan = remainingWipeFan(frame_.windowSize, scene_.progress);
    // The fan is empty once the wipe is complete, so nothing of the outgoing scene is copied.
    if (fan.size() < 3) return;
    // The fan is already in render coordinates, so dividing by the window size gives the texture
    // position: (320, 240) in a 640x480 window samples (0.5, 0.5).
    auto& vertices = scratch_->vertices;
    auto& indices = scratch_->indices;
    vertices.clear();
    indices.clear();
    for (Vec2 p : fan)
        vertices.push_back({{p.x, p.y},
                            {255, 255, 255, 255},
                            {p.x / frame_.windowSize.width, p.y / frame_.windowSize.height}});
    // Each triangle joins the centre to two neighbouring boundary points; six points give (0,1,2),
    // (0,2,3), (0,3,4) and (0,4,5).
    for (int i = 1; i + 1 < int(fan.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, wipe_, vertices.data(), int(vertices.size()), indices.data(),
                       int(indices.size()));
    scene_ = {};
}

// Maps the four corners one by one, because SDL's rotated copy cannot show a sheared rectangle.
// The caller sets the blend mode.
void SdlRenderer::drawSkewed(const Part& part) {
    int tw = 0, th = 0;
    if (SDL_QueryTexture(part.texture, nullptr, nullptr, &tw, &th) != 0 || tw == 0 || th == 0)
        return;
    SDL_Rect src = part.source.w > 0 ? part.source : SDL_Rect{0, 0, tw, th};
    // Texture coordinates are fractions of the whole texture: pixels 32 to 96 of 128 become 0.25
    // to 0.75.
    float u0 = float(src.x) / float(tw), u1 = float(src.x + src.w) / float(tw);
    float v0 = float(src.y) / float(th), v1 = float(src.y + src.h) / float(th);
    if (part.flipX) std::swap(u0, u1);
    if (part.flipY) std::swap(v0, v1);
    const Rect& r = part.local;
    // Texture rows run from the top, node y runs up: the top edge takes v0.
    const Vec2 corners[4] = {
        {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}, {r.maxX(), r.minY()}, {r.minX(), r.minY()}};
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    // Tint and opacity travel in the vertex colours here, so the texture's own modulation is set
    // to neutral below.
    SDL_Color colour{part.color.r, part.color.g, part.color.b, part.alpha};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {renderPoint(part.transform.apply(corners[i]), frame_.windowSize.height), colour,
                uv[i]};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(part.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(part.texture, 255);
    SDL_RenderGeometry(renderer_, part.texture, v, 4, indices, 6);
}

// Common end of the textured draws. Blend, tint and alpha are set anew for each part, because
// parts can share a texture whose settings persist between calls.
void SdlRenderer::drawPart(const Part& part) {
    if (!part.texture || part.alpha == 0) return;
    if (isSkewed(part.transform)) {
        SDL_SetTextureBlendMode(part.texture, sdlBlend(part.blend));
        drawSkewed(part);
        return;
    }
    ScreenQuad q = mapRect(part.transform, part.local, frame_.windowSize.height);
    if (q.empty) return;
    SDL_SetTextureBlendMode(part.texture, sdlBlend(part.blend));
    SDL_SetTextureColorMod(part.texture, part.color.r, part.color.g, part.color.b);
    SDL_SetTextureAlphaMod(part.texture, part.alpha);
    const SDL_Rect* source = part.source.w > 0 ? &part.source : nullptr;
    SDL_FRect dst{q.x, q.y, q.w, q.h};
    // Two flips on the same axis cancel out, so a flipped sprite under a mirroring transform is
    // drawn upright.
    bool flipH = part.flipX != q.flipH;
    bool flipV = part.flipY != q.flipV;
    if (q.angle == 0 && !flipH && !flipV) {
        SDL_RenderCopyF(renderer_, part.texture, source, &dst);
        return;
    }
    int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    // The null centre turns the box about its middle, the point around which mapRect() placed it.
    SDL_RenderCopyExF(renderer_, part.texture, source, &dst, q.angle, nullptr,
                      SDL_RendererFlip(flip));
}

void SdlRenderer::drawSprite(const SpriteCommand& c) {
    if (!c.texture) return;
    Part part;
    part.texture = textures_->get(*c.texture);
    // A source of zero width means the whole texture to drawPart().
    part.source = {int(c.source.origin.x), int(c.source.origin.y), int(c.source.size.width),
                   int(c.source.size.height)};
    part.transform = c.state.transform;
    part.local = {0, 0, c.size.width, c.size.height};
    part.flipX = c.flipX;
    part.flipY = c.flipY;
    part.color = c.state.color;
    part.alpha = c.state.opacity;
    part.blend = c.blend;
    drawPart(part);
}

// Draws a rasterised line with its top left corner at `topLeft` in node space, y up. A `maxWidth`
// of 0 means no limit.
void SdlRenderer::drawText(const TextImage& image, const DrawState& state, Color3 color,
                           Vec2 topLeft, float maxWidth) {
    if (!image.texture) return;
    Part part;
    part.texture = image.texture;
    part.transform = state.transform;
    float w = float(image.width);
    // An image 300 wide in a box of 200 is cut to source x = 100, width 200, leaving its last 200
    // pixels.
    if (maxWidth > 0 && w > maxWidth) {
        // Too long for its box: show the end, where the player is typing.
        part.source = {image.width - int(maxWidth), 0, int(maxWidth), image.height};
        w = maxWidth;
    }
    // A Rect starts at its lower edge, so the height is taken off the top: top 22 and height 18
    // give y = 4.
    part.local = {topLeft.x, topLeft.y - float(image.height), w, float(image.height)};
    part.color = color;
    part.alpha = state.opacity;
    drawPart(part);
}

void SdlRenderer::drawLabel(const LabelCommand& c) {
    if (!c.fontFile) return;
    for (const TextLine& line : c.lines) {
        const TextImage& image = text_->get(line.text, *c.fontFile, c.fontSize, frame_.frame);
        // drawText() wants the top edge, which lies one ascent above the baseline: baseline 10 and
        // ascent 15 give 25.
        drawText(image, c.state, c.state.color, {line.x, line.baseline + float(image.ascent)}, 0);
    }
}

// Draws the background as a three by three grid whose corners keep their size, then the text, then
// the caret, each over the one before.
void SdlRenderer::drawEditBox(const EditBoxCommand& c) {
    DrawState state = c.state;
    if (c.background) {
        SDL_Texture* bg = textures_->get(*c.background);
        int tw = c.background->width(), th = c.background->height();
        int cw = tw / 3, ch = th / 3;
        // Halving stops opposite corners from overlapping in a small box. With 10-pixel corners, a
        // width of 100 gives columns at 0, 10, 90, 100; a width of 12 gives 0, 6, 6, 12 and an
        // empty middle.
        float dcw = std::min(float(cw), c.size.width / 2),
              dch = std::min(float(ch), c.size.height / 2);
        const int sx[4] = {0, cw, tw - cw, tw};
        const int sy[4] = {0, ch, th - ch, th};  // rows from the top
        const float dx[4] = {0, dcw, c.size.width - dcw, c.size.width};
        const float dy[4] = {c.size.height, c.size.height - dch, dch, 0};  // y up, top first
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                Part part;
                part.texture = bg;
                part.source = {sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
                // Needed for textures under three pixels across, whose outer cells are empty:
                // drawPart() would read a zero width as the whole texture.
                if (part.source.w <= 0 || part.source.h <= 0) continue;
                part.transform = state.transform;
                part.local = {dx[col], dy[row + 1], dx[col + 1] - dx[col], dy[row] - dy[row + 1]};
                part.color = state.color;
                part.alpha = state.opacity;
                // An opaque picture at full opacity covers what lies beneath, so blending can be
                // left out.
                part.blend = c.background->isOpaque() && state.opacity == 255 ? BlendMode::None
                                                                              : BlendMode::Alpha;
                drawPart(part);
            }
        }
    }
    if (!c.fontFile || c.fontFile->empty()) return;
    // While editing, the placeholder gives way to what is being typed or composed.
    static const std::string kNothing;
    const std::string& typed = c.placeholder && c.editing ? kNothing : c.text;
    // The joined string lives in a member so that the reference `shown` remains valid below.
    if (c.editing && !composition_.empty()) composed_ = typed + composition_;
    const std::string& shown = c.editing && !composition_.empty() ? composed_ : typed;
    // Side margin grows with the font but not below 4: size 20 gives 8, size 8 gives 4.
    float pad = std::max(4.0f, c.fontSize * 0.4f);
    float room = std::max(0.0f, c.size.width - 2 * pad);
    const TextImage& image = text_->get(shown, *c.fontFile, c.fontSize, frame_.frame);
    TTF_Font* f = text_->font(*c.fontFile, pixelSize(c.fontSize));
    // Without a usable font the nominal size stands in for the line height, so the caret still
    // gets a place.
    float lineH = f ? float(TTF_FontHeight(f)) : c.fontSize;
    float top = c.size.height / 2 + lineH / 2;
    if (!shown.empty()) drawText(image, state, c.textColor, {pad, top}, room);
    // The caret blinks at 1 Hz after the text.
    if (c.editing && std::fmod(frame_.time, 1.0) < 0.5) {
        Part caret;
        caret.texture = textures_->white();
        caret.transform = state.transform;
        // Follows the end of the text but stops at the edge of the room, where drawText() cuts
        // long text. Empty text has width 0, leaving the caret at the margin.
        float x = pad + std::min(float(image.width), room) + 1;
        // Spans the line from 10% to 90% of its height.
        caret.local = {x, top - lineH * 0.9f, std::max(1.0f, c.fontSize / 12), lineH * 0.8f};
        caret.color = c.textColor;
        caret.alpha = state.opacity;
        drawPart(caret);
    }
}

void SdlRenderer::drawParticles(const ParticlesCommand& c) {
    // Particles without a picture become plain squares, coloured by the tint on the white texture.
    SDL_Texture* texture = c.texture ? textures_->get(*c.texture) : textures_->white();
    BlendMode blend = c.blend;
    if (c.texture) {
        // Star and fire pictures are glows: they add light whatever the emitter says.
        const std::string& name = c.texture->name();
        for (const char* glow : {"star", "fire"})
            if (name.find(glow) != std::string::npos) blend = BlendMode::Additive;
    }
    for (const Particle& p : c.particles) {
        if (p.size <= 0) continue;
        Part part;
        part.texture = texture;
        // `local` is centred on the origin, so the spin turns a particle about its own middle.
        part.transform = c.state.transform * Affine::translation(p.position.x, p.position.y) *
                         Affine::rotationClockwise(p.spin);
        part.local = {-p.size / 2, -p.size / 2, p.size, p.size};
        // The particle's colour is scaled by the emitter's, channel by channel, and the opacity
        // likewise.
        part.color = {multiply(unitToByte(p.color.r), c.state.color.r),
                      multiply(unitToByte(p.color.g), c.state.color.g),
                      multiply(unitToByte(p.color.b), c.state.color.b)};
        part.alpha = multiply(unitToByte(p.color.a), c.state.opacity);
        part.blend = blend;
        drawPart(part);
    }
}

// Takes points in window coordinates, with no node transform. Polygons and circles gather an
// outline for the shared code at the end; segments and points draw themselves and return.
void SdlRenderer::drawPrimitive(const PrimitiveCommand& c) {
    if (c.points.empty()) return;
    float h = frame_.windowSize.height;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_Color col{unitToByte(c.color.r), unitToByte(c.color.g), unitToByte(c.color.b),
                  unitToByte(c.color.a)};
    auto& outline = scratch_->points;
    outline.clear();
    using Kind = PrimitiveCommand::Kind;
    switch (c.kind) {
        case Kind::Polygon:
        case Kind::SolidPolygon:
            for (Vec2 p : c.points) outline.push_back(renderPoint(p, h));
            break;
        case Kind::Circle:
        case Kind::SolidCircle: {
            constexpr int kSegments = 24;
            for (int i = 0; i < kSegments; ++i) {
                // 24 steps of 15 degrees; the closing edge comes from the code after the switch.
                float a = float(i) * 2 * float(M_PI) / kSegments;
                outline.push_back(renderPoint(
                    c.points[0] + Vec2{std::cos(a) * c.radius, std::sin(a) * c.radius}, h));
            }
            break;
        }
        case Kind::Segment:
            // Returns early because the shared ending would join the last point back to the first.
            for (Vec2 p : c.points) outline.push_back(renderPoint(p, h));
            SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
            SDL_RenderDrawLinesF(renderer_, outline.data(), int(outline.size()));
            return;
        case Kind::Point: {
            // The radius serves as the side of a square, at least one unit so that the point stays
            // visible.
            float s = std::max(1.0f, c.radius);
            SDL_FPoint p = renderPoint(c.points[0], h);
            SDL_FRect r{p.x - s / 2, p.y - s / 2, s, s};
            SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
            SDL_RenderFillRectF(renderer_, &r);
            return;
        }
    }
    if (outline.size() < 2) return;
    if ((c.kind == Kind::SolidPolygon || c.kind == Kind::SolidCircle) && outline.size() >= 3) {
        // Fills at half strength so the bodies under them stay visible.
        SDL_Color fill{col.r, col.g, col.b, std::uint8_t(col.a / 2)};
        auto& v = scratch_->vertices;
        auto& idx = scratch_->indices;
        v.clear();
        idx.clear();
        for (SDL_FPoint p : outline) v.push_back({p, fill, {0, 0}});
        // A fan from the first point fills convex outlines correctly; a concave one would be
        // filled outside its edges.
        for (int i = 1; i + 1 < int(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
        SDL_RenderGeometry(renderer_, nullptr, v.data(), int(v.size()), idx.data(),
                           int(idx.size()));
    }
    // Repeats the first point so that the line strip closes. This comes after the fill, which
    // works from the unclosed outline.
    outline.push_back(outline.front());
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
    SDL_RenderDrawLinesF(renderer_, outline.data(), int(outline.size()));
}

void SdlRenderer::drawStats() {
    // Refreshed four times a second: a number re-rasterised every frame is unreadable anyway.
    if (statsUpdated_ < 0 || frame_.time - statsUpdated_ >= 0.25 || frame_.time < statsUpdated_) {
        char buffer[64];
        double ms = double(frame_.lastDt) * 1000.0;
        // 16.7 ms reads as 60 fps; a zero frame time shows 0 fps instead of dividing by zero.
        std::snprintf(buffer, sizeof buffer, "%.1f ms  %.0f fps", ms, ms > 0 ? 1000.0 / ms : 0.0);
        statsText_ = buffer;
        statsUpdated_ = frame_.time;
    }
    DrawState state;
    drawText(text_->get(statsText_, statsFont(), 16, frame_.frame), state, {255, 255, 0}, {4, 22},
             0);
}

void SdlRenderer::drawBanner() {
    const TextImage& image = text_->get(banner_, statsFont(), 18, frame_.frame);
    // A dark strip under the line keeps it readable over any scene.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 160);
    // The strip is in render coordinates, y down, so it lies along the top. The text below uses y
    // up and starts 6 units under the same edge.
    const SDL_FRect strip{0, 0, frame_.windowSize.width, 30};
    SDL_RenderFillRectF(renderer_, &strip);
    DrawState state;
    drawText(image, state, {255, 255, 255}, {8, frame_.windowSize.height - 6}, 0);
}

// Overlay, statistics and banner go over the finished scenes, in that order.
void SdlRenderer::endFrame() {
    if (overlayShown_ && overlay_) overlay_(*this);
    if (frame_.displayStats) drawStats();
    if (!banner_.empty()) drawBanner();
    if (capture_) {
        // Runs once, after everything is drawn and before presenting, when the frame's pixels can
        // still be read. Clearing the member first lets the callback request another capture
        // without losing it.
        auto capture = std::move(capture_);
        capture_ = nullptr;
        capture();
    }
    if (presents_)
        SDL_RenderPresent(renderer_);
    else
        SDL_RenderFlush(renderer_);
}

}  // namespace eng::sdl
