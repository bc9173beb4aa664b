#pragma once
// The store's only writer: one thread owns the write connection and runs every write request on
// it. Requests that arrive while a commit is syncing wait together and then run as one
// transaction with one commit (and so one sync of the log), each inside its own savepoint so one
// that fails leaves the others intact. A caller returns only after the commit that holds its
// change has finished: success means the change is on disk.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "SqliteConnection.h"

namespace server {

class StoreWriter {
  public:
    /// A write request: runs on the write connection inside the group's transaction; false
    /// undoes whatever it did.
    using Job = std::function<bool(SqliteConnection&)>;

    /// `connection` must outlive the writer; its mutex is held for each whole group.
    /// `maxGroup` bounds how many requests share one transaction.
    explicit StoreWriter(SqliteConnection& connection, std::size_t maxGroup = 512);
    /// Finishes every request already queued, then stops.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    /// Runs `job` and waits for its commit. False when the job failed or its group could not be
    /// committed; either way nothing of it was stored.
    bool run(const Job& job);

  private:
    struct Pending {
        const Job* job;
        bool ok = false;
        bool done = false;
    };

    enum class Outcome { Stored, Undone, Broken };

    void loop();
    void runGroup(std::deque<Pending*>& group);
    Outcome runOne(const Job& job);

    SqliteConnection& connection_;
    std::size_t maxGroup_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<Pending*> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace server
