/*
 * Runs named callbacks for their targets, on each frame or at an interval. beginFrame() has to
 * advance the frame number before update(), because a timer fires only in a frame later than the
 * one that added or resumed it. Cancelling just marks a timer dead, and purge() deletes it when no
 * update is running, so callbacks may schedule and cancel timers, their own included.
 */
#include "eng/Scheduler.h"

#include <algorithm>

namespace eng {

struct Scheduler::Timer {
    // Serves only as an identity to compare; it is not dereferenced here.
    const void* target;
    std::string name;
    Callback callback;
    double interval;
    double elapsed = 0;
    int repeatsLeft;  // < 0 forever
    bool paused;
    bool dead = false;
    // Frame in which the timer was added or resumed; it counts time from the frame after.
    std::uint64_t sinceFrame;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Timer* Scheduler::find(const void* target, const std::string& name) const {
    for (const auto& t : timers_)
        if (!t->dead && t->target == target && t->name == name) return t.get();
    return nullptr;
}

// Target and name together identify a timer, so scheduling the pair again starts afresh with zero
// elapsed time. An interval of zero or less means each frame. `repeats` counts the runs after the
// first: 0 fires once, 2 fires three times.
void Scheduler::schedule(const void* target, const std::string& name, Callback callback,
                         float interval, bool paused, int repeats) {
    if (Timer* existing = find(target, name)) {
        // Replacing a running timer's callback would destroy it mid-call; retire it instead.
        existing->dead = true;
        needsPurge_ = true;
    }
    auto timer = std::make_unique<Timer>(Timer{target, name, std::move(callback),
                                               interval > 0 ? double(interval) : 0.0, 0, repeats,
                                               paused, false, frame_});
    // Each timer has its own allocation, so a reference to it stays valid when a callback makes
    // the vector grow.
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const void* target, const std::string& name) {
    if (Timer* t = find(target, name)) {
        t->dead = true;
        needsPurge_ = true;
    }
    if (updating_ == 0) purge();
}

void Scheduler::unscheduleAll(const void* target) {
    bool any = false;
    for (auto& t : timers_) {
        if (t->target != target || t->dead) continue;
        t->dead = true;
        any = true;
    }
    if (!any) return;
    needsPurge_ = true;
    if (updating_ == 0) purge();
}

void Scheduler::unscheduleEverything() {
    for (auto& t : timers_) t->dead = true;
    needsPurge_ = true;
    if (updating_ == 0) purge();
}

bool Scheduler::isScheduled(const void* target, const std::string& name) const {
    return find(target, name) != nullptr;
}

void Scheduler::pauseTarget(const void* target) {
    for (auto& t : timers_)
        if (t->target == target) t->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    for (auto& t : timers_) {
        if (t->target != target || !t->paused) continue;
        // The elapsed time is kept, so an interval continues from where the pause caught it.
        t->paused = false;
        t->sinceFrame = frame_;
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    for (const auto& t : timers_)
        if (!t->dead && t->target == target) return t->paused;
    return false;
}

void Scheduler::beginFrame() {
    ++frame_;
}

void Scheduler::update(float dt) {
    // A counter instead of a flag, so that an update() called from within a callback does not
    // purge timers the outer loop is still using.
    ++updating_;
    // Timers added by callbacks land at the end and wait for the next frame anyway; indexing
    // keeps the loop valid while the vector grows.
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer& t = *timers_[i];
        if (t.dead || t.paused || t.sinceFrame >= frame_) continue;
        if (t.interval == 0) {
            t.callback(dt);
        } else {
            t.elapsed += dt;
            // The tolerance absorbs rounding in the summed frame times, which could otherwise
            // delay a timer by a whole frame.
            if (t.elapsed + kTimeTolerance < t.interval) continue;
            // The callback gets the full time since it last ran, and the excess is not carried
            // over. With an interval of 0.5 and frames of 0.4, it runs once on the second frame
            // with 0.8.
            float sum = float(t.elapsed);
            t.elapsed = 0;
            t.callback(sum);
        }
        // The callback may have unscheduled or rescheduled this very timer.
        Timer& after = *timers_[i];
        // The comparison sees the count before the decrement. Starting at 1, the first run leaves
        // 0 and the second run finds 0 and retires the timer.
        if (!after.dead && after.repeatsLeft >= 0 && after.repeatsLeft-- == 0) {
            after.dead = true;
            needsPurge_ = true;
        }
    }
    --updating_;
    if (updating_ == 0) purge();
}

void Scheduler::purge() {
    if (!needsPurge_) return;
    needsPurge_ = false;
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->dead; });
}

std::size_t Scheduler::timerCount() const {
    return std::size_t(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->dead; }));
}

}  // namespace eng
