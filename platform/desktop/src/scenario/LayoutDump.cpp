#include <unordered_map>

#include "desktop/scenario/Dump.h"
#include "desktop/scenario/SceneQuery.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Menu.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"

namespace desktop::scenario {

using nlohmann::json;

namespace {

json worldRect(const eng::Node& node) {
    const eng::Size size = node.contentSize();
    const eng::Rect r =
        node.nodeToWorldTransform().applyToRect(eng::Rect(0, 0, size.width, size.height));
    return json::array({r.origin.x, r.origin.y, r.size.width, r.size.height});
}

// Labels and pictures only count once everything above them is shown too; an item also needs a
// menu that is shown (a disabled one under an open box still covers what it covers).
json entryOf(const eng::Node& node) {
    if (const auto* label = dynamic_cast<const eng::Label*>(&node))
        return {{"kind", "label"}, {"text", label->string()}};
    if (const auto* item = dynamic_cast<const eng::MenuItemImage*>(&node))
        return {{"kind", "item"}, {"picture", item->normalFile()}};
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(&node))
        return {{"kind", "sprite"}, {"picture", sprite->pictureName()}};
    return nullptr;
}

}  // namespace

json collectLayout() {
    json nodes = json::array();
    std::unordered_map<const eng::Node*, std::size_t> indexOf;
    forEachNode(eng::Director::shared().runningScene(), [&](eng::Node& node) {
        if (!node.isVisibleInTree()) return;
        json entry = entryOf(node);
        if (entry.is_null()) return;
        const eng::Size size = node.contentSize();
        entry["rect"] = worldRect(node);
        entry["size"] = json::array({size.width, size.height});
        // The nearest picture above it: the box or panel a label or button belongs to.
        json parent = nullptr;
        for (const eng::Node* up = node.parent(); up; up = up->parent()) {
            if (auto found = indexOf.find(up); found != indexOf.end()) {
                parent = found->second;
                break;
            }
        }
        entry["parent"] = parent;
        if (dynamic_cast<const eng::Sprite*>(&node) || dynamic_cast<const eng::MenuItem*>(&node))
            indexOf[&node] = nodes.size();
        nodes.push_back(std::move(entry));
    });
    return nodes;
}

}  // namespace desktop::scenario
