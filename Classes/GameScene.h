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

  protected:
    bool CreateScenery() override;
    bool CreatePermanentBodies() override;
    [[nodiscard]] std::span<const BodyKind> BodyKinds() const override;
    [[nodiscard]] std::string ShapeName(int kind) const override;

  private:
    void AddSpectators();
};
