#include "eng/Action.h"

#include <algorithm>
#include <functional>

#include "eng/Node.h"
#include "eng/Scheduler.h"

namespace eng {

void Action::start(Node* target) {
    target_ = target;
    done_ = false;
}

void Action::stop() {
    done_ = true;
}

IntervalAction::IntervalAction(double duration) : duration_(duration > 0 ? duration : 0) {}

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

double IntervalAction::advance(double dt) {
    if (isDone()) return dt;
    elapsed_ += dt;
    if (elapsed_ + Scheduler::kTimeTolerance >= duration_) {
        update(1.0);
        finish();
        return std::max(0.0, elapsed_ - duration_);
    }
    update(elapsed_ / duration_);
    return 0;
}

struct ActionManager::Entry {
    std::shared_ptr<Action> action;
    Node* target;
    std::weak_ptr<Node> keepAlive;
    bool paused;
    bool dead;
    // Frame in which the action was added or resumed; it advances from the frame after.
    std::uint64_t sinceFrame;
};

// Stopping marks the action done, so a composite running a callback that stopped it returns at
// once instead of starting its next step.
void ActionManager::retire(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    e.action->stop();
}

// Every node destructor asks to remove its actions; most have none, so only a real removal
// costs a purge.
void ActionManager::retireWhere(const std::function<bool(const Entry&)>& match, bool firstOnly) {
    bool any = false;
    for (auto& e : entries_) {
        if (e.dead || !match(e)) continue;
        retire(e);
        any = true;
        if (firstOnly) break;
    }
    if (!any) return;
    needsPurge_ = true;
    if (updating_ == 0) purge();
}

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

void ActionManager::add(std::shared_ptr<Action> action, Node* target, bool paused) {
    if (!action || !target) return;
    action->start(target);
    entries_.push_back(
        Entry{std::move(action), target, target->weak_from_this(), paused, false, frame_});
}

void ActionManager::remove(Action* action) {
    retireWhere([action](const Entry& e) { return e.action.get() == action; }, true);
}

void ActionManager::removeAllFromTarget(const Node* target) {
    retireWhere([target](const Entry& e) { return e.target == target; }, false);
}

void ActionManager::removeByTag(const Node* target, int tag) {
    retireWhere([=](const Entry& e) { return e.target == target && e.action->tag() == tag; }, true);
}

void ActionManager::removeEverything() {
    retireWhere([](const Entry&) { return true; }, false);
}

Action* ActionManager::getByTag(const Node* target, int tag) const {
    for (const auto& e : entries_)
        if (!e.dead && e.target == target && e.action->tag() == tag) return e.action.get();
    return nullptr;
}

std::size_t ActionManager::countForTarget(const Node* target) const {
    return std::size_t(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.dead && e.target == target;
    }));
}

std::size_t ActionManager::count() const {
    return std::size_t(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void ActionManager::pauseTarget(const Node* target) {
    for (auto& e : entries_)
        if (e.target == target) e.paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    for (auto& e : entries_) {
        if (e.target != target || !e.paused) continue;
        e.paused = false;
        e.sinceFrame = frame_;
    }
}

void ActionManager::beginFrame() {
    ++frame_;
}

void ActionManager::update(float dt) {
    ++updating_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        {
            const Entry& e = entries_[i];
            if (e.dead || e.paused || e.sinceFrame >= frame_) continue;
        }
        // Callbacks may add actions (growing the vector) or drop the last owner of the node;
        // the raw action stays valid because removal is deferred to purge().
        Action* action = entries_[i].action.get();
        std::shared_ptr<Node> keep = entries_[i].keepAlive.lock();
        action->advance(dt);
        if (action->isDone() && !entries_[i].dead) {
            entries_[i].dead = true;
            needsPurge_ = true;
        }
    }
    --updating_;
    if (updating_ == 0) purge();
}

void ActionManager::purge() {
    if (!needsPurge_) return;
    needsPurge_ = false;
    // Moving the dead entries out first lets their destructors (which may release nodes that
    // stop further actions) run on a consistent list.
    std::vector<std::shared_ptr<Action>> graveyard;
    auto split = std::stable_partition(entries_.begin(), entries_.end(),
                                       [](const Entry& e) { return !e.dead; });
    for (auto it = split; it != entries_.end(); ++it) graveyard.push_back(std::move(it->action));
    entries_.erase(split, entries_.end());
    ++updating_;
    graveyard.clear();
    --updating_;
    if (needsPurge_) purge();
}

}  // namespace eng
