// The store's single writer: requests that queue while a group commits share the next commit,
// and a request that fails is undone without touching the others of its group.

#include "StoreWriter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

using server::Query;
using server::SqliteConnection;
using server::StoreWriter;

int CountCommit(void* counter) {
    ++*static_cast<std::atomic<int>*>(counter);
    return 0;
}

bool Insert(SqliteConnection& c, int id) {
    Query q(c, "INSERT INTO rows (id) VALUES (?1)");
    q.bind(1, id);
    return q.step() == SQLITE_DONE;
}

std::vector<int> StoredIds(SqliteConnection& c) {
    std::lock_guard lock(c.mutex);
    std::vector<int> ids;
    Query q(c, "SELECT id FROM rows ORDER BY id");
    while (q.step() == SQLITE_ROW) ids.push_back(static_cast<int>(q.integer(0)));
    return ids;
}

TEST(StoreWriterTest, QueuedRequestsShareACommitAndAFailedOneIsUndoneAlone) {
    std::string error;
    auto connection = SqliteConnection::open(":memory:", error);
    ASSERT_TRUE(connection) << error;
    ASSERT_TRUE(connection->exec("CREATE TABLE rows (id INTEGER PRIMARY KEY)"));
    std::atomic<int> commits{0};
    sqlite3_commit_hook(connection->handle(), CountCommit, &commits);
    StoreWriter writer(*connection);

    // A first request holds the writer while eight more queue up behind it.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread gate([&] {
        writer.run([&](SqliteConnection& c) {
            released.wait();
            return Insert(c, 100);
        });
    });
    constexpr int kQueued = 8;
    std::atomic<int> asking{0};
    std::vector<std::future<bool>> results;
    for (int i = 0; i < kQueued; ++i) {
        // Odd requests write their row and then fail.
        results.push_back(std::async(std::launch::async, [&writer, &asking, i] {
            ++asking;
            return writer.run([i](SqliteConnection& c) { return Insert(c, i) && i % 2 == 0; });
        }));
    }
    // Threads start late on a loaded machine: wait until every one is calling run(), then give
    // them a moment to queue behind the held writer.
    while (asking.load() < kQueued) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    release.set_value();
    gate.join();
    for (int i = 0; i < kQueued; ++i) EXPECT_EQ(results[i].get(), i % 2 == 0) << i;

    EXPECT_EQ(StoredIds(*connection), (std::vector<int>{0, 2, 4, 6, 100}));
    EXPECT_LT(commits.load(), 1 + kQueued) << "queued requests should share commits";
}

TEST(StoreWriterTest, ConcurrentReadModifyWritesLoseNothing) {
    std::string error;
    auto connection = SqliteConnection::open(":memory:", error);
    ASSERT_TRUE(connection) << error;
    ASSERT_TRUE(
        connection->exec("CREATE TABLE counter (n INTEGER); INSERT INTO counter VALUES (0)"));
    StoreWriter writer(*connection);
    constexpr int kThreads = 8;
    constexpr int kEach = 100;
    std::vector<std::thread> threads;
    std::atomic<int> failed{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                const bool ok = writer.run([](SqliteConnection& c) {
                    Query read(c, "SELECT n FROM counter");
                    if (read.step() != SQLITE_ROW) return false;
                    const long long n = read.integer(0);
                    Query write(c, "UPDATE counter SET n = ?1");
                    write.bind(1, n + 1);
                    return write.step() == SQLITE_DONE;
                });
                if (!ok) ++failed;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failed.load(), 0);
    std::lock_guard lock(connection->mutex);
    Query total(*connection, "SELECT n FROM counter");
    ASSERT_EQ(total.step(), SQLITE_ROW);
    EXPECT_EQ(total.integer(0), kThreads * kEach);
}

}  // namespace
