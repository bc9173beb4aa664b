/*
 * Walks a node tree in drawing order and sorts the nodes that take input into claimers and layers.
 * Callers read the lists backwards to reach the topmost node first.
 */
#include "InputTargets.h"

namespace eng {
namespace {

// Same order as Node::visit: children below zero, the node, then the rest.
void walk(Node& node, InputTargets& out) {
    const auto& children = node.children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) walk(*children[i], out);
    switch (node.inputRole()) {
        case Node::InputRole::Claimer:
            out.claimers.push_back(&node);
            break;
        case Node::InputRole::Layer:
            // The cast is unchecked, so only real Layer objects may have this role.
            out.layers.push_back(static_cast<Layer*>(&node));
            break;
        case Node::InputRole::None:
            break;
    }
    for (; i < children.size(); ++i) walk(*children[i], out);
}

}  // namespace

InputTargets InputTargets::collect(Node& root) {
    InputTargets out;
    walk(root, out);
    return out;
}

}  // namespace eng
