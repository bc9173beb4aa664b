/*
 * Turns scripted input into calls on the shared director. Touches and the back key are only
 * queued, and frame() then runs the main loop, so gestures alternate queueing with frames.
 * Edit-box changes and notifications act at once instead. Lookups walk the running scene
 * depth-first and return raw pointers into it, good only while the scene keeps those nodes.
 */
#include "eng/testing/Harness.h"

#include <cmath>

#include "eng/NotificationCenter.h"
#include "eng/Scheduler.h"

namespace eng::testing {
namespace {

// Tests a node before its children, so with several matches the outermost on the earliest branch
// wins. A null root, as with no running scene, gives null.
EditBox* findEditBox(Node* node, const std::function<bool(EditBox&)>& match) {
    if (!node) return nullptr;
    if (auto* box = dynamic_cast<EditBox*>(node); box && match(*box)) return box;
    for (const auto& child : node->children())
        if (EditBox* found = findEditBox(child.get(), match)) return found;
    return nullptr;
}

MenuItemImage* findItem(Node* node, const std::string& file) {
    if (!node) return nullptr;
    if (auto* item = dynamic_cast<MenuItemImage*>(node)) {
        // Only the direct parent counts: an item wrapped in another node inside a menu is not
        // returned. A failed check does not end the search, so a disabled item is passed over for
        // a later one with the same picture.
        auto* menu = dynamic_cast<Menu*>(item->parent());
        if (item->normalFile() == file && item->isEnabled() && item->isVisibleInTree() && menu &&
            menu->isEnabled())
            return item;
    }
    for (const auto& child : node->children())
        if (MenuItemImage* found = findItem(child.get(), file)) return found;
    return nullptr;
}

}  // namespace

Harness::Harness(Size windowSize, float dt)
    : dt_(dt), poster_([](const std::string& name, const std::string& text) {
          NotificationCenter::shared().post(name, text);
      }) {
    // The reset comes first so that the renderer goes to the director the frames will use.
    Director::resetShared(windowSize);
    Director::shared().setRenderer(&renderer_);
}

Harness::~Harness() {
    // This body runs before the members are destroyed, so both renderers still exist during the
    // reset.
    Director::resetShared();
}

void Harness::setRecording(bool record) {
    recording_ = record;
    // The cast gives both branches a common pointer type. While recording is off, renderer_ keeps
    // the records it already had.
    Director::shared().setRenderer(record ? static_cast<Renderer*>(&renderer_) : &null_);
}

void Harness::run(std::shared_ptr<Scene> scene) {
    Director::shared().runWithScene(std::move(scene));
}

void Harness::frame() {
    if (beforeFrame_) beforeFrame_();
    Director::shared().mainLoop(dt_);
    if (afterFrame_) afterFrame_();
}

void Harness::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void Harness::advance(double seconds) {
    if (seconds <= 0 || dt_ <= 0) return;
    // Rounding in seconds / dt must not add a frame (0.2 / (1/60) is 12.000000x).
    auto count = static_cast<long>(std::ceil(seconds / dt_ - Scheduler::kTimeTolerance / dt_));
    for (long i = 0; i < count; ++i) frame();
}

void Harness::touchDown(Vec2 point, int id) {
    Director::shared().queueTouch(TouchPhase::Began, id, point);
}
void Harness::touchMove(Vec2 point, int id) {
    Director::shared().queueTouch(TouchPhase::Moved, id, point);
}
void Harness::touchUp(Vec2 point, int id) {
    Director::shared().queueTouch(TouchPhase::Ended, id, point);
}
void Harness::touchCancel(Vec2 point, int id) {
    Director::shared().queueTouch(TouchPhase::Cancelled, id, point);
}

void Harness::tap(Vec2 point, int id) {
    touchDown(point, id);
    frame();
    touchUp(point, id);
    frame();
}

void Harness::swipe(Vec2 from, Vec2 to, double seconds, int id) {
    touchDown(from, id);
    frame();
    // At least one move is sent, so a swipe of 0 seconds jumps straight to the end point. With dt
    // 1/60, 0.1 seconds gives 6 moves, at t = 1/6, 2/6 and so on up to 1.
    auto steps = std::max(1L, static_cast<long>(std::lround(seconds / dt_)));
    for (long i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        touchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, id);
        frame();
    }
    touchUp(to, id);
    frame();
}

void Harness::hold(Vec2 point, double seconds, int id) {
    touchDown(point, id);
    frame();
    // Runs no frames for zero or negative seconds, which leaves a plain tap.
    advance(seconds);
    touchUp(point, id);
    frame();
}

void Harness::backKey() {
    Director::shared().queueBackKey();
    frame();
}

MenuItemImage* Harness::findMenuItem(const std::string& normalFile) const {
    return findItem(Director::shared().runningScene(), normalFile);
}

bool Harness::press(const std::string& normalFile) {
    MenuItemImage* item = findMenuItem(normalFile);
    if (!item) return false;
    Size size = item->contentSize();
    // The point is worked out before the tap, and the item is not touched afterwards, since its
    // own action may remove it from the scene.
    tap(item->convertToWorldSpace({size.width / 2, size.height / 2}));
    return true;
}

bool Harness::setEditBoxText(EditBox* box, const std::string& text) {
    if (!box) return false;
    box->beginEditing();
    box->setText(text);
    box->endEditing();
    frame();
    return true;
}

bool Harness::setEditBoxText(int tag, const std::string& text) {
    return setEditBoxText(findEditBoxByTag(tag), text);
}

EditBox* Harness::findEditBoxByPlaceholder(const std::string& placeholder) const {
    return findEditBox(Director::shared().runningScene(),
                       [&](EditBox& b) { return b.placeholder() == placeholder; });
}

EditBox* Harness::findEditBoxByTag(int tag) const {
    return findEditBox(Director::shared().runningScene(),
                       [&](EditBox& b) { return b.tag() == tag; });
}

bool Harness::postNotification(const std::string& name, const std::string& text) {
    if (!poster_) return false;
    // The result tells only that a poster was called, not that anyone was listening.
    poster_(name, text);
    return true;
}

void Harness::enterBackground() {
    Director::shared().enterBackground();
}
void Harness::enterForeground() {
    Director::shared().enterForeground();
}

}  // namespace eng::testing
