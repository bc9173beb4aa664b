#pragma once
// A running golf scene for the play tests, on the generated asset tree: the real club shapes,
// golfer, ball and course pictures, so the sweep and the course geometry are the game's own.

#include <memory>
#include <vector>

#include "EventTestSupport.h"
#include "GameGolf.h"
#include "eng/testing/Harness.h"

namespace eventtest {

/// Golf with its timers and hooks public and game overs recorded.
class RecordingGolf : public GameGolf {
  public:
    using GameGolf::ApplyItem;
    using GameGolf::CreateDefender;
    using GameGolf::gameballCreatetick;
    using GameGolf::gameplaytick;
    using GameGolf::gametimetick;

    void GameOver(int result) override {
        gameOvers.push_back(result);
        GameGolf::GameOver(result);
    }
    void menuBackCallback(eng::MenuItem* /*sender*/) override {}

    std::vector<int> gameOvers;
};

class GolfFixture {
  public:
    /// A window of `size`; g_fMainScale as the start scene computes it.
    explicit GolfFixture(eng::Size size = {1280, 720});
    ~GolfFixture();
    GolfFixture(const GolfFixture&) = delete;
    GolfFixture& operator=(const GolfFixture&) = delete;

    /// Whether the generated asset tree is there (tests skip without it).
    static bool HaveAssets();
    /// Builds and runs the scene; null when the build failed.
    RecordingGolf* Build();
    /// A stage game started at `round`, its round box closed and its picture run: play is on.
    void PlayStage(int round = 1);
    /// A ranking game as its start button begins it.
    void PlayRanking();
    /// The ball the supply makes at the golfer's feet (shot state 3 first); null when none.
    b2Body* BallAtTee();
    /// A flick as a finger makes it: down at the golfer's feet, held `seconds`, then lifted
    /// `length` points to the left of where it went down.
    void Flick(float length, double seconds);
    /// Frames until the club rests at angle 0 again (at most `seconds`).
    void UntilClubRests(double seconds = 6);
    /// The point a finger arms the club at: below the golfer's waist, inside his box.
    [[nodiscard]] eng::Vec2 ArmPoint() const;
    static eng::Sprite* SpriteOf(b2Body* body);

    eng::Size size;
    eng::testing::Harness harness;
    RecordingGolf* scene = nullptr;

  private:
    std::shared_ptr<RecordingGolf> owned_;
};

}  // namespace eventtest
