#pragma once
// The retained scene graph. A node has a transform (position of its anchor point in the parent,
// anchor as a fraction of its content size, scale, clockwise rotation, a turn about the vertical
// axis), visibility, opacity and a colour tint, and owns its children. Children are drawn in
// z-order, ties in insertion order; z < 0 below the node's own drawing, z >= 0 above it.
//
// Lifetime: nodes are created by static create() functions returning std::shared_ptr (null on
// failure). A parent owns its children; game code keeps raw pointers to nodes that stay in the
// tree. Removing a node from inside an update, an action or a callback is safe: the director keeps
// the removed node alive until the end of the frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/Geometry.h"

namespace eng {

class Action;
class Renderer;
struct DrawState;

/// A tag no node is given unless asked for.
inline constexpr int kNoTag = -1;

class Node : public std::enable_shared_from_this<Node> {
  public:
    /// An empty node: anchor (0, 0), content size (0, 0).
    [[nodiscard]] static std::shared_ptr<Node> create();

    /// Prefer create(). Public so that subclasses can be made with std::make_shared or embedded
    /// as members (an embedded node has no shared owner: shared_from_this() is not allowed).
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- transform (all in the parent's coordinates unless said otherwise) ----
    /// Where the anchor point sits in the parent, points.
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    [[nodiscard]] Vec2 position() const { return position_; }
    /// Fraction of the content size that sits at position(): (0.5, 0.5) is the centre.
    void setAnchorPoint(Vec2 anchor);
    [[nodiscard]] Vec2 anchorPoint() const { return anchor_; }
    /// Size of the node's own content rectangle, in its own points (before scale).
    void setContentSize(Size size);
    [[nodiscard]] Size contentSize() const { return contentSize_; }
    /// Sets both scale factors.
    void setScale(float scale);
    /// Horizontal factor; negative mirrors.
    void setScaleX(float scale);
    /// Vertical factor; negative flips.
    void setScaleY(float scale);
    /// scaleX(); meaningful when both factors are equal.
    [[nodiscard]] float scale() const { return scaleX_; }
    [[nodiscard]] float scaleX() const { return scaleX_; }
    [[nodiscard]] float scaleY() const { return scaleY_; }
    /// Degrees, clockwise on screen.
    void setRotation(float degrees);
    [[nodiscard]] float rotation() const { return rotation_; }
    /// Turn about the vertical axis, degrees: drawn as a horizontal squeeze by cos(turn), so 90
    /// is edge-on and 180 mirrored.
    void setTurn(float degrees);
    [[nodiscard]] float turn() const { return turn_; }

    // ---- appearance ----
    /// A hidden node and its subtree are not drawn and its menus claim no touches; its timers and
    /// actions keep running.
    void setVisible(bool visible) { visible_ = visible; }
    [[nodiscard]] bool isVisible() const { return visible_; }
    /// Whether this node and every ancestor are visible.
    [[nodiscard]] bool isVisibleInTree() const;
    /// 0..255; children are drawn with their own opacity times their ancestors'.
    void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    [[nodiscard]] std::uint8_t opacity() const { return opacity_; }
    /// Tint multiplied into the node's own picture (not into its children).
    void setColor(Color3 color) { color_ = color; }
    [[nodiscard]] Color3 color() const { return color_; }

    // ---- tree ----
    /// Adds `child` (which must have no parent) above siblings of a lower or equal z-order.
    /// A null child is ignored.
    void addChild(std::shared_ptr<Node> child, int zOrder = 0, int tag = kNoTag);
    /// Removes a direct child. `cleanup` stops the child's (and its subtree's) actions and timers.
    void removeChild(Node* child, bool cleanup = true);
    /// Removes the first direct child with `tag`; nothing when there is none.
    void removeChildByTag(int tag, bool cleanup = true);
    /// Removes every child, last first.
    void removeAllChildren(bool cleanup = true);
    /// Removes this node from its parent; nothing when it has none.
    void removeFromParent(bool cleanup = true);
    /// Changes a child's z-order; it then sits above its new siblings of the same z-order.
    void reorderChild(Node* child, int zOrder);
    /// The parent, or null for a root or a removed node.
    [[nodiscard]] Node* parent() const { return parent_; }
    /// The children in drawing order.
    [[nodiscard]] const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
    /// A count that changes whenever a child is added, removed or reordered anywhere in any tree:
    /// what is derived from a tree's shape stays valid while it is unchanged.
    [[nodiscard]] static std::uint64_t treeGeneration();

    /// How a node takes input, fixed by its class: a claimer (menus, edit boxes) may claim a
    /// touch, a layer receives the unclaimed ones.
    enum class InputRole : std::uint8_t { None, Claimer, Layer };
    [[nodiscard]] InputRole inputRole() const { return inputRole_; }
    /// The first direct child with this tag, or null.
    [[nodiscard]] Node* getChildByTag(int tag) const;
    /// A number the game looks children up by (getChildByTag) or branches on in callbacks.
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int tag() const { return tag_; }
    /// Same as parent()->reorderChild(this, zOrder); without a parent it is kept for addChild.
    void setZOrder(int zOrder);
    [[nodiscard]] int zOrder() const { return zOrder_; }
    /// A name for dumps and debugging; the engine gives none.
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& name() const { return name_; }
    /// True between onEnter() and onExit(): the node is in the running scene.
    [[nodiscard]] bool isRunning() const { return running_; }

    // ---- geometry ----
    /// Node space -> parent space, including anchor, scale, rotation and turn.
    [[nodiscard]] Affine nodeToParentTransform() const;
    /// Node space -> world (window) space through every ancestor.
    [[nodiscard]] Affine nodeToWorldTransform() const;
    /// The axis-aligned box of the content rectangle after this node's own transform, in the
    /// parent's coordinates.
    [[nodiscard]] Rect boundingBox() const;
    /// A window point in this node's own coordinates (origin at its content's lower left).
    [[nodiscard]] Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    /// A point of this node's own coordinates in window points.
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 nodePoint) const;

    // ---- actions ----
    /// Starts `action` on this node now; it advances from the next frame on. Returns the action
    /// (owned by the director's action manager until it finishes or is stopped), or null.
    Action* runAction(std::shared_ptr<Action> action);
    /// Stops every action of this node; safe from inside one of them.
    void stopAllActions();
    /// Stops one action returned by runAction(); nothing when it already ended.
    void stopAction(Action* action);
    /// Stops the first running action with this tag.
    void stopActionByTag(int tag);
    /// The first running action with this tag, or null.
    [[nodiscard]] Action* getActionByTag(int tag) const;
    /// Actions started on this node and not yet finished or stopped.
    [[nodiscard]] std::size_t numberOfRunningActions() const;

    // ---- timers (on the director's scheduler, keyed by this node and the name) ----
    /// Calls `callback` every frame (interval 0) or every `interval` seconds, with the time since
    /// its previous call. Scheduling an existing name replaces the timer: the new one counts from
    /// zero and runs after the timers scheduled before it. The timer runs while the node is in the
    /// running scene and the director is not paused.
    void schedule(const std::string& name, std::function<void(float)> callback, float interval = 0);
    /// Calls `callback` once after `delay` seconds.
    void scheduleOnce(const std::string& name, std::function<void(float)> callback, float delay);
    /// Safe from inside any timer callback, including this timer's own.
    void unschedule(const std::string& name);
    /// Removes every timer of this node.
    void unscheduleAll();
    /// Whether the named timer exists (paused or not).
    [[nodiscard]] bool isScheduled(const std::string& name) const;

    // ---- life cycle (overrides must call the base) ----
    /// Called when the node joins the running scene; resumes its timers and actions.
    virtual void onEnter();
    /// Called when the node leaves the running scene; pauses its timers and actions.
    virtual void onExit();
    /// Stops actions and timers of this node and its subtree.
    virtual void cleanup();

    // ---- drawing ----
    /// Draws this node's own content (not its children) with the given world state. The base
    /// node draws nothing.
    virtual void draw(Renderer& renderer, const DrawState& state);
    /// Draws this node and its visible subtree; called by the director.
    void visit(Renderer& renderer, const DrawState& parentState);

  protected:
    /// Set once by the constructors of the classes that take input.
    void setInputRole(InputRole role) { inputRole_ = role; }

  private:
    void insertChild(std::shared_ptr<Node> child);
    void detachChild(std::size_t index, bool cleanup);
    void markTransformDirty() { transformDirty_ = true; }

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    float turn_ = 0;
    bool visible_ = true;
    bool running_ = false;
    std::uint8_t opacity_ = 255;
    InputRole inputRole_ = InputRole::None;
    Color3 color_;
    int zOrder_ = 0;
    int tag_ = kNoTag;
    std::uint64_t orderOfArrival_ = 0;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    // The local transform is rebuilt only after a change: most nodes stand still most frames.
    mutable Affine transform_;
    mutable bool transformDirty_ = true;
};

}  // namespace eng
