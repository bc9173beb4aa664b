#pragma once

namespace eng::sdl {

/// Tells whether a renderer that says it presents with vsync really waits for the display.
/// Some do not (software rendering into a virtual display): the loop would then spin at hundreds
/// of frames a second, with uneven, tiny frame times, unless the host holds the rate itself.
class VsyncWatch {
  public:
    /// Frames judged together: a few short frames are only late presents catching up, and a
    /// few long ones (a picture uploaded) do not make a spinning loop wait.
    static constexpr int kFramesToJudge = 60;

    /// Takes one frame's measured length. False once a whole run of frames came on average more
    /// than three times faster than the frame rate (so a 144 Hz display's own rate passes); it
    /// stays false (a renderer does not start waiting later).
    bool observe(double frameSeconds, double interval) {
        if (!holds_) return false;
        total_ += frameSeconds;
        if (++frames_ < kFramesToJudge) return true;
        holds_ = total_ >= kFramesToJudge * interval / 3;
        frames_ = 0;
        total_ = 0;
        return holds_;
    }
    [[nodiscard]] bool holds() const { return holds_; }

  private:
    int frames_ = 0;
    double total_ = 0;
    bool holds_ = true;
};

}  // namespace eng::sdl
