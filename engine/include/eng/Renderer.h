#pragma once
// What a backend implements to show a frame. The director walks the visible tree in drawing order
// and issues one command per node that has something to draw, each with the node's full world
// transform (anchor, scale, rotation and turn included: it maps the node's content rectangle
// (0,0)-(w,h) to window points, y up), its effective opacity (its own times its ancestors'), its
// tint and blend mode. Commands borrow their data for the duration of the call only.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "eng/Geometry.h"
#include "eng/Label.h"
#include "eng/Particles.h"
#include "eng/Texture.h"

namespace eng {

class Node;

enum class BlendMode {
    None,      ///< copy (opaque picture at full opacity)
    Alpha,     ///< normal blending with straight alpha
    Additive,  ///< source colour added (glows, most particles)
};

/// The state a node is drawn with.
struct DrawState {
    Affine transform;            ///< node space -> window points
    std::uint8_t opacity = 255;  ///< effective: own x ancestors' / 255
    Color3 color;                ///< the node's own tint
    const Node* node = nullptr;
};

struct SpriteCommand {
    DrawState state;
    const Texture* texture = nullptr;
    Rect source;  ///< pixels of the texture, rows from the top
    Size size;    ///< the content rectangle the source maps to, node points
    bool flipX = false;
    bool flipY = false;
    BlendMode blend = BlendMode::Alpha;
};

/// The text colour is state.color (the label's tint).
struct LabelCommand {
    DrawState state;
    const std::string* text = nullptr;      ///< the whole text, UTF-8
    const std::string* fontFile = nullptr;  ///< full path of the font to rasterise with
    float fontSize = 0;                     ///< pixel size (FreeType char size)
    Size size;                              ///< content size, node points
    std::span<const TextLine> lines;        ///< laid out in node points
};

struct EditBoxCommand {
    DrawState state;
    Size size;
    const Texture* background = nullptr;  ///< nine-slice: corners keep size, centre third stretches
    std::string text;                     ///< displayText(): dots in password mode
    bool placeholder = false;             ///< text is the placeholder
    const std::string* fontFile = nullptr;
    float fontSize = 0;
    Color3 textColor;
    bool editing = false;  ///< show a caret
};

struct ParticlesCommand {
    DrawState state;
    const Texture* texture = nullptr;  ///< null: draw plain squares
    /// Positions in node space; size = side of the square in node points (the transform scales it);
    /// colour multiplies the texture.
    std::span<const Particle> particles;
    BlendMode blend = BlendMode::Additive;
};

/// Outlines and fills in window points (the physics debug layer and friends).
struct PrimitiveCommand {
    enum class Kind { Polygon, SolidPolygon, Circle, SolidCircle, Segment, Point };
    Kind kind = Kind::Polygon;
    std::span<const Vec2> points;  ///< polygon corners; circle centre; segment ends; the point
    float radius = 0;              ///< circles; point size
    Color4 color;
};

/// How a scene is being shown while the director switches scenes.
struct SceneView {
    enum class Role { Only, Incoming, Outgoing };
    Role role = Role::Only;
    /// For a radial wipe, 0..1: the outgoing scene is hidden clockwise from 12 o'clock over
    /// `progress` x 360 degrees around the window centre, showing the incoming scene beneath.
    float progress = 0;
};

/// What the director knows about the frame it is about to draw.
struct FrameInfo {
    Size windowSize;            ///< points
    std::uint64_t frame = 0;    ///< the main loop's frame number, from 1
    double time = 0;            ///< game time, seconds
    bool displayStats = false;  ///< draw a frame-time counter
    float lastDt = 0;           ///< seconds this frame advanced the game time
};

/// A frame is beginFrame, up to two scenes each between beginScene and endScene, then endFrame.
class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual void beginFrame(const FrameInfo& frame) = 0;
    /// Scenes are drawn one after another: during a transition the incoming scene first, then the
    /// outgoing one masked by the wipe.
    virtual void beginScene(const SceneView& view) = 0;
    virtual void endScene() = 0;
    virtual void drawSprite(const SpriteCommand& command) = 0;
    virtual void drawLabel(const LabelCommand& command) = 0;
    virtual void drawEditBox(const EditBoxCommand& command) = 0;
    virtual void drawParticles(const ParticlesCommand& command) = 0;
    virtual void drawPrimitive(const PrimitiveCommand& command) = 0;
    virtual void endFrame() = 0;

    /// Whether physics outlines are wanted (the desktop's F3). Worlds collect and draw them only
    /// then: collecting walks every fixture each frame.
    [[nodiscard]] bool debugOutlinesShown() const { return debugOutlinesShown_; }
    void setDebugOutlinesShown(bool shown) { debugOutlinesShown_ = shown; }

  private:
    bool debugOutlinesShown_ = false;
};

}  // namespace eng
