#include "desktop/replay/PlaybackPace.h"

#include <algorithm>

namespace desktop::replay {

int PlaybackPace::framesDue(double seconds, int speed,
                            const std::function<float(std::uint64_t k)>& frameSeconds,
                            std::uint64_t left) {
    owed_ += std::max(0.0, seconds) * speed;
    const std::uint64_t most =
        std::min<std::uint64_t>(left, std::uint64_t(kMostFramesPerStep) * std::max(speed, 1));
    std::uint64_t due = 0;
    // A frame is shown once half of it is due: window and recording at one rate then show one
    // frame each, whatever the jitter of either.
    for (; due < most; ++due) {
        const double next = frameSeconds(due);
        if (owed_ < next / 2) break;
        owed_ -= next;
    }
    if (due == most) owed_ = std::min(owed_, 0.0);
    return static_cast<int>(due);
}

}  // namespace desktop::replay
