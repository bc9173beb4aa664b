#pragma once
// A small event of the framework's own, built from a values table alone: the goal kick's build
// pictures but no goal, no rules of its own beyond a ball it can be handed at the thrower. The
// framework tests run over it so that they prove the base rather than one event.

#include <memory>
#include <string>
#include <vector>

#include "EventTestSupport.h"
#include "eng/testing/Harness.h"
#include "framework/EventLayer.h"

namespace eventtest {

/// The probe: records what the touch hooks and the thrower part hand it, adds one member to the
/// dump, and plays without a goal body.
class ProbeEvent : public EventLayer {
  public:
    explicit ProbeEvent(const EventValues& values) : EventLayer(values) {}

    using EventLayer::EventPlayStep;
    using EventLayer::gameplaytick;
    using EventLayer::gametimetick;

    void GameOver(int result) override {
        gameOvers.push_back(result);
        EventLayer::GameOver(result);
    }
    void menuBackCallback(eng::MenuItem* /*sender*/) override {}

    std::vector<std::string> touches;  ///< "down x,y", "moved x,y", "lifted x,y"
    std::vector<Swipe> throws;
    std::vector<int> gameOvers;
    int probeCounter = 0;  ///< dumped as "m_iProbeCounter"

  protected:
    bool CreateScenery() override;
    [[nodiscard]] std::span<const BodyKind> BodyKinds() const override;
    [[nodiscard]] bool IsPlayReady() const override { return m_Shooter && m_Shooter->isVisible(); }

    void OnTouchDown(eng::Vec2 at) override;
    void OnTouchMoved(const Swipe& swipe, const eng::TouchSet& touches) override;
    void OnTouchLifted(const Swipe& swipe) override;
    void ThrowBall(const Swipe& swipe) override;
    void AddEventState(std::vector<EventStateEntry>& state) const override;
};

/// A probe in a 1280 x 720 window with the goal kick's pictures registered.
class ProbeFixture {
  public:
    ProbeFixture();
    ~ProbeFixture();
    ProbeFixture(const ProbeFixture&) = delete;
    ProbeFixture& operator=(const ProbeFixture&) = delete;

    /// Builds and runs a probe of `values`; null when the build failed.
    ProbeEvent* Build(const EventValues& values);
    /// A ball (kind 1) standing at the thrower, as a supply tick leaves it (shot state 1).
    b2Body* BallAtThrower();
    /// A stage game begun and its round box closed, the round picture run.
    void PlayStage();

    EventEnvironment env;
    eng::testing::Harness harness{{1280, 720}};
    ProbeEvent* probe = nullptr;

  private:
    std::shared_ptr<ProbeEvent> owned_;
};

/// The probe's table with the thrower swipe switched on (w/3 moving, w/25 lifted).
EventValues ThrowerProbeValues();

}  // namespace eventtest
