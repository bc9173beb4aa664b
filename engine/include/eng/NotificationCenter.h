#pragma once
// Named notifications from the host or one part of the game to any observers: the host's pause
// and exit requests reach whichever scene is running without knowing it.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class NotificationCenter {
  public:
    /// Receives the text the poster attached (may be empty).
    using Callback = std::function<void(const std::string& object)>;

    /// The process-wide centre the game and the hosts use.
    static NotificationCenter& shared();

    /// Registers `callback` for notifications called `name` on behalf of `owner`, which is only
    /// used as a handle for removal and never dereferenced. One owner may observe many names,
    /// and the same name more than once.
    void addObserver(const void* owner, const std::string& name, Callback callback);
    /// Removes every observation by `owner`. Safe from inside a callback, also of another
    /// observer: a removed observer is never called afterwards, not even later in the same post.
    void removeObserver(const void* owner);
    /// Removes `owner`'s observations of `name` only. Same safety as above.
    void removeObserver(const void* owner, const std::string& name);
    /// Calls the observers of `name` in the order they were added. Observers added during the
    /// post are not called by it. Posting from inside a callback is allowed.
    void post(const std::string& name, const std::string& object = {});

    /// Live observations of `name` (all names when empty).
    [[nodiscard]] std::size_t observerCount(const std::string& name = {}) const;
    /// Drops every observer (tests).
    void clear();

  private:
    struct Observer {
        const void* owner;
        std::string name;
        Callback callback;
        bool removed = false;
    };
    void compactIfIdle();

    std::vector<Observer> observers_;
    int posting_ = 0;  // nesting depth of post(); removals are only marked while it is above 0
};

}  // namespace eng
