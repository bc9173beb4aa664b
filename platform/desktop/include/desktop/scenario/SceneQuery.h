#pragma once
// Finding things in the running scene the way a player sees them.

#include <functional>
#include <optional>
#include <string>

#include "eng/Geometry.h"

namespace eng {
class Label;
class MenuItemImage;
class Node;
}  // namespace eng

namespace desktop::scenario {

/// Calls `visit` for `root` and every node below it, in drawing order.
void forEachNode(eng::Node* root, const std::function<void(eng::Node&)>& visit);

/// Calls `visit` for every item a touch could press now (visible, enabled, in a menu that can
/// claim touches), in drawing order, with its centre in window points.
void forEachPressableItem(const std::function<void(eng::MenuItemImage&, eng::Vec2 centre)>& visit);

/// The centre of the topmost pressable item whose normal picture is `picture`.
[[nodiscard]] std::optional<eng::Vec2> findPressable(const std::string& picture);

/// Where a node's anchor point sits, window points.
[[nodiscard]] eng::Vec2 worldPosition(const eng::Node& node);

}  // namespace desktop::scenario
