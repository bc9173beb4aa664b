#pragma once
// The goal kick (event 1): a kicker on the right, a goal sliding along the left edge, obstacle
// figures from round 9 and objects thrown from the stands.

#include <memory>
#include <string>

#include "GameSceneValues.h"
#include "framework/EventLayer.h"

/// Body kinds of the goal kick's factory (and the thrown hazards' KIND_WATER_BOTTLE and
/// KIND_CAN_OR_CHICKEN).
enum GoalKickKind {
    KIND_BALL = 1,
    KIND_BONUS_BALL = 2,
    KIND_GOAL = 4,
    KIND_FIGURE = 13,
};

/// The goal picture and shape for a screen height.
struct GoalShape {
    const char* picture;
    const char* shape;
};
[[nodiscard]] GoalShape GoalShapeForHeight(float screenHeight);

/// The vertical speed of a body sliding between `upper` and `lower` (its sprite's top and bottom
/// against them), from its speed `vy` now: starts at `speed` from standstill, stops on reaching a
/// bound, then turns back.
[[nodiscard]] float SlideBetween(float vy, float top, float bottom, float upper, float lower,
                                 float speed);

class GameScene : public EventLayer {
  public:
    /// The scene built and ready; null when a required picture is missing.
    [[nodiscard]] static std::shared_ptr<GameScene> create();

    GameScene();

    void CreateGround() override;

    /// The shape list of the goal.
    static constexpr const char* kShapeList = "Image/goalpost/goalpost.plist";

    // ---- goal and figures (GameSceneFigures.cpp) ----
    /// Moves the goal and, from round 9 in stage mode, the obstacle figures; frozen while the
    /// pause item runs.
    void MoveGoalpost();
    void CreateDefender(int round) override;

  protected:
    bool CreateScenery() override;
    bool CreatePermanentBodies() override;
    [[nodiscard]] std::span<const BodyKind> BodyKinds() const override;
    [[nodiscard]] std::string ShapeName(int kind) const override;

    void gameballCreatetick(float dt) override;
    void EventPlayStep(float dt) override;
    /// The kick: the swipe's run over its time gives the ball's speed.
    void ThrowBall(const Swipe& swipe) override;

  private:
    void RemoveSpentBalls();
    void ScoreGoal(int kind);
    void MoveFigures();
};
