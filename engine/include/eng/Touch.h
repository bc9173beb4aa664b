#pragma once
// Touch input: one finger (or the mouse) is a touch with an id and a location in window points,
// origin at the lower left. The host queues touch events on the director, which dispatches them at
// the start of the next frame.

#include <vector>

#include "eng/Geometry.h"

namespace eng {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// One finger as a handler sees it.
struct Touch {
    int id = 0;
    Vec2 location;          ///< now, window points
    Vec2 previousLocation;  ///< at the previous event of this touch (= location on Began)
    Vec2 startLocation;     ///< where the touch began
};

/// The touches of one event, all in the same phase.
using TouchSet = std::vector<Touch>;

}  // namespace eng
