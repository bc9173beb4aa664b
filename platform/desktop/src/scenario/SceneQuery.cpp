/*
 * Walks the running scene's node tree for the code that presses or dumps what is on screen.
 * forEachPressableItem() narrows the walk to visible, enabled picture items in menus that can
 * claim a touch, and findPressable() searches those. With no scene nothing is visited.
 */
#include "desktop/scenario/SceneQuery.h"

#include "eng/Director.h"
#include "eng/Menu.h"
#include "eng/Scene.h"

namespace desktop::scenario {

void forEachNode(eng::Node* root, const std::function<void(eng::Node&)>& visit) {
    if (!root) return;
    // Parent before children: collectLayout() relies on this to have a node's parent indexed
    // before the node itself.
    visit(*root);
    for (const auto& child : root->children()) forEachNode(child.get(), visit);
}

void forEachPressableItem(const std::function<void(eng::MenuItemImage&, eng::Vec2 centre)>& visit) {
    forEachNode(eng::Director::shared().runningScene(), [&](eng::Node& node) {
        auto* menu = dynamic_cast<eng::Menu*>(&node);
        if (!menu || !menu->canClaim()) return;
        for (eng::MenuItem* item : menu->items()) {
            auto* image = dynamic_cast<eng::MenuItemImage*>(item);
            if (!image || !image->isVisible() || !image->isEnabled()) continue;
            const eng::Size size = image->contentSize();
            visit(*image, image->convertToWorldSpace({size.width / 2, size.height / 2}));
        }
    });
}

std::optional<eng::Vec2> findPressable(const std::string& picture) {
    std::optional<eng::Vec2> found;
    // Later items are drawn above earlier ones and take the touch first.
    forEachPressableItem([&](eng::MenuItemImage& item, eng::Vec2 centre) {
        // No early exit: each match overwrites the last, so the topmost wins.
        if (item.normalFile() == picture) found = centre;
    });
    return found;
}

// A node's position is in its parent's space, so the parent does the conversion.
eng::Vec2 worldPosition(const eng::Node& node) {
    const eng::Node* parent = node.parent();
    return parent ? parent->convertToWorldSpace(node.position()) : node.position();
}

}  // namespace desktop::scenario
