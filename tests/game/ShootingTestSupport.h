#pragma once
// A running shooting event for the play tests: the scene in a 1280 x 720 window with its
// pictures at their generated sizes, the game-over and lobby hand-overs recorded, and the timers
// reachable so a test can step them one call at a time.

#include <memory>
#include <vector>

#include "EventTestSupport.h"
#include "GameShooting.h"
#include "eng/testing/Harness.h"

namespace eventtest {

/// The shooting event with its timers public and the hooks of later flows recorded.
class RecordingShooting : public GameShooting {
  public:
    using GameShooting::EndStageRound;
    using GameShooting::EventPlayStep;
    using GameShooting::gameMsgtick;
    using GameShooting::gameplaytick;
    using GameShooting::gametimetick;
    using GameShooting::LaunchBody;

    void GameOver(int result) override {
        gameOvers.push_back(result);
        GameShooting::GameOver(result);
    }
    void menuBackCallback(eng::MenuItem* /*sender*/) override { ++lobbyReturns; }

    std::vector<int> gameOvers;
    int lobbyReturns = 0;
};

/// Every picture the shooting event loads, at the sizes the asset generator draws them.
std::vector<std::pair<std::string, eng::Size>> ShootingPictures();

class ShootingFixture {
  public:
    ShootingFixture();
    ~ShootingFixture();
    ShootingFixture(const ShootingFixture&) = delete;
    ShootingFixture& operator=(const ShootingFixture&) = delete;

    /// Builds and runs the scene; null when the build failed.
    RecordingShooting* Build();
    /// A stage game as the start button begins it, the round box closed and the round picture
    /// run, so the round is being played.
    void PlayStage();
    /// A ranking game as its start button begins it.
    void PlayRanking();
    /// Closes the round box the announcement opened.
    void CloseRoundBox();
    /// A finger lifted at `at` (window points) after touching there one frame earlier.
    void Tap(eng::Vec2 at) { harness.tap(at); }
    /// A target of `kind` made as a launch makes it, at `at` with `velocity` (m/s).
    b2Body* AddTarget(int kind, eng::Vec2 at, b2Vec2 velocity = {0, 0});
    /// The bullets in play, in the ball map's order.
    [[nodiscard]] std::vector<b2Body*> Bullets() const;
    static eng::Sprite* SpriteOf(b2Body* body);
    [[nodiscard]] int Audio(const std::string& call) const { return env.AudioCalls(call); }
    void ClearAudio();

    EventEnvironment env;
    eng::testing::Harness harness{{1280, 720}};
    RecordingShooting* scene = nullptr;

  private:
    std::shared_ptr<RecordingShooting> owned_;
};

}  // namespace eventtest
