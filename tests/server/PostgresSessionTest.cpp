// The PostgreSQL store's sessions: as many connections as configured, a statement stuck behind
// another session's lock cancelled by the statement time-out (and nothing of it kept), prepared
// statements made again after the database dropped the session, and a throwaway cluster and a
// test server that do not outlive a test process killed outright.

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "AccountStore.h"
#include "ServerProcess.h"
#include "ThrowawayPostgres.h"

namespace {

using server::AccountStore;
using server::StoreOptions;
using testing_server::ThrowawayPostgres;

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// Gives the first column of a one-row result and "" for anything else. A failed query has no rows,
// so it gives "" too, on which the std::stoi in storeSessions throws.
std::string Scalar(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    std::string value = PQntuples(r) == 1 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return value;
}

// BEGIN and ROLLBACK report COMMAND_OK while a SELECT reports TUPLES_OK, so both count as success.
bool Exec(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    PQclear(r);
    return ok;
}

// One cluster serves the whole suite and each test gets a new database in it. Since storeSessions
// filters on the current database, leftovers of an earlier test do not disturb the exact counts
// expected here.
class PostgresSessionTest : public testing::Test {
  protected:
    static void TearDownTestSuite() { cluster_.reset(); }
    void SetUp() override {
        if (!cluster_) cluster_ = std::make_unique<ThrowawayPostgres>();
        ASSERT_EQ(cluster_->error(), "");
        database_ = cluster_->newDatabase();
        ASSERT_EQ(cluster_->error(), "");
        admin_.reset(PQconnectdb(database_.c_str()));
        ASSERT_EQ(PQstatus(admin_.get()), CONNECTION_OK);
    }
    std::unique_ptr<AccountStore> open(const StoreOptions& options) {
        std::string error;
        auto store = AccountStore::open(database_, options, error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
    int storeSessions() {
        return std::stoi(Scalar(admin_.get(),
                                "SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                "current_database() AND application_name = 'tumblewick-server'"));
    }
    // A closed session's backend leaves the activity view a moment after the client hung up.
    int storeSessionsOnceSettledAt(int expected) {
        // Polls for up to 100 rounds of 20 ms, about 2 seconds, and returns the last count even
        // when it never settled, so the caller's expectation prints the real number.
        int count = storeSessions();
        for (int i = 0; i < 100 && count != expected; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            count = storeSessions();
        }
        return count;
    }

    static inline std::unique_ptr<ThrowawayPostgres> cluster_;
    std::string database_;
    Connection admin_{nullptr, &PQfinish};
};

TEST_F(PostgresSessionTest, EachInstanceOpensTheConnectionsItIsGiven) {
    // The braces give the number of connections, the statement time-out in milliseconds and
    // whether statements are prepared.
    auto first = open({3, 5000, true});
    EXPECT_EQ(storeSessions(), 3);
    auto second = open({5, 5000, true});
    // The count spans both stores, 3 + 5 = 8, so a store that opened its connections only on first
    // use would fail here.
    EXPECT_EQ(storeSessions(), 8);
    second.reset();
    EXPECT_EQ(storeSessionsOnceSettledAt(3), 3) << "a closed store leaves no session behind";
}

TEST_F(PostgresSessionTest, AStatementStuckBehindALockIsCancelledAndKeepsNothing) {
    auto store = open({2, 300, true});
    ASSERT_EQ(store->create("kim", "hash", 100), AccountStore::CreateResult::Created);
    Connection locker(PQconnectdb(database_.c_str()), &PQfinish);
    // The row lock lasts until its transaction ends; without BEGIN it would be gone as soon as the
    // SELECT finished and nothing would block the store.
    ASSERT_TRUE(Exec(locker.get(), "BEGIN"));
    ASSERT_TRUE(Exec(locker.get(), "SELECT coins FROM accounts WHERE nickname = 'kim' FOR UPDATE"));

    AccountStore::GameResult win;
    win.coinChange = 50;
    EXPECT_FALSE(store->applyGameResult("kim", win)) << "waited past the time-out";
    ASSERT_TRUE(Exec(locker.get(), "ROLLBACK"));

    // A different amount tells the two wins apart: 100 + 7 = 107, whereas a kept first win would
    // give 157.
    win.coinChange = 7;
    const auto after = store->applyGameResult("kim", win);
    ASSERT_TRUE(after) << "the session is usable again after a cancelled statement";
    EXPECT_EQ(after->coins, 107) << "the cancelled win was not kept";
}

// Without a time-out the same statement waits for the lock and then applies.
TEST_F(PostgresSessionTest, WithoutATimeOutAStatementWaitsForTheLock) {
    // A time-out of 0 means no limit. The lock is then held for 600 ms, twice the 300 ms that
    // cancels the statement in the test above.
    auto store = open({2, 0, true});
    ASSERT_EQ(store->create("lee", "hash", 100), AccountStore::CreateResult::Created);
    Connection locker(PQconnectdb(database_.c_str()), &PQfinish);
    ASSERT_TRUE(Exec(locker.get(), "BEGIN"));
    ASSERT_TRUE(Exec(locker.get(), "SELECT coins FROM accounts WHERE nickname = 'lee' FOR UPDATE"));
    // applyGameResult blocks this thread until the lock goes, so another thread has to roll back.
    // Only that thread may touch locker until the join, since a libpq connection must not be used
    // by two threads at once.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        Exec(locker.get(), "ROLLBACK");
    });
    AccountStore::GameResult win;
    win.coinChange = 50;
    const auto after = store->applyGameResult("lee", win);
    // Must come before the assertion: a failed ASSERT returns from the test, and destroying a
    // thread that is still joinable ends the process.
    release.join();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->coins, 150);
}

TEST_F(PostgresSessionTest, ADroppedSessionIsReopenedWithItsStatementsPreparedAgain) {
    for (const bool prepared : {true, false}) {
        SCOPED_TRACE(prepared ? "prepared" : "unprepared");
        // With a single connection, the statements after the drop cannot succeed through another
        // session that is still healthy.
        auto store = open({1, 5000, prepared});
        // Both rounds share one database, so each needs a nickname of its own for create to
        // succeed.
        const std::string nickname = prepared ? "p1" : "u1";
        ASSERT_EQ(store->create(nickname, "hash", 10), AccountStore::CreateResult::Created);
        ASSERT_TRUE(store->account(nickname));
        // The count wraps the terminations into one row that Scalar can read, and "1" shows that
        // exactly one session was hit.
        ASSERT_EQ(Scalar(admin_.get(),
                         "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE "
                         "datname = current_database() AND application_name = "
                         "'tumblewick-server'"),
                  "1");
        // The statement that finds the session gone may fail; the ones after it must not.
        store->account(nickname);
        for (int i = 0; i < 3; ++i) {
            const auto account = store->account(nickname);
            ASSERT_TRUE(account) << "statement " << i << " after the drop";
            EXPECT_EQ(account->coins, 10);
        }
        AccountStore::GameResult win;
        win.coinChange = 5;
        // A write has to work after the drop as well as the reads: 10 + 5 = 15.
        EXPECT_EQ(store->applyGameResult(nickname, win).value_or(server::Account{}).coins, 15);
    }
}

// The stat line reads like "1234 (postgres) Z 1 ...", with the state right after the name's
// closing bracket. A process with no such file makes the stream fail, which also counts as gone.
bool ProcessGone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    // Gone, or a zombie waiting for a reaper that is not its killed parent.
    return !stat || text.find(") Z ") != std::string::npos;
}

// A forked child starts a cluster and a game server, reports their process ids and folders through
// a pipe and sleeps. The parent kills it with SIGKILL, so no destructor runs there, then watches
// both servers end.
TEST(ThrowawayPostgresTest, ATestProcessKilledOutrightLeavesNoServerRunning) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t test = fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        close(report[0]);
        ThrowawayPostgres cluster;
        const bool up = cluster.error().empty();
        testing_server::ServerProcess game({"--database", up ? cluster.newDatabase() : ""});
        // An id of -1 tells the parent which server failed to start. The fields are split at
        // blanks on the other side, so the folders must not contain any.
        const std::string line = std::to_string(up ? cluster.serverPid() : -1) + " " +
                                 std::to_string(game.running() ? game.pid() : -1) + " " +
                                 cluster.folder() + " " + game.dataDir() + "\n";
        if (write(report[1], line.data(), line.size()) < 0) _exit(1);
        // Holds both servers up until the kill. The _exit calls keep the child from running the
        // exit handlers it inherited from the test process.
        pause();
        _exit(0);
    }
    // With this copy of the write end left open, the read loop would never see end of file if the
    // child died before reporting.
    close(report[1]);
    std::string line;
    char c = 0;
    while (read(report[0], &c, 1) == 1 && c != '\n') line += c;
    close(report[0]);
    std::istringstream fields(line);
    pid_t database = -1;
    pid_t game = -1;
    std::string folder;
    std::string gameData;
    fields >> database >> game >> folder >> gameData;
    // Killing and reaping come before the assertions, so an early return leaves no sleeping child
    // behind.
    kill(test, SIGKILL);
    waitpid(test, nullptr, 0);
    ASSERT_GT(database, 0) << "the cluster did not start in the child";
    ASSERT_GT(game, 0) << "the game server did not start in the child";
    EXPECT_TRUE(std::filesystem::exists(folder)) << "nothing ran the cluster's clean-up";

    for (const pid_t server : {database, game}) {
        bool gone = false;
        // Each server gets up to 200 checks 50 ms apart, about 10 seconds, to notice that its
        // parent is gone.
        for (int i = 0; i < 200 && !(gone = ProcessGone(server)); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(gone) << "process " << server << " outlived the killed test process";
    }
    // The next cluster deletes the folder the killed one left; the game server's is the test's.
    ThrowawayPostgres next;
    EXPECT_FALSE(std::filesystem::exists(folder));
    std::error_code ec;
    if (!gameData.empty()) std::filesystem::remove_all(gameData, ec);
}

}  // namespace
