#include "InputTargets.h"

#include "eng/EditBox.h"
#include "eng/Menu.h"

namespace eng {
namespace {

// Same order as Node::visit: children below zero, the node, then the rest.
void walk(Node& node, InputTargets& out) {
    const auto& children = node.children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) walk(*children[i], out);
    if (dynamic_cast<Menu*>(&node) || dynamic_cast<EditBox*>(&node))
        out.claimers.push_back(&node);
    else if (auto* layer = dynamic_cast<Layer*>(&node))
        out.layers.push_back(layer);
    for (; i < children.size(); ++i) walk(*children[i], out);
}

}  // namespace

InputTargets InputTargets::collect(Node& root) {
    InputTargets out;
    walk(root, out);
    return out;
}

}  // namespace eng
