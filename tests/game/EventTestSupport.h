#pragma once
// Test doubles for the event scenes: pictures registered in memory (so a test decides which ones
// exist) and engine services with named test shapes and a notification board.

#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "eng/Geometry.h"
#include "eng/Scene.h"
#include "framework/EventServices.h"

namespace eventtest {

/// Every picture the goal kick's build loads, with the sizes the tests compute from.
std::vector<std::pair<std::string, eng::Size>> GoalKickPictures();

/// Registers pictures in the texture cache, except `skip`, with the asset root pointed at a
/// folder that does not exist so nothing comes from disk.
void RegisterPictures(const std::vector<std::pair<std::string, eng::Size>>& pictures,
                      const std::string& skip = {});
/// Empties the texture cache.
void ClearPictures();

/// Services with shapes "goalpost200/300/450" (a box of 20 x 60 points at anchor (0.25, 0.5)),
/// observers by name and a count of music pauses.
class FakeServices : public EventServices {
  public:
    bool LoadShapes(const std::string& plist) override;
    bool AddShapeFixtures(b2Body& body, const std::string& shape) override;
    eng::Vec2 ShapeAnchor(const std::string& shape) override;
    void Observe(const std::string& name, const void* owner, Observer observer) override;
    void StopObserving(const std::string& name, const void* owner) override;
    void PauseBackgroundMusic() override { ++musicPauses; }
    std::unique_ptr<b2Draw> CreateDebugDraw(float) override { return nullptr; }

    /// Calls every observer of `name`; returns how many there were.
    int Post(const std::string& name, const std::string& text);
    [[nodiscard]] std::size_t ObserverCount() const;

    std::vector<std::string> loadedLists;
    std::set<std::string> shapesUsed;
    int musicPauses = 0;

  private:
    std::map<std::pair<std::string, const void*>, Observer> observers_;
};

/// Installs FakeServices and the pictures for one test; undoes both at the end.
class EventEnvironment {
  public:
    explicit EventEnvironment(const std::string& skipPicture = {});
    ~EventEnvironment();
    FakeServices services;
};

/// The layer put into a fresh scene, so timers and input reach it once run.
std::shared_ptr<eng::Scene> SceneWith(std::shared_ptr<eng::Node> layer);

}  // namespace eventtest
