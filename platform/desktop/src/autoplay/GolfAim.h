#pragma once
// The flick length a player settles on for one course, from what became of the shots tried on
// it: a shot that stopped short of the hole asks for a longer flick, one that went past it for a
// shorter, and a holed one is played again for as long as it keeps holing.

#include <optional>

namespace desktop::autoplay::golf {

enum class Outcome { Holed, Short, Long };

class CourseAim {
  public:
    /// The flick to play next; `guess` when nothing is known of this course yet.
    [[nodiscard]] float next(float guess) const;
    void learn(float length, Outcome outcome);
    /// The flick that last holed here and has not missed since.
    [[nodiscard]] std::optional<float> holing() const { return holing_; }

  private:
    std::optional<float> short_;  // the longest flick seen stopping short
    std::optional<float> long_;   // the shortest flick seen going past
    std::optional<float> holing_;
};

}  // namespace desktop::autoplay::golf
