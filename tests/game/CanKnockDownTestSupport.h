#pragma once
// A running can knock-down for the play tests: the scene on the generated pictures (their sizes
// decide how the stacks stand), the game-over and lobby hand-overs recorded, and the timers
// reachable so a test can step them one call at a time.

#include <memory>
#include <string>
#include <vector>

#include "GameBaseball.h"
#include "eng/testing/Harness.h"

namespace eventtest {

/// The can knock-down with its timers public and the hand-overs of later flows recorded.
class RecordingBaseball : public GameBaseball {
  public:
    using GameBaseball::EventPlayStep;
    using GameBaseball::FixtureTag;
    using GameBaseball::gameballCreatetick;
    using GameBaseball::gameMsgtick;
    using GameBaseball::gameplaytick;
    using GameBaseball::gametimetick;

    void GameOver(int result) override {
        gameOvers.push_back(result);
        GameBaseball::GameOver(result);
    }
    void menuBackCallback(eng::MenuItem* /*sender*/) override { ++lobbyReturns; }

    std::vector<int> gameOvers;
    int lobbyReturns = 0;
};

/// Whether the generated asset tree is there (the suites skip without it).
[[nodiscard]] bool HaveGeneratedAssets();

class CanKnockDownFixture {
  public:
    explicit CanKnockDownFixture(eng::Size window = {1280, 720});
    ~CanKnockDownFixture();
    CanKnockDownFixture(const CanKnockDownFixture&) = delete;
    CanKnockDownFixture& operator=(const CanKnockDownFixture&) = delete;

    /// Builds and runs the scene; null when the build failed.
    RecordingBaseball* Build();
    /// A stage game from its start button, the round box closed and the round picture run.
    void PlayStage();
    /// A ranking game from its start button.
    void PlayRanking();
    /// The ball in the cat's hand, as the supply makes it (shot state 1).
    b2Body* BallAtCat();
    /// The cat's centre, where a swipe starts.
    [[nodiscard]] eng::Vec2 Cat() const;
    /// Runs the physics until the targets rest (at most `seconds`).
    void Settle(double seconds = 3);
    static eng::Sprite* SpriteOf(b2Body* body);
    [[nodiscard]] int Audio(const std::string& call) const;
    void ClearAudio();

    eng::testing::Harness harness;
    RecordingBaseball* scene = nullptr;

  private:
    std::shared_ptr<RecordingBaseball> owned_;
};

}  // namespace eventtest
