#pragma once
// Basketball (event 3): a shooter at the bottom right lobs balls at a hoop with a net on the
// left; the hoop slides from round 3, defenders slide in front of it from round 10, and things
// thrown from the stands fly across the court.

#include <memory>
#include <string>

#include "GameBasketballRules.h"
#include "GameBasketballValues.h"
#include "framework/EventLayer.h"

class GameBasketball : public EventLayer {
  public:
    /// Body kinds of the basketball's factory (and the thrown hazards' KIND_WATER_BOTTLE and
    /// KIND_CAN_OR_CHICKEN).
    enum Kind {
        KIND_BALL = 1,
        KIND_BONUS_BALL = 2,
        KIND_HOOP = 8,
        KIND_DEFENDER = 13,
    };

    /// The shape list of the three hoops.
    static constexpr const char* kShapeList = "Image/Basketball/basket.plist";

    /// The scene built and ready; null when a required picture is missing.
    [[nodiscard]] static std::shared_ptr<GameBasketball> create();

    GameBasketball();

    /// The right half's floor and the right wall; the left half is open.
    void CreateGround() override;

    // ---- hoop and defenders (GameBasketballHoop.cpp) ----
    /// Drives the hoop (stage mode from round 3, ranking mode always) and the defenders from
    /// round 10, and keeps the net hanging from the hoop; frozen while the pause item runs.
    void MoveGoalpost();
    void CreateDefender(int round) override;
    /// Whether the hoop slides in this game and round (the pause item has a target).
    [[nodiscard]] bool HoopMoves() const;

    /// The net hanging from the hoop, drawn over the balls.
    eng::Sprite* m_NetSprite = nullptr;

  protected:
    bool CreateScenery() override;
    bool CreatePermanentBodies() override;
    [[nodiscard]] std::span<const BodyKind> BodyKinds() const override;
    [[nodiscard]] std::string ShapeName(int kind) const override;
    void PrepareGoalForGame() override;
    void ClearPitch() override;
    bool ApplyItem(int kind) override;

    void gameballCreatetick(float dt) override;
    void EventPlayStep(float dt) override;
    /// The lob: the swipe's run over its time gives the speed; the ball falls from now on.
    void ThrowBall(const Swipe& swipe) override;

  private:
    void HangNet();
    void MoveDefenders();
    void CleanUpHazard();
    void RemoveSpentBalls(float dt);
    void ScoreBasket(int kind);
};
