#pragma once
// The can knock-down (event 2): a cat at the right edge throws baseballs at cans standing on
// racks, boxes and towers on the left; a can counts once it falls below the top of its rack, a
// box must never fall.

#include <memory>
#include <vector>

#include "GameBaseballRules.h"
#include "framework/EventLayer.h"

/// One target of the layout. The bodies stay when the can is scored: the record keeps watching
/// the boxes.
struct targetbody {
    b2Body* pCan = nullptr;     ///< none for a box-only target
    b2Body* pRack = nullptr;    ///< the static rack; always present
    b2Body* pBox = nullptr;     ///< under the can, or (round 14) on top of it
    b2Body* pTopBox = nullptr;  ///< the top of a tower
    int iState = TARGET_CAN;
};

class GameBaseball : public EventLayer {
  public:
    /// The scene built and ready; null when a required picture is missing.
    [[nodiscard]] static std::shared_ptr<GameBaseball> create();

    GameBaseball();
    ~GameBaseball() override;

    void CreateGround() override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    // ---- targets (GameBaseballTargets.cpp) ----
    /// Builds the layout of `round` (1..15, or 100 for a random ranking layout) into m_Targets.
    void CreateTarget(int round);
    /// Removes every target's bodies and empties the list.
    void DestroyTarget();

    std::vector<targetbody> m_Targets;
    b2Body* m_pLastCan = nullptr;
    b2Body* m_pLastRack = nullptr;
    b2Body* m_pLastBox = nullptr;
    b2Body* m_pLastTopBox = nullptr;

  protected:
    // ---- the throw (GameBaseballThrow.cpp); the base grabs the ball and checks the swipe ----
    void ThrowBall(const Swipe& swipe) override;

    void AddEventState(std::vector<EventStateEntry>& state) const override;
    bool CreateScenery() override;
    [[nodiscard]] std::span<const BodyKind> BodyKinds() const override;
    [[nodiscard]] bool IsPlayReady() const override;
    void PrepareGoalForGame() override;
    void CreateDefender(int round) override;
    void ClearPitch() override;
    bool ApplyItem(int kind) override;

    void gameballCreatetick(float dt) override;
    void gametimetick(float dt) override;
    void EventPlayStep(float dt) override;

  private:
    // GameBaseballThrow.cpp
    void SweepBalls();
    // GameBaseballTargets.cpp
    b2Body* MakeTargetBody(int kind, const char* picture, eng::Vec2 at);
    void WatchTargets();
    void ScoreCan(targetbody& target, int points);
    void HopTargets();
    void FailTarget();
    // GameBaseballRound.cpp
    [[nodiscard]] bool TargetsCleared() const;
    [[nodiscard]] bool TargetsSettling() const;
    void ClearStageRound();
    bool PauseTargets();
    void ResumeTargets();

    /// Bodies the pause item stopped float without gravity until its time runs out.
    bool m_bTargetsFloating = false;
};
