#pragma once
// The whole-request deadline. libmicrohttpd's own time-out restarts with every byte, so a client
// sending one byte every few seconds would hold its connection for ever; this clock runs from
// accept and closes, unanswered, every connection whose request has not fully arrived in time.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "LogSink.h"

struct MHD_Connection;

namespace server {

class ConnectionDeadlines {
  public:
    ConnectionDeadlines(std::chrono::milliseconds deadline, LogSink log);
    ~ConnectionDeadlines();

    /// Starts the sweeping thread; stop() (or the destructor) ends it.
    void start();
    void stop();

    void started(MHD_Connection* connection, int socket);
    /// The request is whole (or refused): its clock stops.
    void answered(MHD_Connection* connection);
    /// Called before the library closes the socket, so the sweeper never touches a reused one.
    void closed(MHD_Connection* connection);
    [[nodiscard]] std::size_t open();

  private:
    struct Entry {
        int socket;
        std::chrono::steady_clock::time_point accepted;
        bool done;
    };
    void sweep();

    std::chrono::milliseconds deadline_;
    LogSink log_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<MHD_Connection*, Entry> entries_;
    bool stopping_ = false;
    std::thread sweeper_;
};

/// Passes at most a few lines a second to `log` and then says how many it dropped, so a flood
/// of refused connections cannot flood the log as well.
class LogRateLimit {
  public:
    explicit LogRateLimit(LogSink log) : log_(std::move(log)) {}
    void write(const std::string& line);

  private:
    static constexpr int kLinesPerSecond = 5;
    LogSink log_;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point windowStart_{};
    int inWindow_ = 0;
    long dropped_ = 0;
};

}  // namespace server
