#pragma once
// Heading (event 6): the cat stands on the ground, a ball is served from above and the player
// slides the cat with a finger so that the ball bounces off its head. Balls are lives; the round
// target is a run of points without dropping the ball. Wind from round 8, stronger gravity with
// the rounds, sloped grounds in rounds 4 to 6, posts at the screen edges and obstacles in the air.

#include <memory>
#include <string>

#include "GameSoccerValues.h"
#include "data/HeadingRounds.h"
#include "framework/EventLayer.h"

/// Body kinds of the heading event's factory.
enum HeadingKind {
    KIND_HEADING_BALL = 1,
    KIND_HEADING_OBSTACLE = 13,
    KIND_POST = 14,
    KIND_CHARACTER = 15,
};

/// Heading fixture tags: the ball, the character's first fixture and the ground edges.
enum HeadingTag { TAG_HEADING_BALL = 1, TAG_CHARACTER = 2, TAG_GROUND = 3 };

/// The character's pictures and shape for a screen height.
struct CharacterArt {
    const char* folder;  ///< "Image/Soccer/720/": motion1.png to motion5.png
    const char* shape;   ///< "kitty720"
};
[[nodiscard]] CharacterArt CharacterArtForHeight(float screenHeight);

class GameSoccer : public EventLayer {
  public:
    /// The scene built and ready; null when a required picture is missing.
    [[nodiscard]] static std::shared_ptr<GameSoccer> create();

    GameSoccer();

    /// The shape list of the character.
    static constexpr const char* kShapeList = "Image/Soccer/kitty.plist";

    // ---- the field: ground, wind, posts and obstacles (GameSoccerField.cpp) ----
    /// The ground height in metres under x (metres) for m_iRound.
    [[nodiscard]] float MovePoint(float x) const;
    /// Replaces the ground with the one of `round` (1..15, or 100 for ranking mode) and shows
    /// its background.
    void CreateGround(int round);
    /// The ground of `round` and its background at its announcement; the wind, the post pair
    /// and the obstacles follow the item box's draw (FinishRoundStart).
    void CreateDefender(int round) override;
    /// Puts the character on the ground at x (points).
    void PlaceCharacter(float x);

    // ---- wind (GameSoccerWind.cpp) ----
    /// Draws the wind of m_iRound, sets the world's gravity and shows the wind.
    void SetGravity();

    // ---- play (GameSoccerPlay.cpp) ----
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    eng::Sprite* m_CharSprite = nullptr;
    eng::Sprite* m_WindSprite = nullptr;
    eng::Label* m_WindLabel = nullptr;
    b2Body* m_pCharBody = nullptr;
    bool m_bNeedBall = false;
    bool m_bHeaded = false;
    b2Body* m_pDropBall = nullptr;

  protected:
    bool CreateScenery() override;
    bool CreatePermanentBodies() override;
    void CreateGround() override;
    [[nodiscard]] std::span<const BodyKind> BodyKinds() const override;
    [[nodiscard]] std::string ShapeName(int kind) const override;
    /// Every finger of the move in turn slides the cat (GameSoccerControl.cpp).
    void OnTouchMoved(const Swipe& swipe, const eng::TouchSet& touches) override;
    void AddEventState(std::vector<EventStateEntry>& state) const override;

    [[nodiscard]] bool IsPlayReady() const override;
    void PrepareGoalForGame() override;
    void StopMovingGoal() override {}
    void ClearPitch() override;
    bool ApplyItem(int kind) override;

    void gameballCreatetick(float dt) override;
    void gametimetick(float dt) override;
    void EventPlayStep(float dt) override;
    void EndStageRound() override;
    void FinishRoundStart() override;

  private:
    [[nodiscard]] const HeadingRound& Round() const { return HeadingRoundOf(m_iRound); }
    void StartCharacterRun();
    /// The wind, then the post pair and the obstacles of `round`. Earlier posts keep standing.
    void AddWindAndField(int round);
    /// A body of `kind` from the factory, its sprite at heading's z for everything but the cat.
    b2Body* AddBody(eng::Vec2 at, const std::shared_ptr<eng::Texture>& texture, int kind,
                    float density, float friction, float restitution);
    void AddPostPair(float y);
    void TurnObstacles();
    void MarkSpentBalls();
    void ShowWind(float wind);
};
