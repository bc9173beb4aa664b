#pragma once
// A running basketball for the play tests: the scene built from the generated asset tree (its
// hoop shapes and picture sizes are what the shots depend on) in a window of the test's size,
// with the timers reachable and the game-over and lobby hand-overs recorded.

#include <memory>
#include <vector>

#include "GameBasketball.h"
#include "eng/testing/Harness.h"

namespace eventtest {

/// The basketball with its timers public and the hooks of later flows recorded.
class RecordingBasketball : public GameBasketball {
  public:
    using GameBasketball::EndStageRound;
    using GameBasketball::EventPlayStep;
    using GameBasketball::gameballCreatetick;
    using GameBasketball::gameMsgtick;
    using GameBasketball::gameplaytick;
    using GameBasketball::gametimetick;
    using GameBasketball::RemoveHazard;

    void GameOver(int result) override {
        gameOvers.push_back(result);
        GameBasketball::GameOver(result);
    }
    void menuBackCallback(eng::MenuItem* /*sender*/) override { ++lobbyReturns; }

    std::vector<int> gameOvers;
    int lobbyReturns = 0;
};

class BasketballFixture {
  public:
    /// Skips the test (GTEST_SKIP in the caller's SetUp) when `Ready()` is false.
    explicit BasketballFixture(eng::Size window = {1280, 720});
    ~BasketballFixture();
    BasketballFixture(const BasketballFixture&) = delete;
    BasketballFixture& operator=(const BasketballFixture&) = delete;

    /// Whether the generated asset tree exists.
    [[nodiscard]] static bool Ready();
    /// Builds and runs the scene; null when the build failed.
    RecordingBasketball* Build();
    /// A stage game as the start button begins it, the round box closed and the round picture
    /// run, so the round is being played.
    void PlayStage();
    /// A ranking game as its start button begins it.
    void PlayRanking();
    /// Closes the round box the announcement opened.
    void CloseRoundBox();
    /// The ball the supply puts into the shooter's hands (shot state 1), or null.
    b2Body* BallInHands();
    /// A ball of `kind` at `at`, falling and moving at `velocity` (m/s), counted in play like a
    /// thrown one.
    b2Body* AddBall(eng::Vec2 at, b2Vec2 velocity, int kind = GameBasketball::KIND_BALL);
    [[nodiscard]] static eng::Sprite* SpriteOf(b2Body* body);
    /// Whether the ball made with `serial` is still in play.
    [[nodiscard]] bool InPlay(int serial) const;
    /// The serial of a ball in play.
    [[nodiscard]] int SerialOf(b2Body* body) const { return scene->m_BallMap.at(body).serial; }
    /// The hoop's sprite.
    [[nodiscard]] eng::Sprite* Hoop() const { return SpriteOf(scene->m_pGoalBody); }

    eng::Size window;
    eng::testing::Harness harness;
    RecordingBasketball* scene = nullptr;

  private:
    std::shared_ptr<RecordingBasketball> owned_;
};

}  // namespace eventtest
