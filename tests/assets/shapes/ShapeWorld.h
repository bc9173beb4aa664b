#pragma once
// A Box2D world holding one shape-list body as the game makes it, with helpers to probe it.

#include <box2d/box2d.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace testassets {

inline constexpr float kPtm = 32.0f;

/// A window: its size in points and the scale s = min(w / 1280, h / 720) the game derives.
struct Screen {
    float w, h, s;
    static Screen of(float w, float h) { return {w, h, std::min(w / 1280.0f, h / 720.0f)}; }
    /// The folder and shape suffix the game picks for this screen height.
    [[nodiscard]] int resolution() const { return h < 600 ? 480 : h < 900 ? 720 : 1080; }
    [[nodiscard]] std::string label() const {
        return std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h));
    }
};

/// 16:9 at the three picture classes, a 4:3 tablet (720 pictures at scale 0.8) and a tall phone.
inline const Screen kScreens[] = {Screen::of(1280.0f * 480 / 720, 480), Screen::of(1280, 720),
                                  Screen::of(1920, 1080), Screen::of(1024, 768),
                                  Screen::of(1560, 720)};

/// Loads `plist` (an asset name) into the shape cache; fails the test when it does not load.
bool loadShapes(const std::string& plist);

/// Makes a body of `type` at `pos` (points) with the cached shape `name`.
b2Body* addShapeBody(b2World& world, const std::string& name, b2Vec2 pos, b2BodyType type);
/// Makes a dynamic ball of radius `r` points at `pos` points.
b2Body* addBall(b2World& world, b2Vec2 pos, float r, float density, float friction,
                float restitution);
/// Whether a circle of radius `r` at `pos` (points) overlaps any fixture of `body`.
bool overlaps(const b2Body* body, b2Vec2 pos, float r);
/// The first point (in points) where the segment from `a` to `b` (points) meets `body`.
std::optional<b2Vec2> firstHit(const b2Body* body, b2Vec2 a, b2Vec2 b);

}  // namespace testassets
