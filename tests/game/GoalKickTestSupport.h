#pragma once
// A running goal kick for the round-flow and play tests: the scene in a 1280 x 720 window with
// every picture its play loads, the game-over and lobby hand-overs recorded instead of run, and
// the timers reachable so a test can step them one call at a time.

#include <functional>
#include <memory>
#include <vector>

#include "EventTestSupport.h"
#include "GameScene.h"
#include "eng/testing/Harness.h"

namespace eventtest {

/// The goal kick with its timers public and the hooks of later flows recorded.
class RecordingGoalKick : public GameScene {
  public:
    using GameScene::EndStageRound;
    using GameScene::EventPlayStep;
    using GameScene::gameballCreatetick;
    using GameScene::gameMsgtick;
    using GameScene::gameplaytick;
    using GameScene::gametimetick;
    using GameScene::RemoveHazard;
    using GameScene::StopMovingGoal;
    using GameScene::ThrowHazardWhenDue;

    void GameOver(int result) override {
        gameOvers.push_back(result);
        GameScene::GameOver(result);
    }
    void menuBackCallback(eng::MenuItem* /*sender*/) override { ++lobbyReturns; }

    std::vector<int> gameOvers;
    int lobbyReturns = 0;
};

/// Pictures of play beyond the build: kicker and player frames, item box frames, every figure,
/// can and hazard picture.
std::vector<std::pair<std::string, eng::Size>> GoalKickPlayPictures();

/// A seed whose first draws satisfy `wanted` (searched from 1 up; the test fails loudly when
/// none of the first 100000 does).
long SeedWhere(const std::function<bool(const std::vector<float>& draws)>& wanted, int draws);

class GoalKickFixture {
  public:
    GoalKickFixture();
    ~GoalKickFixture();
    GoalKickFixture(const GoalKickFixture&) = delete;
    GoalKickFixture& operator=(const GoalKickFixture&) = delete;

    /// Builds and runs the scene; null when the build failed.
    RecordingGoalKick* Build();
    /// A stage game as the start button begins it, the round box closed and the round picture
    /// run, so the round is being played.
    void PlayStage();
    /// A ranking game as its start button begins it.
    void PlayRanking();
    /// Closes the round box the announcement opened.
    void CloseRoundBox();
    /// A ball of `kind` at `at` moving at `velocity` (m/s), counted in play like a supplied one.
    b2Body* AddBall(eng::Vec2 at, b2Vec2 velocity = {0, 0}, int kind = KIND_BALL);
    /// The ball waiting at the kicker, as the supply leaves it (shot state 1).
    b2Body* BallAtKicker();
    static eng::Sprite* SpriteOf(b2Body* body);
    /// Recorded audio calls equal to `call` since the last ClearAudio().
    [[nodiscard]] int Audio(const std::string& call) const { return env.AudioCalls(call); }
    void ClearAudio();

    EventEnvironment env;
    eng::testing::Harness harness{{1280, 720}};
    RecordingGoalKick* scene = nullptr;

  private:
    std::shared_ptr<RecordingGoalKick> owned_;
};

}  // namespace eventtest
