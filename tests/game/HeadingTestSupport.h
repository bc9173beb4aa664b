#pragma once
// A running heading event for the play tests: the scene built from the generated asset tree (the
// cat's real shapes and pictures decide where a ball bounces), the game-over and lobby hand-overs
// recorded, and the timers reachable so a test can step them one call at a time.

#include <memory>
#include <vector>

#include "GameSoccer.h"
#include "eng/testing/Harness.h"

namespace headingtest {

/// The heading event with its timers public and game overs recorded.
class RecordingHeading : public GameSoccer {
  public:
    using GameSoccer::ApplyItem;
    using GameSoccer::EndStageRound;
    using GameSoccer::EventPlayStep;
    using GameSoccer::gameballCreatetick;
    using GameSoccer::gameMsgtick;
    using GameSoccer::gameplaytick;
    using GameSoccer::gametimetick;

    void GameOver(int result) override {
        gameOvers.push_back(result);
        GameSoccer::GameOver(result);
    }
    void menuBackCallback(eng::MenuItem* /*sender*/) override { ++lobbyReturns; }

    std::vector<int> gameOvers;
    int lobbyReturns = 0;
};

/// Whether the generated asset tree is there (the tests skip without it).
[[nodiscard]] bool HaveAssets();

class HeadingFixture {
  public:
    explicit HeadingFixture(eng::Size window = {1280, 720});
    ~HeadingFixture();
    HeadingFixture(const HeadingFixture&) = delete;
    HeadingFixture& operator=(const HeadingFixture&) = delete;

    /// Builds and runs the scene; null when the build failed.
    RecordingHeading* Build();
    /// A stage game from the start button at `round`, its boxes closed as a player closes them
    /// and the round picture run, so the round is being played.
    void PlayStage(int round = 1);
    /// A ranking game as its button starts it.
    void PlayRanking();
    /// Closes whatever box the scene has open (the round box, "NetWork error").
    void CloseBoxes();
    /// Runs frames until a ball is in play (at most `seconds`); that ball, or null.
    b2Body* RunUntilServed(double seconds = 3);
    /// A ball as the service makes it, at `at` (points) moving at `velocity` (m/s).
    b2Body* AddBall(eng::Vec2 at, b2Vec2 velocity = {0, 0});
    /// The ball in play, or null.
    [[nodiscard]] b2Body* Ball() const;
    /// The cat's sprite centre (points).
    [[nodiscard]] eng::Vec2 Cat() const;
    /// One frame in which a finger held at the cat's level moves to put the cat at `x`, at most
    /// `step` points away from where it is (a finger's speed).
    void SlideCatTowards(float x, float step);
    /// Lifts the finger SlideCatTowards put down.
    void LiftFinger();

    eng::Size window;
    eng::testing::Harness harness;
    RecordingHeading* scene = nullptr;

  private:
    std::shared_ptr<RecordingHeading> owned_;
    bool fingerDown_ = false;
    eng::Vec2 finger_;
};

}  // namespace headingtest
