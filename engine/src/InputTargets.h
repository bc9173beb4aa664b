#pragma once
// The nodes of a scene that take input, in drawing order (topmost last).

#include <vector>

#include "eng/Layer.h"
#include "eng/Node.h"

namespace eng {

struct InputTargets {
    std::vector<Node*> claimers;  ///< menus and edit boxes
    std::vector<Layer*> layers;

    static InputTargets collect(Node& root);
};

}  // namespace eng
