#pragma once
// Golf as a player judges a shot before making it: how the ball leaves the club for a flick of a
// given length (learnt from the shots already played), the arc it then flies over the course
// that is drawn, whether it drops into the hole on the way down, and whether a turning windmill
// blade is where the ball passes when it gets there.

#include <optional>
#include <vector>

namespace desktop::autoplay::golf {

struct Point {
    float x = 0, y = 0;
};

/// One straight piece of the drawn ground, in points.
struct Piece {
    Point from, to;
};

/// The hole picture's box on screen; a ball between its sides below the top of the pit it stands
/// in has dropped in.
struct HoleBox {
    float minX = 0, maxX = 0, maxY = 0;
};

/// A windmill blade: a bar turning about its centre, `spin` rad/s counter-clockwise.
struct Blade {
    Point centre;
    float halfLength = 0, halfThickness = 0;
    float angle = 0, spin = 0;
};

/// How a ball leaves the club: `frames` after the finger lifts it is first seen free, `at` from
/// where it waited (the tee's height differs by course), moving at `velocity` points/s.
struct Launch {
    int frames = 0;
    Point at;
    Point velocity;
};

/// The launches seen so far by flick length. The ball always waits on the same spot and the
/// club's swing speed is the flick's, so the velocity grows with the length in proportion.
class LaunchModel {
  public:
    void add(float length, const Launch& launch);
    [[nodiscard]] bool empty() const { return seen_.empty(); }
    /// The launch a flick of `length` makes: the velocity of the nearest seen one scaled by the
    /// length, where and when from the nearest seen on either side.
    [[nodiscard]] std::optional<Launch> predict(float length) const;

  private:
    struct Seen {
        float length;
        Launch launch;
    };
    std::vector<Seen> seen_;  // by length
};

/// What a flight comes to.
struct Flight {
    bool holed = false;      ///< it drops into the hole before touching the ground
    bool bladeHit = false;   ///< a blade is in its way first
    float clearance = 1e9f;  ///< the nearest it passes a blade, points beyond touching
    int frames = 0;          ///< frames of flight until it ends
};

/// What the world of a shot holds: the ground, the hole, the blades and the ball's radius.
struct Course {
    Point tee;  ///< where the ball waits
    std::vector<Piece> ground;
    HoleBox hole;
    std::vector<Blade> blades;
    float ballRadius = 11;
};

/// Flies `launch` frame by frame as the world steps it (gravity first, then the move), until it
/// is in the hole, touches the ground or a blade, or leaves the screen. The blades turn on from
/// where they are now; the launch is `framesFromNow` frames away.
[[nodiscard]] Flight fly(const Launch& launch, const Course& course, int framesFromNow);

/// The flick lengths from `low` to `high` (in `step`s) whose flights drop into the hole; the
/// middle of the longest run of them, the safest, or nothing when none does.
[[nodiscard]] std::optional<float> safestHolingLength(const LaunchModel& model,
                                                      const Course& course, float low, float high,
                                                      float step);

}  // namespace desktop::autoplay::golf
