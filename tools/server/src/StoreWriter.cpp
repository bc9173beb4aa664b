#include "StoreWriter.h"

#include <sqlite3.h>

#include <exception>

namespace server {

namespace {

constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";
constexpr const char* kSavepoint = "SAVEPOINT request";
constexpr const char* kRelease = "RELEASE request";
constexpr const char* kRollbackTo = "ROLLBACK TO request";

bool Run(SqliteConnection& connection, const char* sql) {
    return Query(connection, sql).step() == SQLITE_DONE;
}

}  // namespace

StoreWriter::StoreWriter(SqliteConnection& connection, std::size_t maxGroup)
    : connection_(connection),
      maxGroup_(maxGroup > 0 ? maxGroup : 1),
      thread_([this] { loop(); }) {}

StoreWriter::~StoreWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_one();
    thread_.join();
}

bool StoreWriter::run(const Job& job) {
    Pending pending{&job};
    std::unique_lock lock(mutex_);
    if (stopping_) return false;
    queue_.push_back(&pending);
    queued_.notify_one();
    finished_.wait(lock, [&] { return pending.done; });
    return pending.ok;
}

void StoreWriter::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        std::deque<Pending*> group;
        while (!queue_.empty() && group.size() < maxGroup_) {
            group.push_back(queue_.front());
            queue_.pop_front();
        }
        // Requests arriving from here on queue up for the next group while this one commits.
        lock.unlock();
        runGroup(group);
        lock.lock();
        for (Pending* p : group) p->done = true;
        finished_.notify_all();
    }
}

// A failed job is undone to its savepoint. When the group's transaction is lost (SQLite dropped
// it on a full disk or an I/O error, a savepoint could not be undone, the commit failed) every
// job of the group is reported failed, which is then the truth: nothing of it was stored.
void StoreWriter::runGroup(std::deque<Pending*>& group) {
    std::lock_guard connectionLock(connection_.mutex);
    if (!Run(connection_, kBegin)) return;
    for (Pending* p : group) {
        const Outcome outcome = runOne(*p->job);
        if (outcome == Outcome::Broken || sqlite3_get_autocommit(connection_.handle())) {
            if (!sqlite3_get_autocommit(connection_.handle())) Run(connection_, kRollback);
            for (Pending* q : group) q->ok = false;
            return;
        }
        p->ok = outcome == Outcome::Stored;
    }
    if (!Run(connection_, kCommit)) {
        Run(connection_, kRollback);
        for (Pending* p : group) p->ok = false;
    }
}

StoreWriter::Outcome StoreWriter::runOne(const Job& job) {
    if (!Run(connection_, kSavepoint)) return Outcome::Broken;
    bool ok = false;
    try {
        ok = job(connection_);
    } catch (const std::exception&) {
        ok = false;  // out of memory inside a job: undo it like any other failure
    }
    if (!ok && !Run(connection_, kRollbackTo)) return Outcome::Broken;
    if (!Run(connection_, kRelease)) return Outcome::Broken;
    return ok ? Outcome::Stored : Outcome::Undone;
}

}  // namespace server
