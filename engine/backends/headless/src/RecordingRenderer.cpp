/*
 * Stores each draw call as a DrawRecord in records_, in call order, instead of painting anything.
 * Names and texts behind the commands' pointers are copied into the record, so a record can be
 * read after its command is gone. beginFrame() empties the list and endFrame() leaves it alone, so
 * the queries see the latest frame until the next one begins. Scene boundaries are records too,
 * which lets a dump show which scene a draw belonged to.
 */
#include "eng/headless/RecordingRenderer.h"

#include <cstdio>

namespace eng::headless {
namespace {

const char* kindName(DrawRecord::Kind kind) {
    // Indexed by the enumerator's value, so the names must stay in the enum's order, and a new
    // kind needs its name at the same position.
    static constexpr const char* kNames[] = {"sprite",    "label",       "editbox",  "particles",
                                             "primitive", "scene-begin", "scene-end"};
    return kNames[static_cast<int>(kind)];
}

const char* blendName(BlendMode mode) {
    static constexpr const char* kNames[] = {"none", "alpha", "additive"};
    return kNames[static_cast<int>(mode)];
}

const char* roleName(SceneView::Role role) {
    static constexpr const char* kNames[] = {"only", "incoming", "outgoing"};
    return kNames[static_cast<int>(role)];
}

}  // namespace

// The order runs around the box: local origin, along the width, the opposite corner, along the
// height. Each corner goes through the transform by itself, so rotation and skew show. A 10 by 4
// box under an identity transform gives (0,0), (10,0), (10,4), (0,4).
std::vector<Vec2> DrawRecord::corners() const {
    return {transform.apply({0, 0}), transform.apply({size.width, 0}),
            transform.apply({size.width, size.height}), transform.apply({0, size.height})};
}

Vec2 DrawRecord::centre() const {
    return transform.apply({size.width / 2, size.height / 2});
}

std::string DrawRecord::describe() const {
    // Only numbers and fixed names pass through the buffer, and snprintf cuts what does not fit.
    // Pictures, texts and font files can have any length, so they are appended to the string
    // directly.
    char buffer[256];
    if (kind == Kind::SceneBegin) {
        std::snprintf(buffer, sizeof buffer, "scene-begin %s %.3f", roleName(scene.role),
                      double(scene.progress));
        return buffer;
    }
    if (kind == Kind::SceneEnd) return "scene-end";
    Vec2 c = centre();
    std::snprintf(buffer, sizeof buffer,
                  "%s centre=(%.1f,%.1f) size=(%.1f,%.1f) m=[%.3f %.3f %.3f %.3f] opacity=%d "
                  "color=(%d,%d,%d) blend=%s",
                  kindName(kind), double(c.x), double(c.y), double(size.width), double(size.height),
                  double(transform.a), double(transform.b), double(transform.c),
                  double(transform.d), opacity, color.r, color.g, color.b, blendName(blend));
    std::string line = buffer;
    // Empty fields are left out, so a sprite without a texture has no picture entry at all.
    if (!picture.empty()) line += " picture=" + picture;
    if (kind == Kind::Sprite) {
        std::snprintf(buffer, sizeof buffer, " rect=(%.0f,%.0f,%.0f,%.0f)", double(source.minX()),
                      double(source.minY()), double(source.size.width), double(source.size.height));
        line += buffer;
    }
    if (!text.empty()) line += " text=\"" + text + "\"";
    if (!fontFile.empty()) {
        std::snprintf(buffer, sizeof buffer, " size=%.1f", double(fontSize));
        line += " font=" + fontFile + buffer;
    }
    if (kind == Kind::Particles || kind == Kind::Primitive)
        line += " count=" + std::to_string(count);
    return line;
}

// Fills in what the node-based commands share. Blend, size, picture and the rest keep their
// defaults until the caller sets them.
DrawRecord RecordingRenderer::base(const DrawState& state, DrawRecord::Kind kind) const {
    DrawRecord r;
    r.kind = kind;
    r.node = state.node;
    r.transform = state.transform;
    r.opacity = state.opacity;
    r.color = state.color;
    return r;
}

void RecordingRenderer::beginFrame(const FrameInfo& frame) {
    frame_ = frame;
    ++framesDrawn_;
    records_.clear();
}

void RecordingRenderer::beginScene(const SceneView& view) {
    DrawRecord r;
    r.kind = DrawRecord::Kind::SceneBegin;
    r.scene = view;
    records_.push_back(r);
}

void RecordingRenderer::endScene() {
    DrawRecord r;
    r.kind = DrawRecord::Kind::SceneEnd;
    records_.push_back(r);
}

void RecordingRenderer::drawSprite(const SpriteCommand& c) {
    DrawRecord r = base(c.state, DrawRecord::Kind::Sprite);
    r.blend = c.blend;
    r.picture = c.texture ? c.texture->name() : "";
    r.source = c.source;
    r.size = c.size;
    r.flipX = c.flipX;
    records_.push_back(std::move(r));
}

void RecordingRenderer::drawLabel(const LabelCommand& c) {
    DrawRecord r = base(c.state, DrawRecord::Kind::Label);
    // A null text or font pointer is recorded as an empty string.
    r.text = c.text ? *c.text : "";
    r.fontFile = c.fontFile ? *c.fontFile : "";
    r.fontSize = c.fontSize;
    r.size = c.size;
    records_.push_back(std::move(r));
}

void RecordingRenderer::drawEditBox(const EditBoxCommand& c) {
    DrawRecord r = base(c.state, DrawRecord::Kind::EditBox);
    r.picture = c.background ? c.background->name() : "";
    r.text = c.text;
    r.fontFile = c.fontFile ? *c.fontFile : "";
    r.fontSize = c.fontSize;
    r.size = c.size;
    records_.push_back(std::move(r));
}

void RecordingRenderer::drawParticles(const ParticlesCommand& c) {
    DrawRecord r = base(c.state, DrawRecord::Kind::Particles);
    r.picture = c.texture ? c.texture->name() : "";
    r.blend = c.blend;
    // Only the number of particles is kept, not their positions.
    r.count = c.particles.size();
    records_.push_back(std::move(r));
}

void RecordingRenderer::drawPrimitive(const PrimitiveCommand& c) {
    // Does not go through base(): node, transform and opacity stay at their defaults, and the
    // shape is held in the points and radius.
    DrawRecord r;
    r.kind = DrawRecord::Kind::Primitive;
    r.count = c.points.size();
    r.points.assign(c.points.begin(), c.points.end());
    r.radius = c.radius;
    r.colour = c.color;
    records_.push_back(std::move(r));
}

void RecordingRenderer::endFrame() {}

// The pointers lead into records_, so they must not be used after the next beginFrame(), which
// clears it.
std::vector<const DrawRecord*> RecordingRenderer::ofKind(DrawRecord::Kind kind) const {
    std::vector<const DrawRecord*> out;
    for (const auto& r : records_)
        if (r.kind == kind) out.push_back(&r);
    return out;
}

// Returns the first match in draw order, so a node drawn twice in a frame yields its earlier
// record. Scene markers are skipped because they stand for no node.
const DrawRecord* RecordingRenderer::find(const Node* node) const {
    for (const auto& r : records_)
        if (r.node == node && r.kind != DrawRecord::Kind::SceneBegin &&
            r.kind != DrawRecord::Kind::SceneEnd)
            return &r;
    return nullptr;
}

std::string RecordingRenderer::dump() const {
    std::string out;
    for (const auto& r : records_) out += r.describe() + "\n";
    return out;
}

}  // namespace eng::headless
