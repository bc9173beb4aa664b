#pragma once
// The shooting event (event 5): a cat with a gun at the bottom centre fires where the player
// taps; targets, planes and cans fly across the sky on arcs launched from either edge, and from
// round 4 bombs fly among them.

#include <memory>
#include <vector>

#include "GameShootingKinds.h"
#include "GameShootingLaunch.h"
#include "framework/EventLayer.h"

class GameShooting : public EventLayer {
  public:
    /// The scene built and ready; null when a required picture is missing.
    [[nodiscard]] static std::shared_ptr<GameShooting> create();

    GameShooting();
    ~GameShooting() override;

    void CreateGround() override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    // ---- the shot (GameShootingShoot.cpp) ----
    using EventLayer::gameballCreatetick;
    /// Fires a bullet towards `p` (layer points) when the shot's rules allow it.
    void gameballCreatetick(eng::Vec2 p);

    // ---- targets and bombs (GameShootingTargets.cpp) ----
    /// The launch tick, every 0.7 s (the table's targetCreateInterval): a target, or now and then
    /// a bomb.
    void gameTargetCreatetick(float dt) override;
    /// Launches at most one target of `round` (kRankingRound in ranking mode).
    void CreateTarget(int round);
    /// Launches at most one bomb of `round`.
    void CreateObstacle(int round);
    /// Marks the record of `body` hit; it goes in the next record sweep. Nothing for a body
    /// without a record.
    void DeleteTarget(b2Body* body);
    /// Removes every target and bomb with its sprite and empties the records.
    void DestroyTarget();

    [[nodiscard]] const std::vector<shooting::targetbody>& Targets() const { return m_Targets; }
    [[nodiscard]] eng::Sprite* Gun() const { return m_Gun; }

    float m_fShotTime = 0;
    bool m_bLastObstacle = false;

  protected:
    void OnTouchLifted(const Swipe& swipe) override;
    void AddEventState(std::vector<EventStateEntry>& state) const override;
    bool CreateScenery() override;
    [[nodiscard]] std::span<const BodyKind> BodyKinds() const override;

    [[nodiscard]] bool IsPlayReady() const override;
    void PrepareGoalForGame() override;
    void ClearPitch() override;
    void EventPlayStep(float dt) override;
    void gametimetick(float dt) override;
    void EndStageRound() override;
    bool ApplyItem(int kind) override;

    /// Makes the body of a planned launch and appends its record.
    void LaunchBody(const shooting::Launch& launch);

  private:
    void Shoot(eng::Vec2 p);
    /// Puts a factory body's sprite at the event's depth: under the gun, among the labels.
    void DrawAtBodyDepth(b2Body* body);
    void SweepHitTargets();
    void SweepBullets();
    void WarnTimeRunningOut();
    void ShowHitParticle(eng::Vec2 at, int kind, float scale, float seconds);

    eng::Sprite* m_Gun = nullptr;
    std::vector<shooting::targetbody> m_Targets;
    b2Body* m_pLastTarget = nullptr;
};
