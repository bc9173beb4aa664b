#pragma once
// What an event scene needs from the engine services besides the scene graph: named body shapes,
// the engine-wide notification, the background music pause and the physics debug drawer. The
// events reach them through this one interface so that a test can give a scene its own shapes or
// post a notification without a running host.

#include <box2d/box2d.h>

#include <functional>
#include <memory>
#include <string>

#include "eng/Geometry.h"

class EventServices {
  public:
    using Observer = std::function<void(const std::string& text)>;

    virtual ~EventServices() = default;

    /// Loads a shape list (asset name); false when it is missing or malformed.
    virtual bool LoadShapes(const std::string& plist) = 0;
    /// Adds the fixtures of a loaded named shape to `body`; false (body unchanged) when unknown.
    virtual bool AddShapeFixtures(b2Body& body, const std::string& shape) = 0;
    /// The anchor point a sprite drawn for the shape must use; (0.5, 0.5) when unknown.
    virtual eng::Vec2 ShapeAnchor(const std::string& shape) = 0;

    /// Calls `observer` with the posted text whenever `name` is posted, until StopObserving.
    virtual void Observe(const std::string& name, const void* owner, Observer observer) = 0;
    virtual void StopObserving(const std::string& name, const void* owner) = 0;

    virtual void PauseBackgroundMusic() = 0;

    /// A debug drawer for the world at `pointsPerMetre`, or null when the host draws no physics.
    virtual std::unique_ptr<b2Draw> CreateDebugDraw(float pointsPerMetre) = 0;
};

/// The services every event scene built from now on uses. Borrowed: it must outlive those scenes.
/// Null (the start state) gives scenes no shapes, no notifications and no debug drawing.
void SetEventServices(EventServices* services);
[[nodiscard]] EventServices* GetEventServices();
