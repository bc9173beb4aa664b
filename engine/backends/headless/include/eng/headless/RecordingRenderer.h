#pragma once
// Renderers without a window: one that drops everything, and one that records every command of the
// last frame as plain values so tests can check what would be drawn and programs can dump it.

#include <cstdint>
#include <string>
#include <vector>

#include "eng/Renderer.h"

namespace eng::headless {

/// Draws nothing.
class NullRenderer : public Renderer {
  public:
    void beginFrame(const FrameInfo&) override {}
    void beginScene(const SceneView&) override {}
    void endScene() override {}
    void drawSprite(const SpriteCommand&) override {}
    void drawLabel(const LabelCommand&) override {}
    void drawEditBox(const EditBoxCommand&) override {}
    void drawParticles(const ParticlesCommand&) override {}
    void drawPrimitive(const PrimitiveCommand&) override {}
    void endFrame() override {}
};

/// One recorded command, copied out of the borrowed data.
struct DrawRecord {
    enum class Kind { Sprite, Label, EditBox, Particles, Primitive, SceneBegin, SceneEnd };
    Kind kind = Kind::Sprite;
    const Node* node = nullptr;  ///< may dangle after the frame: compare, never dereference
    Affine transform;
    std::uint8_t opacity = 255;
    Color3 color;
    BlendMode blend = BlendMode::Alpha;
    std::string picture;  ///< texture name (sprites, edit-box background, particles)
    Rect source;
    Size size;
    bool flipX = false;
    std::string text;      ///< labels and edit boxes
    std::string fontFile;  ///< labels and edit boxes
    float fontSize = 0;
    std::size_t count = 0;     ///< particles alive; primitive points
    std::vector<Vec2> points;  ///< primitives, window points
    float radius = 0;          ///< primitives
    Color4 colour;             ///< primitives
    SceneView scene;           ///< SceneBegin

    /// The four corners of the content rectangle in window points: (0,0), (w,0), (w,h), (0,h).
    [[nodiscard]] std::vector<Vec2> corners() const;
    /// Where the content rectangle's centre lands, window points.
    [[nodiscard]] Vec2 centre() const;
    /// One line of text for dumps.
    [[nodiscard]] std::string describe() const;
};

class RecordingRenderer : public Renderer {
  public:
    void beginFrame(const FrameInfo& frame) override;
    void beginScene(const SceneView& view) override;
    void endScene() override;
    void drawSprite(const SpriteCommand& command) override;
    void drawLabel(const LabelCommand& command) override;
    void drawEditBox(const EditBoxCommand& command) override;
    void drawParticles(const ParticlesCommand& command) override;
    void drawPrimitive(const PrimitiveCommand& command) override;
    void endFrame() override;

    /// The commands of the last complete (or current) frame, in drawing order.
    [[nodiscard]] const std::vector<DrawRecord>& records() const { return records_; }
    [[nodiscard]] const FrameInfo& frame() const { return frame_; }
    /// Frames begun so far.
    [[nodiscard]] std::uint64_t framesDrawn() const { return framesDrawn_; }
    /// Records of one kind, in order.
    [[nodiscard]] std::vector<const DrawRecord*> ofKind(DrawRecord::Kind kind) const;
    /// The record drawn for `node` in the last frame, or null.
    [[nodiscard]] const DrawRecord* find(const Node* node) const;
    /// The last frame as text, one record per line.
    [[nodiscard]] std::string dump() const;

  private:
    DrawRecord base(const DrawState& state, DrawRecord::Kind kind) const;

    std::vector<DrawRecord> records_;
    FrameInfo frame_;
    std::uint64_t framesDrawn_ = 0;
};

}  // namespace eng::headless
