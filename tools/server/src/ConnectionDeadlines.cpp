/*
 * Times each connection from started() until answered() or closed(), while a background thread
 * shuts down those that overrun. The callbacks and the sweep share one map keyed by connection
 * pointer, under one mutex. answered() and closed() do nothing for a connection the map does not
 * hold. LogRateLimit stands apart: it counts lines in windows of a second under a mutex of its
 * own.
 */
#include "ConnectionDeadlines.h"

#include <sys/socket.h>

namespace server {

namespace {
constexpr std::chrono::milliseconds kSweepInterval{100};
}

ConnectionDeadlines::ConnectionDeadlines(std::chrono::milliseconds deadline, LogSink log)
    : deadline_(deadline), log_(std::move(log)) {}

ConnectionDeadlines::~ConnectionDeadlines() {
    stop();
}

void ConnectionDeadlines::start() {
    std::lock_guard lock(mutex_);
    if (sweeper_.joinable()) return;
    stopping_ = false;
    sweeper_ = std::thread([this] { sweep(); });
}

void ConnectionDeadlines::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The lock is released before the join: the sweeper must take the mutex again to leave its
    // wait, so joining while holding it would deadlock.
    wake_.notify_all();
    if (sweeper_.joinable()) sweeper_.join();
}

void ConnectionDeadlines::started(MHD_Connection* connection, int socket) {
    std::lock_guard lock(mutex_);
    entries_[connection] = Entry{socket, std::chrono::steady_clock::now(), false};
}

void ConnectionDeadlines::answered(MHD_Connection* connection) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(connection);
    if (it != entries_.end()) it->second.done = true;
}

void ConnectionDeadlines::closed(MHD_Connection* connection) {
    std::lock_guard lock(mutex_);
    entries_.erase(connection);
}

std::size_t ConnectionDeadlines::open() {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void ConnectionDeadlines::sweep() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kSweepInterval, [this] { return stopping_; })) {
        const auto now = std::chrono::steady_clock::now();
        int overdue = 0;
        for (auto& [connection, entry] : entries_) {
            // Overdue connections are found only at a sweep, so one with a 5000 ms deadline goes
            // at roughly 5000 to 5100 ms.
            if (entry.done || entry.socket < 0 || now - entry.accepted < deadline_) continue;
            // Shutting down (not closing) lets the library see the end and free the connection
            // on its own thread; the descriptor stays valid until closed() has run.
            shutdown(entry.socket, SHUT_RDWR);
            // Keeps later sweeps from shutting down and counting the same connection again while
            // its closed() is pending.
            entry.done = true;
            ++overdue;
        }
        if (overdue > 0) {
            log_("closed " + std::to_string(overdue) +
                 " connection(s) that had not sent a whole request within " +
                 std::to_string(deadline_.count()) + " ms");
        }
    }
}

void LogRateLimit::write(const std::string& line) {
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    if (now - windowStart_ >= std::chrono::seconds(1)) {
        // The summary waits for the next line after the window. Of 12 lines within a second 5
        // pass, and the line that opens a later window first reports 7 dropped.
        if (dropped_ > 0) log_(std::to_string(dropped_) + " similar library messages dropped");
        windowStart_ = now;
        inWindow_ = 0;
        dropped_ = 0;
    }
    if (inWindow_ < kLinesPerSecond) {
        ++inWindow_;
        log_(line);
    } else {
        ++dropped_;
    }
}

}  // namespace server
