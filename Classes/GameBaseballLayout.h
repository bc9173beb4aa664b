#pragma once
// Where `CreateTarget` puts each rack, can and box of a layout: the fixed stage layouts from
// their stacks and the random ranking layouts with their draws in order. A plan holds no
// bodies, so the positions and the draws can be checked without a world.

#include <functional>
#include <vector>

#include "GameBaseballRules.h"
#include "eng/Geometry.h"

/// One body of a target, in the order it is made (rack first, then from the bottom up).
struct PlannedBody {
    int kind = BODY_RACK;
    const char* picture = nullptr;
    eng::Vec2 at;
};

/// One target: its bodies and the state its record starts in.
struct PlannedTarget {
    std::vector<PlannedBody> bodies;
    int state = TARGET_CAN;
};

struct LayoutPlan {
    const char* canPicture = nullptr;  ///< the layout's drawn can colour
    std::vector<PlannedTarget> targets;
};

/// What a plan needs of the screen and the pictures.
struct LayoutScreen {
    float width = 0;
    float height = 0;
    float scale = 1;  ///< g_fMainScale
    /// Picture height in pixels of a file of the layouts (before the scale).
    std::function<float(const char* picture)> pictureHeight;
};

/// The plan of `round` (1..15 fixed, 100 random ranking layout; any other round plans nothing).
/// `random` gives the draws in [0, 1): one for the can colour in every call, then the ranking
/// layout's in the order it makes them.
[[nodiscard]] LayoutPlan PlanLayout(int round, const LayoutScreen& screen,
                                    const std::function<float()>& random);
