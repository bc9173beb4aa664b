/*
 * Delivers named notifications to registered callbacks in the order they were added. Removing an
 * observer only marks its entry, and marked entries are erased once no post is running, so the
 * indices of a running loop stay valid.
 */
#include "eng/NotificationCenter.h"

#include <algorithm>
#include <utility>

namespace eng {

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter centre;
    return centre;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name,
                                     Callback callback) {
    observers_.push_back({owner, name, std::move(callback)});
}

void NotificationCenter::removeObserver(const void* owner) {
    for (auto& o : observers_)
        if (o.owner == owner) o.removed = true;
    compactIfIdle();
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    for (auto& o : observers_)
        if (o.owner == owner && o.name == name) o.removed = true;
    compactIfIdle();
}

void NotificationCenter::post(const std::string& name, const std::string& object) {
    // posting_ is a depth, not a flag: a callback may post again, and the inner post must not
    // compact the list that the outer loop is walking.
    ++posting_;
    // Observers added by a callback land past `count` and wait for the next post.
    const std::size_t count = observers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // removed is read at each step, so an observer dropped by an earlier callback in this post
        // is no longer called.
        if (observers_[i].removed || observers_[i].name != name) continue;
        // A copy: the callback may add observers and so move the vector's storage under it.
        Callback callback = observers_[i].callback;
        callback(object);
    }
    --posting_;
    compactIfIdle();
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(std::count_if(
        observers_.begin(), observers_.end(),
        [&](const Observer& o) { return !o.removed && (name.empty() || o.name == name); }));
}

void NotificationCenter::clear() {
    for (auto& o : observers_) o.removed = true;
    compactIfIdle();
}

void NotificationCenter::compactIfIdle() {
    if (posting_ > 0) return;
    std::erase_if(observers_, [](const Observer& o) { return o.removed; });
}

}  // namespace eng
