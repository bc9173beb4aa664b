#pragma once

namespace eng::sdl {

/// Tells whether a renderer that says it presents with vsync really waits for the display.
/// Some do not (software rendering into a virtual display): the loop would then spin at hundreds
/// of frames a second, with uneven, tiny frame times, unless the host holds the rate itself.
class VsyncWatch {
  public:
    /// Frames in a row that must all come far faster than the frame rate (three times, so a 144 Hz
    /// display's own rate passes) before vsync is judged not to wait: one short frame is only a
    /// late present catching up.
    static constexpr int kShortFramesToJudge = 30;

    /// Takes one frame's measured length. False once vsync has been judged not to hold; it stays
    /// false (a renderer does not start waiting later).
    bool observe(double frameSeconds, double interval) {
        if (!holds_) return false;
        shortFrames_ = frameSeconds < interval / 3 ? shortFrames_ + 1 : 0;
        if (shortFrames_ >= kShortFramesToJudge) holds_ = false;
        return holds_;
    }
    [[nodiscard]] bool holds() const { return holds_; }

  private:
    int shortFrames_ = 0;
    bool holds_ = true;
};

}  // namespace eng::sdl
