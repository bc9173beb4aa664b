#pragma once
// Test set-up for the event scenes: pictures registered in memory (so a test decides which ones
// exist), the goal shapes from a fixture list, and clean engine services around each test.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "eng/Geometry.h"
#include "eng/Scene.h"
#include "framework/EventValues.h"

namespace eventtest {

/// Every picture the goal kick's build loads, with the sizes the tests compute from.
std::vector<std::pair<std::string, eng::Size>> GoalKickPictures();

/// Registers pictures in the texture cache, except `skip`. The asset root is the fixture folder,
/// which holds the goal's shape list ("goalpost200/300/450": boxes 20 points wide and 40, 60 and
/// 90 high, anchor (0.25, 0.5), density 5, friction 0.1, restitution 0.9) and no pictures.
void RegisterPictures(const std::vector<std::pair<std::string, eng::Size>>& pictures,
                      const std::string& skip = {});

/// Pictures, shapes, notification observers and the recorded audio, fresh for one test.
class EventEnvironment {
  public:
    explicit EventEnvironment(const std::string& skipPicture = {});
    ~EventEnvironment();
    EventEnvironment(const EventEnvironment&) = delete;
    EventEnvironment& operator=(const EventEnvironment&) = delete;

    /// Recorded audio calls equal to `call` ("music pause").
    [[nodiscard]] int AudioCalls(const std::string& call) const;
};

/// A complete values table unlike any event's (code 7, a spare record slot; short rounds of few
/// balls; items 1 and 2 only), for framework tests that must not pass by the goal kick's values.
EventValues CompleteProbeValues();

/// The layer put into a fresh scene, so timers and input reach it once run.
std::shared_ptr<eng::Scene> SceneWith(std::shared_ptr<eng::Node> layer);

}  // namespace eventtest
