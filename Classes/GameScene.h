#pragma once
// The goal kick (event 1): a kicker on the right, a goal sliding along the left edge, obstacle
// figures from round 9 and objects thrown from the stands.

#include <memory>
#include <string>

#include "framework/EventLayer.h"

/// Body kinds of the goal kick's factory.
enum GoalKickKind {
    KIND_BALL = 1,
    KIND_BONUS_BALL = 2,
    KIND_WATER_BOTTLE = 3,
    KIND_GOAL = 4,
    KIND_FIGURE = 13,
    KIND_CAN_OR_CHICKEN = 16,
};

/// Goal-kick fixture tags.
enum GoalKickTag { TAG_BALL = 1, TAG_BOTTLE = 2, TAG_BOUNDS = 3, TAG_CAN = 4 };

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

/// The goal kick's framework values.
[[nodiscard]] const EventValues& GoalKickValues();

class GameScene : public EventLayer {
  public:
    /// The scene built and ready; null when a required picture is missing.
    [[nodiscard]] static std::shared_ptr<GameScene> create();

    GameScene();

    void CreateGround() override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    /// The shape list of the goal.
    static constexpr const char* kShapeList = "Image/goalpost/goalpost.plist";

    // ---- aiming and kicking (GameSceneKick.cpp) ----
    void onTouchesBegan(const eng::TouchSet& touches) override;
    void onTouchesMoved(const eng::TouchSet& touches) override;
    void onTouchesEnded(const eng::TouchSet& touches) override;
    void onTouchesCancelled(const eng::TouchSet& touches) override;

    // ---- goal, figures and players (GameSceneFigures.cpp) ----
    /// Moves the goal and, from round 9 in stage mode, the obstacle figures; frozen while the
    /// pause item runs.
    void MoveGoalpost();
    void MovePlayer() override;
    void CreateDefender(int round) override;

    // ---- thrown hazards (GameSceneHazard.cpp) ----
    /// End of the warning mark: throws the hazard from where the mark stood.
    void callBackwaterbottle(eng::Node* node);

  protected:
    bool CreateScenery() override;
    bool CreatePermanentBodies() override;
    [[nodiscard]] std::span<const BodyKind> BodyKinds() const override;
    [[nodiscard]] std::string ShapeName(int kind) const override;

    void gameballCreatetick(float dt) override;
    void EventPlayStep(float dt) override;
    void EventSecondStep() override;

  private:
    void AddSpectators();
    void Kick(eng::Vec2 at);
    void RemoveSpentBalls();
    void ScoreGoal(int kind);
    void MoveFigures();
};
