/*
 * Keeps the scene tree: parents own their children, children point back through a raw parent_, and
 * siblings stay sorted by zOrder_ and then by arrival. Geometry setters mark a cached local
 * transform dirty, and the next query rebuilds it. onEnter() and onExit() carry the running state
 * down the tree and resume or pause the node's timers and actions, which the Director's scheduler
 * and action manager hold under the node's pointer. visit() walks the tree for drawing and
 * combines transform and opacity on the way down.
 */
#include "eng/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "eng/Action.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Renderer.h"

namespace eng {
namespace {

std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// cos/sin of degrees with whole quarter turns exact, so a node turned by 180 mirrors exactly.
void cosSinDegrees(float degrees, float& c, float& s) {
    if (degrees == 0) {
        c = 1;
        s = 0;
        return;
    }
    double r = double(degrees) * std::numbers::pi / 180.0;
    double cd = std::cos(r), sd = std::sin(r);
    // The cosine of 90 degrees computed from a rounded pi comes out near 6e-17, not 0. Rounding at
    // whole quarter turns gives exactly -1, 0 or 1.
    if (std::fmod(double(degrees), 90.0) == 0.0) {
        cd = std::round(cd);
        sd = std::round(sd);
    }
    c = float(cd);
    s = float(sd);
}

}  // namespace

std::shared_ptr<Node> Node::create() {
    return std::make_shared<Node>();
}

Node::Node() = default;

Node::~Node() {
    // The scheduler and action manager know this node by raw pointer, so its entries must go
    // before it does. current() may be null, and then there is nothing to unregister from.
    if (Director* d = Director::current()) {
        d->scheduler().unscheduleAll(this);
        d->actionManager().removeAllFromTarget(this);
    }
    // Children may be held elsewhere and outlive this node; clearing parent_ keeps them from
    // pointing at freed memory.
    for (auto& child : children_) child->parent_ = nullptr;
}

void Node::setPosition(Vec2 position) {
    position_ = position;
    markTransformDirty();
}
void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
    markTransformDirty();
}
void Node::setContentSize(Size size) {
    contentSize_ = size;
    markTransformDirty();
}
void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    markTransformDirty();
}
void Node::setScaleX(float scale) {
    scaleX_ = scale;
    markTransformDirty();
}
void Node::setScaleY(float scale) {
    scaleY_ = scale;
    markTransformDirty();
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}
void Node::setTurn(float degrees) {
    turn_ = degrees;
    markTransformDirty();
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// ---- tree ----

namespace {
std::uint64_t& treeGenerationCounter() {
    static std::uint64_t generation = 0;
    return generation;
}
}  // namespace

// Comparing this with an earlier value tells a caller whether a node was attached, detached or
// reordered since. The count is shared by the whole process, not kept per tree.
std::uint64_t Node::treeGeneration() {
    return treeGenerationCounter();
}

void Node::insertChild(std::shared_ptr<Node> child) {
    ++treeGenerationCounter();
    child->orderOfArrival_ = nextArrival();
    auto at =
        std::upper_bound(children_.begin(), children_.end(), child->zOrder_,
                         [](int z, const std::shared_ptr<Node>& n) { return z < n->zOrder_; });
    children_.insert(at, std::move(child));
}

void Node::addChild(std::shared_ptr<Node> child, int zOrder, int tag) {
    if (!child) return;
    if (child->parent_ || child.get() == this) {
        log("addChild: node already has a parent; not added");
        return;
    }
    // zOrder_ must be set before insertChild(), which sorts by it, and parent_ before onEnter(),
    // where an override may look up the tree.
    child->zOrder_ = zOrder;
    if (tag != kNoTag) child->tag_ = tag;
    child->parent_ = this;
    Node* raw = child.get();
    insertChild(std::move(child));
    if (running_) raw->onEnter();
}

void Node::detachChild(std::size_t index, bool cleanup) {
    ++treeGenerationCounter();
    std::shared_ptr<Node> child = std::move(children_[index]);
    children_.erase(children_.begin() + std::ptrdiff_t(index));
    // The child has left children_ by now, but parent_ is still set, so onExit() and cleanup() can
    // look upward. With a Director present the reference is then handed to releaseLater() instead
    // of being dropped here.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    if (Director* d = Director::current()) d->releaseLater(std::move(child));
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() != child) continue;
        // The child changes place without onExit() or onEnter(). It lands after siblings of equal
        // order even when zOrder is unchanged, which draws it above them.
        std::shared_ptr<Node> keep = std::move(children_[i]);
        children_.erase(children_.begin() + std::ptrdiff_t(i));
        keep->zOrder_ = zOrder;
        insertChild(std::move(keep));
        return;
    }
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

void Node::setZOrder(int zOrder) {
    if (parent_)
        parent_->reorderChild(this, zOrder);
    else
        zOrder_ = zOrder;
}

// ---- geometry ----

Affine Node::nodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    float cr, sr, ct, st;
    cosSinDegrees(rotation_, cr, sr);
    cosSinDegrees(turn_, ct, st);
    // turn_ narrows the x axis by its cosine: 60 degrees halves the width, 90 turns the node
    // edge-on and 180 mirrors it.
    float sx = scaleX_ * ct;
    float sy = scaleY_;
    Affine m{cr * sx, -sr * sx, sr * sy, cr * sy, 0, 0};
    float ax = anchor_.x * contentSize_.width;
    float ay = anchor_.y * contentSize_.height;
    // The offset makes the anchor point land on position_. Size 100 by 50, anchor 0.5, 0.5 and
    // position 200, 100, with no rotation or scaling, give tx = 150 and ty = 75.
    m.tx = position_.x - (m.a * ax + m.c * ay);
    m.ty = position_.y - (m.b * ax + m.d * ay);
    transform_ = m;
    transformDirty_ = false;
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine m = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
    return m;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return nodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

// ---- actions ----

Action* Node::runAction(std::shared_ptr<Action> action) {
    if (!action) return nullptr;
    Action* raw = action.get();
    // On a node that isn't running the action is added paused, and onEnter() resumes it.
    Director::shared().actionManager().add(std::move(action), this, !running_);
    return raw;
}

void Node::stopAllActions() {
    Director::shared().actionManager().removeAllFromTarget(this);
}
void Node::stopAction(Action* action) {
    Director::shared().actionManager().remove(action);
}
void Node::stopActionByTag(int tag) {
    Director::shared().actionManager().removeByTag(this, tag);
}
Action* Node::getActionByTag(int tag) const {
    return Director::shared().actionManager().getByTag(this, tag);
}
std::size_t Node::numberOfRunningActions() const {
    return Director::shared().actionManager().countForTarget(this);
}

// ---- timers ----

void Node::schedule(const std::string& name, std::function<void(float)> callback, float interval) {
    Director::shared().scheduler().schedule(this, name, std::move(callback), interval, !running_);
}

void Node::scheduleOnce(const std::string& name, std::function<void(float)> callback, float delay) {
    Director::shared().scheduler().schedule(this, name, std::move(callback), delay, !running_, 0);
}

void Node::unschedule(const std::string& name) {
    Director::shared().scheduler().unschedule(this, name);
}
void Node::unscheduleAll() {
    Director::shared().scheduler().unscheduleAll(this);
}
bool Node::isScheduled(const std::string& name) const {
    return Director::shared().scheduler().isScheduled(this, name);
}

// ---- life cycle ----

void Node::onEnter() {
    // Set before the loop: a child added by an override then enters through addChild(), and the
    // running_ test below skips it.
    running_ = true;
    Director& d = Director::shared();
    d.scheduler().resumeTarget(this);
    d.actionManager().resumeTarget(this);
    // Index loop: an onEnter override may add children.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (!children_[i]->running_) children_[i]->onEnter();
}

void Node::onExit() {
    running_ = false;
    Director& d = Director::shared();
    d.scheduler().pauseTarget(this);
    d.actionManager().pauseTarget(this);
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->running_) children_[i]->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->cleanup();
}

// ---- drawing ----

void Node::draw(Renderer&, const DrawState&) {}

void Node::visit(Renderer& renderer, const DrawState& parentState) {
    if (!visible_) return;
    DrawState state;
    state.transform = parentState.transform * nodeToParentTransform();
    // Adding 127 rounds to nearest: 200 times 200 is 40000, which gives 157 where plain division
    // would give 156.
    state.opacity = std::uint8_t((unsigned(parentState.opacity) * opacity_ + 127) / 255);
    state.color = color_;
    state.node = this;
    std::size_t i = 0;
    // Children with a negative zOrder_ are drawn behind this node's own content and the rest in
    // front. Because children_ is sorted, one index splits the two groups.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(renderer, state);
    draw(renderer, state);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, state);
}

}  // namespace eng
