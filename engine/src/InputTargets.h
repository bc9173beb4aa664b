#pragma once
// The nodes of a scene that take input, in drawing order (topmost last).

#include <cstdint>
#include <memory>
#include <vector>

#include "eng/Layer.h"
#include "eng/Node.h"

namespace eng {

struct InputTargets {
    std::vector<Node*> claimers;  ///< menus and edit boxes
    std::vector<Layer*> layers;

    static InputTargets collect(Node& root);
};

/// The input targets of one tree, collected again only after the tree's shape changed (most
/// touches and moves arrive while nothing was added or removed).
class InputTargetCache {
  public:
    /// A snapshot: holding it keeps its lists intact while a handler changes the tree.
    std::shared_ptr<const InputTargets> of(Node& root) {
        const std::uint64_t generation = Node::treeGeneration();
        if (!targets_ || &root != root_ || generation != generation_) {
            targets_ = std::make_shared<const InputTargets>(InputTargets::collect(root));
            root_ = &root;
            generation_ = generation;
        }
        return targets_;
    }
    /// Forget the tree (its root may be gone and another made at the same address).
    void clear() { targets_.reset(); }

  private:
    std::shared_ptr<const InputTargets> targets_;
    const Node* root_ = nullptr;
    std::uint64_t generation_ = 0;
};

}  // namespace eng
