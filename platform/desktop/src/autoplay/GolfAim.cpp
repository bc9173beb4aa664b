#include "GolfAim.h"

#include <algorithm>

namespace desktop::autoplay::golf {
namespace {

// How much longer (or shorter) the next try is while only one side of the hole is known.
constexpr float kReach = 1.25f;
constexpr float kShortest = 65;  // points: a lifted flick must be longer than w/20
constexpr float kLongest = 600;
constexpr float kFinest = 0.5f;

}  // namespace

float CourseAim::next(float guess) const {
    if (holing_) return *holing_;
    float length = guess;
    if (short_ && long_) {
        length = (*short_ + *long_) / 2;
    } else if (short_) {
        length = *short_ * kReach;
    } else if (long_) {
        length = *long_ / kReach;
    }
    return std::clamp(length, kShortest, kLongest);
}

void CourseAim::learn(float length, Outcome outcome) {
    if (outcome == Outcome::Holed) {
        holing_ = length;
        return;
    }
    if (holing_ && *holing_ == length) holing_.reset();
    if (outcome == Outcome::Short) {
        short_ = std::max(short_.value_or(length), length);
        // A long flick that fell short overrides an older "too long" above it.
        if (long_ && *long_ <= *short_) long_.reset();
    } else {
        long_ = std::min(long_.value_or(length), length);
        if (short_ && *short_ >= *long_) short_.reset();
    }
    // Short and long this close with no hole between: the hole lies further on, past a flick
    // that happened to go long.
    if (short_ && long_ && *long_ - *short_ < kFinest) long_.reset();
}

}  // namespace desktop::autoplay::golf
