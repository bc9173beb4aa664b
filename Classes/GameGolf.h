#pragma once
// Golf (event 4): a golfer on a raised tee at the right swings a club through the ball waiting at
// his feet; the ball rolls over a side-view course towards a hole near the left edge. Nine course
// layouts; windmills turn in the fairway from round 10.

#include <array>
#include <memory>
#include <string>

#include "GameGolfRules.h"
#include "framework/EventLayer.h"

/// Body kinds of golf's factory.
enum GolfKind {
    GOLF_BALL = 1,
    GOLF_BONUS_BALL = 2,
    GOLF_CLUB = 12,
    GOLF_WINDMILL = 13,
};

/// Golf's course number for ranking mode: one course drawn at random.
inline constexpr int GOLF_RANDOM_COURSE = 100;

/// The club picture and shape for a screen height.
struct ClubShape {
    const char* picture;
    const char* shape;
};
[[nodiscard]] ClubShape ClubShapeForHeight(float screenHeight);

class GameGolf : public EventLayer {
  public:
    /// The scene built and ready; null when a required picture is missing.
    [[nodiscard]] static std::shared_ptr<GameGolf> create();

    GameGolf();

    /// The shape list of the three clubs.
    static constexpr const char* kShapeList = "Image/Golf/golf.plist";

    /// The world's own placeholder body (the course is built per round).
    void CreateGround() override;
    /// Builds course `course` (1 to 15 as the stage rounds, GOLF_RANDOM_COURSE for a random
    /// one) and places the golfer, the club, the hole picture and the flag on it. A number with
    /// no layout gets only the right wall.
    void CreateGround(int course);
    /// Gives `sprite` the whole picture of `path`, keeping its place, scale and anchor.
    void ChangeSprite(eng::Sprite* sprite, const std::string& path);

    // ---- golf's scenery, read by tests and the runner ----
    eng::Sprite* m_GroundOverlay = nullptr;
    std::array<eng::Sprite*, 2> m_HoleSprite{};
    eng::Sprite* m_FlagSprite = nullptr;
    std::array<eng::Sprite*, 2> m_WindmillStand{};
    b2Body* m_pClubBody = nullptr;
    b2Body* m_pCourseBody = nullptr;
    eng::Vec2 m_ptGolferHome;
    bool m_bTouchGolfer = false;
    /// The course number the last build laid out (a ranking draw resolved), 0 before any.
    int m_iCourse = 0;

  protected:
    bool CreateScenery() override;
    bool CreatePermanentBodies() override;
    [[nodiscard]] std::span<const BodyKind> BodyKinds() const override;
    [[nodiscard]] std::string ShapeName(int kind) const override;

    [[nodiscard]] bool IsPlayReady() const override;
    void StopMovingGoal() override {}
    void PrepareGoalForGame() override;
    void CreateDefender(int round) override;
    void gameballCreatetick(float dt) override;
    void EventPlayStep(float dt) override;
    bool ApplyItem(int kind) override;
    void ClearPitch() override;
    void AddEventState(std::vector<EventStateEntry>& state) const override;

    // ---- the swing and the golfer drag (GameGolfSwing.cpp) ----
    void OnTouchDown(eng::Vec2 at) override;
    void OnTouchMoved(const Swipe& swipe, const eng::TouchSet& touches) override;
    void OnTouchLifted(const Swipe& swipe) override;

  private:
    void PlaceGolfer(float teeY);
    void PlaceHole(const GolfCourse& course);
    void BuildWindmills(int round);
    void HideWindmillStands();
    void Swing(const Swipe& swipe, FlickEnd end);
    void DragGolferTo(eng::Vec2 at);
    void MoveClubToGolfer();
    void TurnClub();
    void TurnWindmills();
    void RemoveSpentBalls();
    void ScoreHole(int kind);
    bool PauseWindmills();
    [[nodiscard]] bool ReadyToSwing() const;
};
