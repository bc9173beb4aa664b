/*
 * Implements clickable items and the menu that routes a touch to them. The menu claims a touch
 * that begins on a visible, enabled item, keeps its id in claimedTouch_ and the pressed item
 * weakly in active_, moves the highlight as the finger slides, and activates the item if the touch
 * ends on it. A claim finishes through touchEnded(), touchCancelled() or onExit(), which reset
 * both fields. Items hold their own enabled and selected state, and the image item picks its
 * texture from it.
 */
#include "eng/Menu.h"

#include "eng/Director.h"
#include "eng/Renderer.h"

namespace eng {

// ---- MenuItem ----

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
}

void MenuItem::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A disabled item gives up its highlight, so enabling it again later doesn't show it pressed.
    if (!enabled) selected_ = false;
    stateChanged();
}

void MenuItem::selected() {
    selected_ = true;
    stateChanged();
}

void MenuItem::unselected() {
    selected_ = false;
    stateChanged();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item; keep the callable alive for the call.
    MenuCallback callback = callback_;
    callback(this);
}

bool MenuItem::containsWorldPoint(Vec2 worldPoint) const {
    // The point is brought into the item's own space, so the plain rectangle test also holds for a
    // rotated or scaled item.
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect{0, 0, contentSize().width, contentSize().height}.contains(local);
}

// ---- MenuItemImage ----

MenuItemImage::MenuItemImage() = default;

std::shared_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal,
                                                     const std::string& selected,
                                                     MenuCallback callback) {
    return create(normal, selected, "", std::move(callback));
}

std::shared_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal,
                                                     const std::string& selected,
                                                     const std::string& disabled,
                                                     MenuCallback callback) {
    auto& cache = TextureCache::shared();
    auto normalTexture = cache.load(normal);
    auto selectedTexture = selected.empty() ? nullptr : cache.load(selected);
    auto disabledTexture = disabled.empty() ? nullptr : cache.load(disabled);
    // An empty name leaves out the selected or disabled image, but a name that was given and fails
    // to load makes the whole creation fail.
    if (!normalTexture || (!selected.empty() && !selectedTexture) ||
        (!disabled.empty() && !disabledTexture))
        return nullptr;
    auto item = std::make_shared<MenuItemImage>();
    item->normalFile_ = normal;
    item->selectedFile_ = selected;
    item->disabledFile_ = disabled;
    item->normal_ = std::move(normalTexture);
    item->selected_ = std::move(selectedTexture);
    item->disabled_ = std::move(disabledTexture);
    item->setContentSize(item->normal_->size());
    item->setCallback(std::move(callback));
    return item;
}

const std::shared_ptr<Texture>& MenuItemImage::currentTexture() const {
    // Disabled is tested first and wins over selected. A state with no image of its own falls
    // through to the next test and at last to normal_.
    if (!isEnabled() && disabled_) return disabled_;
    if (isSelected() && selected_) return selected_;
    return normal_;
}

void MenuItemImage::draw(Renderer& renderer, const DrawState& state) {
    const auto& texture = currentTexture();
    if (!texture || state.opacity == 0) return;
    SpriteCommand command;
    command.state = state;
    command.texture = texture.get();
    command.source = {0, 0, texture->size().width, texture->size().height};
    command.size = contentSize();
    // Blending can be skipped only when neither the texture nor the opacity lets the background
    // through.
    command.blend =
        texture->isOpaque() && state.opacity == 255 ? BlendMode::None : BlendMode::Alpha;
    renderer.drawSprite(command);
}

// ---- Menu ----

Menu::Menu() {
    setInputRole(InputRole::Claimer);
    setContentSize(Director::shared().windowSize());
}

std::shared_ptr<Menu> Menu::create(const std::vector<std::shared_ptr<MenuItem>>& items) {
    auto menu = std::make_shared<Menu>();
    for (const auto& item : items) menu->addItem(item);
    return menu;
}

void Menu::addItem(std::shared_ptr<MenuItem> item, int zOrder, int tag) {
    addChild(std::move(item), zOrder, tag);
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> out;
    for (const auto& child : children())
        if (auto* item = dynamic_cast<MenuItem*>(child.get())) out.push_back(item);
    return out;
}

bool Menu::canClaim() const {
    return enabled_ && isRunning() && isVisibleInTree();
}

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
    // Topmost item first, the same order the eye sees them.
    const auto& list = children();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        // Children that aren't items, and hidden or disabled items, are passed over, so a touch
        // can reach an enabled item lying beneath them.
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint))
            return item;
    }
    return nullptr;
}

bool Menu::touchBegan(const Touch& touch) {
    // One touch at a time: a second finger is refused while claimedTouch_ holds an id. -1 marks no
    // claim, so touch ids have to be 0 or more.
    if (claimedTouch_ >= 0 || !canClaim()) return false;
    MenuItem* item = itemAt(touch.location);
    if (!item) return false;
    claimedTouch_ = touch.id;
    active_ = item->weak_from_this();
    item->selected();
    return true;
}

void Menu::touchMoved(const Touch& touch) {
    if (touch.id != claimedTouch_) return;
    MenuItem* now = itemAt(touch.location);
    auto before = std::dynamic_pointer_cast<MenuItem>(active_.lock());
    if (now == before.get()) return;
    if (before) before->unselected();
    // Sliding off empties active_ but keeps the claim, so sliding back on, or onto another item,
    // highlights again.
    active_.reset();
    if (now) {
        now->selected();
        active_ = now->weak_from_this();
    }
}

void Menu::touchEnded(const Touch& touch) {
    if (touch.id != claimedTouch_) return;
    // The claim is dropped before activate() runs, because the callback may remove this menu and
    // so reach onExit(). item is a shared_ptr and keeps the item alive through its own removal.
    claimedTouch_ = -1;
    auto item = std::dynamic_pointer_cast<MenuItem>(active_.lock());
    active_.reset();
    if (!item) return;
    item->unselected();
    if (item->isEnabled() && item->containsWorldPoint(touch.location)) item->activate();
}

void Menu::touchCancelled(const Touch& touch) {
    if (touch.id != claimedTouch_) return;
    claimedTouch_ = -1;
    if (auto item = std::dynamic_pointer_cast<MenuItem>(active_.lock())) item->unselected();
    active_.reset();
}

void Menu::onExit() {
    // A scene switch drops the touch bindings; a half-pressed item must not stay selected.
    if (auto item = std::dynamic_pointer_cast<MenuItem>(active_.lock())) item->unselected();
    active_.reset();
    claimedTouch_ = -1;
    Node::onExit();
}

}  // namespace eng
