#pragma once
// A scene is the root of a node tree the director runs. Its content size is the window size.

#include <memory>

#include "eng/Node.h"

namespace eng {

class Scene : public Node {
  public:
    /// A scene the size of the director's window, anchor (0, 0).
    [[nodiscard]] static std::shared_ptr<Scene> create();

    /// Prefer create(). Sized to the window.
    Scene();
};

}  // namespace eng
