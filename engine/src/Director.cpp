/*
 * Runs the game frame by frame: mainLoop delivers queued input and finished HTTP responses,
 * advances the scheduler and actions, moves scene switches along and draws. Touches, back keys and
 * scene replacements are stored when they arrive and take effect at fixed points of the frame. A
 * touch is bound to an owner at its Began, and its later phases follow that binding in touches_.
 * Nodes released during a frame wait in releaseQueue_ until the frame is over.
 */
#include "eng/Director.h"

#include <algorithm>

#include "InputTargets.h"
#include "eng/EditBox.h"
#include "eng/HttpClient.h"
#include "eng/Layer.h"
#include "eng/Menu.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"

namespace eng {
namespace {

struct Holder {
    std::unique_ptr<Director> director;
    bool destroyed = false;
    ~Holder() {
        // Dropped explicitly so that destroyed is still false while the director tears down and
        // turns true only afterwards.
        director.reset();
        destroyed = true;
    }
};

Holder& holder() {
    static Holder h;
    return h;
}

// The director whose destructor is running: its scenes' nodes still reach it while they go,
// although the holder's pointer is already cleared.
Director* dying = nullptr;

}  // namespace

// Who owns a touch from its Began on: the menu or edit box that claimed it, the layers, or
// nobody (began during a scene switch).
struct Director::TouchBinding {
    enum class Owner { Menu, EditBox, Layers, Nobody };
    Touch touch;
    Owner owner = Owner::Nobody;
    std::weak_ptr<Node> claimer;
};

Director& Director::shared() {
    Holder& h = holder();
    if (!h.director) {
        if (dying) return *dying;
        h.director.reset(new Director());
    }
    return *h.director;
}

// Unlike shared, this never creates a director, so destructors such as EditBox's can ask for one
// during shutdown without bringing a new one to life.
Director* Director::current() {
    Holder& h = holder();
    if (h.destroyed) return nullptr;
    return h.director ? h.director.get() : dying;
}

void Director::resetShared(Size windowSize) {
    Holder& h = holder();
    // Teardown runs while the holder still points at the old director, so exit handlers that ask
    // for the director reach the one they belong to. The reset below installs the new director
    // before it deletes the old one, whose destructor then repeats the teardown.
    if (h.director) h.director->teardown();
    h.director.reset(new Director());
    h.director->setWindowSize(windowSize);
}

Director::Director() : inputTargets_(std::make_unique<InputTargetCache>()) {}

Director::~Director() {
    teardown();
}

void Director::teardown() {
    // Scenes go first, while the scheduler and action manager their nodes unregister from exist.
    input_.clear();
    touches_.clear();
    if (focused_) focused_->endEditing();
    focused_ = nullptr;
    pending_.reset();
    outgoing_.reset();
    if (running_) {
        // Moved to a local first, so running_ is already null while the scene's exit handlers run.
        auto scene = std::move(running_);
        scene->onExit();
        scene->cleanup();
    }
    while (!releaseQueue_.empty()) {
        auto batch = std::move(releaseQueue_);
        // A moved-from container need not be empty, so it is cleared explicitly; the batch itself
        // dies at the end of each pass.
        releaseQueue_.clear();
    }
    scheduler_.unscheduleEverything();
    actions_.removeEverything();
}

void Director::setWindowSize(Size size) {
    windowSize_ = size;
    visible_ = {0, 0, size.width, size.height};
}

// ---- scenes ----

void Director::setRunning(std::shared_ptr<Scene> scene) {
    // Touches that began in the old scene must not reach the new one. With their bindings gone,
    // their later moves and ends find no entry in dispatchTouch and are ignored.
    touches_.clear();
    std::shared_ptr<Scene> old = std::move(running_);
    if (old) {
        old->onExit();
        old->cleanup();
    }
    running_ = std::move(scene);
    inputTargets_->clear();
    if (running_) running_->onEnter();
    // During a wipe outgoing_ also holds the old scene, which goes on being drawn, so its release
    // is left to the end of the wipe.
    if (old && outgoing_ != old) releaseLater(std::move(old));
}

// Switches at once, even in the middle of a frame, and drops a waiting replacement; replaceScene
// leaves the switch to applyPendingScene.
void Director::runWithScene(std::shared_ptr<Scene> scene) {
    pending_.reset();
    setRunning(std::move(scene));
}

void Director::replaceScene(std::shared_ptr<Scene> scene, TransitionKind transition,
                            double seconds) {
    if (!scene) return;
    // A second call before the switch overwrites the first, so only the scene requested last is
    // entered.
    pending_ = std::move(scene);
    pendingTransition_ = transition;
    pendingSeconds_ = seconds;
}

void Director::advanceTransition(float dt) {
    if (!transition_.active) return;
    transition_.elapsed += dt;
    // The tolerance lets a sum that rounding has left just short of the duration still finish the
    // wipe on this frame.
    if (transition_.elapsed + Scheduler::kTimeTolerance >= transition_.duration) {
        transition_ = TransitionState{};
        releaseLater(std::move(outgoing_));
        outgoing_.reset();
        return;
    }
    // With 0.1 s elapsed of 0.5 s, progress is 0.2.
    transition_.progress = float(transition_.elapsed / transition_.duration);
}

void Director::applyPendingScene() {
    if (!pending_) return;
    // Taken out of pending_ before any handler runs, so a replaceScene called from onExit or
    // onEnter is kept for the next frame.
    std::shared_ptr<Scene> next = std::move(pending_);
    if (transition_.active) {  // a new switch cuts the running wipe short
        transition_ = TransitionState{};
        releaseLater(std::move(outgoing_));
        outgoing_.reset();
    }
    // A wipe needs a running scene to leave and a positive duration; otherwise the switch is
    // immediate.
    bool wipe = pendingTransition_ != TransitionKind::None && running_ && pendingSeconds_ > 0;
    if (wipe) {
        // Must be set before setRunning, which compares the old scene with outgoing_ to decide
        // whether to release it.
        outgoing_ = running_;
        transition_ = TransitionState{true, pendingTransition_, 0, pendingSeconds_, 0};
    }
    setRunning(std::move(next));
}

// ---- the frame ----

void Director::mainLoop(float dt) {
    inFrame_ = true;
    ++frame_;
    time_ += dt;
    lastDt_ = dt;
    scheduler_.beginFrame();
    actions_.beginFrame();

    // Input and HTTP responses are delivered even while paused_ is set; the pause stops only the
    // scheduler and the actions.
    dispatchInput();
    HttpClient::shared().dispatchCompleted();
    if (!paused_) {
        scheduler_.update(dt);
        actions_.update(dt);
    }
    // The running wipe advances before a new switch is applied, so a wipe that starts in this
    // frame is drawn at progress 0 instead of being one step ahead.
    advanceTransition(dt);
    applyPendingScene();
    drawFrame();

    inFrame_ = false;
    // Destructors of released nodes may release more; drain until quiet.
    while (!releaseQueue_.empty()) {
        auto batch = std::move(releaseQueue_);
        releaseQueue_.clear();
    }
}

void Director::drawFrame() {
    if (!renderer_) return;
    FrameInfo info{windowSize_, frame_, time_, displayStats_, lastDt_};
    renderer_->beginFrame(info);
    DrawState root;
    if (outgoing_ && transition_.active) {
        // Both scenes are drawn during a wipe, the incoming one first, each in its own beginScene
        // and endScene pair so the renderer can tell them apart by role.
        renderer_->beginScene({SceneView::Role::Incoming, transition_.progress});
        if (running_) running_->visit(*renderer_, root);
        renderer_->endScene();
        renderer_->beginScene({SceneView::Role::Outgoing, transition_.progress});
        outgoing_->visit(*renderer_, root);
        renderer_->endScene();
    } else if (running_) {
        renderer_->beginScene({SceneView::Role::Only, 0});
        running_->visit(*renderer_, root);
        renderer_->endScene();
    }
    renderer_->endFrame();
}

void Director::releaseLater(std::shared_ptr<Node> node) {
    if (!node) return;
    // A node may be released from one of its own handlers, and freeing it at once would destroy
    // the object whose method is still running.
    if (inFrame_)
        releaseQueue_.push_back(std::move(node));
    else
        node.reset();
}

// ---- input ----

void Director::queueTouch(TouchPhase phase, int id, Vec2 location) {
    input_.push_back({InputEvent::Kind::Touch, phase, id, location});
}

void Director::queueBackKey() {
    InputEvent e;
    e.kind = InputEvent::Kind::BackKey;
    input_.push_back(e);
}

void Director::noteEditEnded(const EditBox& box, const std::string& text, bool byReturnKey) const {
    // inFrame_ tells the observer whether editing ended inside mainLoop, for example through a
    // touch elsewhere, or through a call from outside it.
    if (editObserver_) editObserver_(box, text, byReturnKey, inFrame_);
}

void Director::dispatchInput() {
    // Events a handler queues wait for the next frame. Most frames have none, and an empty
    // deque still allocates, so the common case stays allocation-free.
    if (input_.empty()) return;
    std::deque<InputEvent> events;
    events.swap(input_);
    for (const InputEvent& e : events) {
        if (inputObserver_) inputObserver_(frame_, e);
        if (e.kind == InputEvent::Kind::BackKey)
            dispatchBackKey();
        else
            dispatchTouch(e);
    }
}

void Director::dispatchBackKey() {
    if (!running_ || transition_.active) return;
    // A true result consumes the key. Otherwise it goes to the topmost layer that has back keys
    // enabled, and to no other.
    if (backKeyFirst_ && backKeyFirst_()) return;
    const auto targets = inputTargets_->of(*running_);
    for (auto it = targets->layers.rbegin(); it != targets->layers.rend(); ++it) {
        Layer* layer = *it;
        if (layer->isBackKeyEnabled()) {
            layer->onBackKey();
            return;
        }
    }
}

namespace {

void sendToLayers(const std::vector<Layer*>& layers, TouchPhase phase, const TouchSet& set) {
    // Topmost first; a handler may remove a later layer, which then no longer runs.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        Layer* layer = *it;
        // Checked anew for each layer, since a handler that ran earlier in this loop may have
        // switched off its touches.
        if (!layer->isRunning() || !layer->isTouchEnabled()) continue;
        switch (phase) {
            case TouchPhase::Began:
                layer->onTouchesBegan(set);
                break;
            case TouchPhase::Moved:
                layer->onTouchesMoved(set);
                break;
            case TouchPhase::Ended:
                layer->onTouchesEnded(set);
                break;
            case TouchPhase::Cancelled:
                layer->onTouchesCancelled(set);
                break;
        }
    }
}

}  // namespace

void Director::dispatchTouch(const InputEvent& e) {
    auto found = std::find_if(touches_.begin(), touches_.end(),
                              [&](const TouchBinding& b) { return b.touch.id == e.id; });
    if (e.phase == TouchPhase::Began) {
        if (found != touches_.end()) {  // a second Began without an end: end the first one
            InputEvent cancel = e;
            cancel.phase = TouchPhase::Cancelled;
            cancel.location = found->touch.location;
            // The recursive call takes the path below and erases the old binding, so found is
            // invalid afterwards and is not used again.
            dispatchTouch(cancel);
        }
        beginTouch(Touch{e.id, e.location, e.location, e.location});
        return;
    }
    if (found == touches_.end()) return;
    // A copy is needed because a handler may change touches_, for example by running another
    // scene, and because the last phase is delivered after the entry is erased. Began at x 10 and
    // Moved to 12 gives previous 10 and location 12; a move to 15 then gives 12 and 15.
    TouchBinding binding = *found;
    binding.touch.previousLocation = binding.touch.location;
    binding.touch.location = e.location;
    if (e.phase == TouchPhase::Moved)
        *found = binding;
    else
        touches_.erase(found);
    continueTouch(binding, e.phase);
}

void Director::beginTouch(const Touch& touch) {
    TouchBinding binding;
    binding.touch = touch;
    if (!running_ || transition_.active) {
        touches_.push_back(binding);  // owned by nobody: its moves and end go nowhere
        return;
    }
    // Focus loss first: the delegate's reaction may change the tree the claim is tested on.
    if (focused_ && !focused_->containsWorldPoint(touch.location)) focused_->endEditing();
    // Fetched only now, after endEditing, so the lists reflect what the delegate may have changed.
    const auto targets = inputTargets_->of(*running_);
    // Claimers are asked from the topmost down, and the first to accept keeps the touch; layers
    // get it only when none does.
    for (auto it = targets->claimers.rbegin(); it != targets->claimers.rend(); ++it) {
        if (auto* menu = dynamic_cast<Menu*>(*it); menu && menu->touchBegan(touch)) {
            binding.owner = TouchBinding::Owner::Menu;
            binding.claimer = menu->weak_from_this();
            break;
        }
        auto* box = dynamic_cast<EditBox*>(*it);
        if (box && box->isVisibleInTree() && box->containsWorldPoint(touch.location)) {
            binding.owner = TouchBinding::Owner::EditBox;
            binding.claimer = box->weak_from_this();
            break;
        }
    }
    if (binding.owner != TouchBinding::Owner::Nobody) {
        touches_.push_back(binding);
        return;
    }
    binding.owner = TouchBinding::Owner::Layers;
    // Bound before the layers hear of it: a handler that runs another scene clears touches_, and a
    // binding added afterwards would survive into that scene.
    touches_.push_back(binding);
    sendToLayers(targets->layers, TouchPhase::Began, {touch});
}

void Director::continueTouch(const TouchBinding& binding, TouchPhase phase) {
    // The lock keeps the claimer alive through its handler. If it is already gone, the casts give
    // null and the event is dropped.
    std::shared_ptr<Node> claimer = binding.claimer.lock();
    const Touch& touch = binding.touch;
    switch (binding.owner) {
        case TouchBinding::Owner::Menu:
            if (auto* menu = dynamic_cast<Menu*>(claimer.get())) {
                if (phase == TouchPhase::Moved) menu->touchMoved(touch);
                if (phase == TouchPhase::Ended) menu->touchEnded(touch);
                if (phase == TouchPhase::Cancelled) menu->touchCancelled(touch);
            }
            return;
        case TouchBinding::Owner::EditBox:
            // Editing starts when the finger is lifted on the box, like a button press.
            if (auto* box = dynamic_cast<EditBox*>(claimer.get());
                box && phase == TouchPhase::Ended && box->isRunning() && box->isVisibleInTree() &&
                box->containsWorldPoint(touch.location))
                box->beginEditing();
            return;
        case TouchBinding::Owner::Layers:
            // The lists are fetched again for each phase, so a layer added after the Began also
            // receives the touch's moves and end.
            if (running_) sendToLayers(inputTargets_->of(*running_)->layers, phase, {touch});
            return;
        case TouchBinding::Owner::Nobody:
            return;
    }
}

void Director::setFocusedEditBox(EditBox* box) {
    // Not owned: an EditBox clears this pointer when its editing ends or it is destroyed.
    focused_ = box;
}

// ---- application life cycle ----

void Director::setApplicationHandlers(std::function<void()> onBackground,
                                      std::function<void()> onForeground) {
    onBackground_ = std::move(onBackground);
    onForeground_ = std::move(onForeground);
}

void Director::enterBackground() {
    if (lifeObserver_) lifeObserver_(true);
    if (onBackground_) onBackground_();
}

void Director::enterForeground() {
    if (lifeObserver_) lifeObserver_(false);
    if (onForeground_) onForeground_();
}

}  // namespace eng
