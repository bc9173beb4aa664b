#pragma once
// The pace of a replay watched in the window: each window frame shows the recorded frames whose
// game time its own time (times the speed) has come to, so a game recorded at another frame rate
// plays at the speed it was played, not a recorded frame per window frame.

#include <cstdint>
#include <functional>

namespace desktop::replay {

class PlaybackPace {
  public:
    /// A window frame may show at most this many recorded frames per unit of speed: after a
    /// stall the replay goes on from where it was rather than racing to catch up.
    static constexpr int kMostFramesPerStep = 8;

    /// The recorded frames due in a window frame of `seconds` at `speed`; `frameSeconds(k)` is
    /// the time of the k-th frame still to play (from 0), `left` how many are left.
    int framesDue(double seconds, int speed,
                  const std::function<float(std::uint64_t k)>& frameSeconds, std::uint64_t left);
    /// Forgets the time owed (after a pause).
    void reset() { owed_ = 0; }

  private:
    double owed_ = 0;  // window time not yet shown, in game seconds
};

}  // namespace desktop::replay
