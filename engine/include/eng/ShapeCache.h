#pragma once
// Named physics body shapes read from shape-list plists (docs/formats.md): each name holds
// fixtures (polygons and circles with material and collision filter) and the anchor point its
// sprite must use.

#include <box2d/box2d.h>

#include <map>
#include <string>
#include <vector>

namespace eng {

class ShapeCache {
  public:
    /// The process-wide cache the game loads its shape lists into.
    static ShapeCache& shared();

    /// Reads every body of the shape-list asset `name` (resolved through eng::assets). The whole
    /// file is checked before anything is kept: on a missing file or malformed content nothing is
    /// added, false is returned and lastError() (also logged) names the file and, where it
    /// applies, the body and fixture. A body name already loaded is replaced.
    [[nodiscard]] bool addShapesWithFile(const std::string& name);
    /// Why the last addShapesWithFile failed; empty after a success.
    [[nodiscard]] const std::string& lastError() const { return error_; }

    /// Creates the fixtures of shape `name` on `body`, in metres (points / the file's ptm_ratio).
    /// Returns false (logged) and adds nothing when the name is unknown or the body is null. Not
    /// allowed while the body's world is stepping (Box2D refuses new fixtures then).
    bool addFixturesToBody(b2Body* body, const std::string& name) const;
    /// The anchor point of shape `name` as a fraction of its picture's size; (0.5, 0.5) when the
    /// name is unknown.
    [[nodiscard]] b2Vec2 anchorPoint(const std::string& name) const;
    [[nodiscard]] bool has(const std::string& name) const;
    /// Forgets every shape (tests, scene changes).
    void clear() { shapes_.clear(); }

    /// One fixture as read, in metres.
    struct Fixture {
        enum class Type { Polygon, Circle };
        Type type = Type::Polygon;
        float density = 0.0f;
        float friction = 0.2f;
        float restitution = 0.0f;
        bool isSensor = false;
        b2Filter filter;
        std::vector<std::vector<b2Vec2>> polygons;  ///< Polygon: convex, 3..8 points each
        b2Vec2 center{0.0f, 0.0f};                  ///< Circle
        float radius = 0.0f;                        ///< Circle
    };
    struct Shape {
        b2Vec2 anchor{0.5f, 0.5f};
        std::vector<Fixture> fixtures;
    };

  private:
    std::map<std::string, Shape> shapes_;
    std::string error_;
};

}  // namespace eng
