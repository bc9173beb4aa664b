#pragma once
// Image buttons and the menus that hold them. Touch claiming: a touch that begins on an enabled,
// visible item of an enabled menu whose whole ancestry is visible is claimed by that menu; the item
// is shown selected while the finger is on it and its callback runs when the finger is lifted on
// it. Claimed touches never reach layers. Anything else claims nothing. Menus are tested topmost
// (last drawn) first.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/Node.h"
#include "eng/Texture.h"
#include "eng/Touch.h"

namespace eng {

class MenuItem;
/// Called with the item that was activated.
using MenuCallback = std::function<void(MenuItem* sender)>;

/// Base of menu items: enabled/selected state and the callback.
class MenuItem : public Node {
  public:
    /// Anchor (0.5, 0.5), enabled, no callback.
    MenuItem();

    /// A disabled item claims no touch, runs no callback and shows its disabled picture.
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    /// True while a claimed finger is on the item.
    [[nodiscard]] bool isSelected() const { return selected_; }
    /// Replaces the callback; it may remove the item or its menu.
    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }

    /// Finger entered / left the item.
    virtual void selected();
    virtual void unselected();
    /// Runs the callback (when enabled).
    virtual void activate();
    /// Whether a window point lies on the item's content rectangle.
    [[nodiscard]] bool containsWorldPoint(Vec2 worldPoint) const;

  protected:
    /// Called after the enabled or selected state changed.
    virtual void stateChanged() {}

  private:
    bool enabled_ = true;
    bool selected_ = false;
    MenuCallback callback_;
};

/// An item drawn with one of three pictures: normal, selected (finger on it), disabled.
class MenuItemImage : public MenuItem {
  public:
    /// Null when the normal picture is missing or a selected/disabled file is given and missing.
    /// An empty selected or disabled name falls back to the normal picture.
    [[nodiscard]] static std::shared_ptr<MenuItemImage> create(const std::string& normal,
                                                               const std::string& selected,
                                                               MenuCallback callback = {});
    [[nodiscard]] static std::shared_ptr<MenuItemImage> create(const std::string& normal,
                                                               const std::string& selected,
                                                               const std::string& disabled,
                                                               MenuCallback callback = {});

    /// An item without pictures; prefer create().
    MenuItemImage();

    /// The picture file names as given (normal is what the scenario runner presses by).
    [[nodiscard]] const std::string& normalFile() const { return normalFile_; }
    [[nodiscard]] const std::string& selectedFile() const { return selectedFile_; }
    [[nodiscard]] const std::string& disabledFile() const { return disabledFile_; }
    /// The picture for the current state.
    [[nodiscard]] const std::shared_ptr<Texture>& currentTexture() const;

    void draw(Renderer& renderer, const DrawState& state) override;

  private:
    std::string normalFile_, selectedFile_, disabledFile_;
    std::shared_ptr<Texture> normal_, selected_, disabled_;
};

/// A node holding menu items; anchor (0, 0) at (0, 0), window-sized.
class Menu : public Node {
  public:
    /// A menu holding `items` (null entries skipped).
    [[nodiscard]] static std::shared_ptr<Menu> create(
        const std::vector<std::shared_ptr<MenuItem>>& items = {});

    /// An empty, enabled menu; prefer create().
    Menu();

    void addItem(std::shared_ptr<MenuItem> item, int zOrder = 0, int tag = kNoTag);
    /// A disabled menu claims no touches (its items keep their own enabled flags).
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    /// The items in drawing order.
    [[nodiscard]] std::vector<MenuItem*> items() const;

    // ---- called by the director's input dispatch ----
    /// Claims the touch when it begins on an item that can take it (rule above).
    [[nodiscard]] bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void touchCancelled(const Touch& touch);
    /// Whether this menu could claim a touch at all now (enabled, visible through its ancestry).
    [[nodiscard]] bool canClaim() const;

    void onExit() override;

  private:
    MenuItem* itemAt(Vec2 worldPoint) const;

    bool enabled_ = true;
    std::weak_ptr<Node> active_;  // the item under the finger of the claimed touch
    int claimedTouch_ = -1;
};

}  // namespace eng
