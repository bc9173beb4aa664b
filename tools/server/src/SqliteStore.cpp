/*
 * Keeps accounts, best records, orders and login failures in SQLite behind the AccountStore
 * interface. A read takes a locked connection from lockReader and runs one query on it; a change
 * is a lambda handed to the writer, which runs it in a savepoint on its own thread while the
 * caller waits. What a lambda leaves in captured variables counts only once run returns true,
 * because the shared commit can still fail. A lambda must not call run itself: the writer thread
 * would wait for itself.
 */
#include "SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <climits>

#include "SqliteConnection.h"
#include "StoreSchema.h"
#include "StoreWriter.h"

namespace server {

namespace {

constexpr const char* kVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
// max over an empty table is NULL, so coalesce makes a file without a version row count as version
// 0 and the query still yields one row.
constexpr const char* kSelectVersion = "SELECT coalesce(max(version), 0) FROM schema_version";
constexpr const char* kClearVersion = "DELETE FROM schema_version";
constexpr const char* kInsertVersion = "INSERT INTO schema_version (version) VALUES (?1)";

// Two cores serve the requests; a few read connections keep reads from queueing on one another.
constexpr int kReaders = 4;

constexpr const char* kSelectHash = "SELECT password_hash FROM accounts WHERE nickname = ?1";
constexpr const char* kSelectAccount =
    "SELECT coins, item1, item2, item3, item4, item5 FROM accounts WHERE nickname = ?1";
constexpr const char* kSelectRecords =
    "SELECT game_code, point, round FROM records WHERE nickname = ?1 ORDER BY game_code";
// Each walks its index from the top and stops after the limit.
constexpr const char* kRankByPoint =
    "SELECT nickname, point FROM records WHERE game_code = ?1 AND point > ?2 "
    "ORDER BY point DESC, nickname LIMIT ?3";
constexpr const char* kRankByRound =
    "SELECT nickname, round FROM records WHERE game_code = ?1 AND round > ?2 "
    "ORDER BY round DESC, nickname LIMIT ?3";
constexpr const char* kInsertAccount =
    "INSERT INTO accounts (nickname, password_hash, coins) VALUES (?1, ?2, ?3)";
constexpr const char* kUpdateAccount =
    "UPDATE accounts SET coins = ?2, item1 = ?3, item2 = ?4, item3 = ?5, item4 = ?6, "
    "item5 = ?7 WHERE nickname = ?1";
// The change is added to the balance stored when the statement runs, clamped to [0, INT_MAX].
constexpr const char* kApplyGame =
    "UPDATE accounts SET coins = min(max(coins + ?2, 0), 2147483647), item1 = ?3, item2 = ?4, "
    "item3 = ?5, item4 = ?6, item5 = ?7 WHERE nickname = ?1 "
    "RETURNING coins, item1, item2, item3, item4, item5";
// Yields no row when the nickname has no account, which creditOrder relies on. SQLite adds in 64
// bits before min applies: 2147483000 plus 1000 is stored as 2147483647.
constexpr const char* kAddCoins =
    "UPDATE accounts SET coins = min(coins + ?2, 2147483647) WHERE nickname = ?1 "
    "RETURNING coins";
// Point and round are kept independently: a stored 500 points in round 3 followed by 400 points in
// round 7 leaves 500 and 7, a pair no single game reached.
constexpr const char* kKeepBestRecord =
    "INSERT INTO records (nickname, game_code, point, round) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (nickname, game_code) DO UPDATE SET "
    "point = MAX(point, excluded.point), round = MAX(round, excluded.round)";
constexpr const char* kSelectFailures =
    "SELECT key, failures, last_at FROM login_failures WHERE key IN (?1, ?2)";
// The one-row subquery anchors the joins, so a row comes back even for an unknown nickname with no
// failures; whatever is absent is NULL in it.
constexpr const char* kPasswordCheck =
    "SELECT (SELECT password_hash FROM accounts WHERE nickname = ?1), "
    "f1.failures, f1.last_at, f2.failures, f2.last_at FROM (SELECT 1) AS one "
    "LEFT JOIN login_failures f1 ON f1.key = ?2 LEFT JOIN login_failures f2 ON f2.key = ?3";
constexpr const char* kAddFailure =
    "INSERT INTO login_failures (key, failures, last_at) VALUES (?1, 1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET failures = failures + 1, last_at = excluded.last_at "
    "RETURNING failures";
constexpr const char* kClearFailures = "DELETE FROM login_failures WHERE key = ?1";
constexpr const char* kPruneFailures = "DELETE FROM login_failures WHERE last_at < ?1";
constexpr const char* kStoreLogin =
    "UPDATE accounts SET last_login_address = ?2, last_login_at = ?3 WHERE nickname = ?1";
constexpr const char* kSelectLogin =
    "SELECT last_login_address, last_login_at FROM accounts "
    "WHERE nickname = ?1 AND last_login_address IS NOT NULL";
constexpr const char* kInsertOrder =
    "INSERT INTO orders (order_id, nickname, coins) VALUES (?1, ?2, ?3)";

// Limits before narrowing, so 3000000000 becomes 2147483647 instead of a wrapped negative number.
int ClampCoins(long long coins) {
    return static_cast<int>(std::clamp<long long>(coins, 0, INT_MAX));
}

// Coins then the five item counts, from the row `q` stands on.
Account AccountOfRow(const Query& q) {
    Account account;
    account.coins = ClampCoins(q.integer(0));
    for (int i = 0; i < kItemCount; ++i) account.items[i] = static_cast<int>(q.integer(i + 1));
    return account;
}

std::optional<Account> ReadAccount(SqliteConnection& c, const std::string& nickname) {
    Query q(c, kSelectAccount);
    q.bind(1, nickname);
    if (q.step() != SQLITE_ROW) return std::nullopt;
    return AccountOfRow(q);
}

// An UPDATE that matches no nickname also ends in SQLITE_DONE; the change count is what tells a
// missing account from a stored one.
bool WriteAccount(SqliteConnection& c, const std::string& nickname, const Account& a) {
    Query q(c, kUpdateAccount);
    q.bind(1, nickname).bind(2, a.coins);
    for (int i = 0; i < kItemCount; ++i) q.bind(i + 3, a.items[i]);
    return q.step() == SQLITE_DONE && q.changes() == 1;
}

bool KeepBestRecord(SqliteConnection& c, const std::string& nickname, const Record& r) {
    Query q(c, kKeepBestRecord);
    q.bind(1, nickname).bind(2, r.gameCode).bind(3, r.point).bind(4, r.round);
    return q.step() == SQLITE_DONE;
}

bool StoreVersion(SqliteConnection& c, int version) {
    if (!c.exec(kClearVersion)) return false;
    Query q(c, kInsertVersion);
    q.bind(1, version);
    return q.step() == SQLITE_DONE;
}

// Brings the file to kSchemaVersion in one transaction; a second process starting at the same
// moment waits on the write lock and then finds nothing left to do.
bool Migrate(SqliteConnection& c, std::string& error) {
    if (!c.exec("BEGIN IMMEDIATE")) return false;
    int version = -1;
    if (c.exec(kVersionTable)) {
        Query q(c, kSelectVersion);
        if (q.step() == SQLITE_ROW) version = static_cast<int>(q.integer(0));
    }
    if (version > kSchemaVersion) {
        error = "the database has schema version " + std::to_string(version) +
                ", newer than this server's " + std::to_string(kSchemaVersion);
    }
    bool ok = version >= 0 && version <= kSchemaVersion;
    // kMigrations[n] leads from version n to n + 1: a file at version 2 runs entries 2 and up, an
    // up-to-date one runs none. exec takes the whole script of a step and stops at its first
    // error.
    for (int step = version; ok && step < kSchemaVersion; ++step) ok = c.exec(kMigrations[step]);
    ok = ok && (version == kSchemaVersion || StoreVersion(c, kSchemaVersion));
    if (ok && c.exec("COMMIT")) return true;
    // Read before the ROLLBACK, whose own result would replace the message.
    if (error.empty()) error = c.lastError();
    c.exec("ROLLBACK");
    return false;
}

// The writer must come first: it creates the schema that the readers query. foreign_keys applies
// per connection and cannot change inside a transaction, so it is set before Migrate begins one.
// synchronous=FULL syncs the WAL at each commit, which is what lets a finished write count as
// durable.
bool Configure(SqliteConnection& c, bool writer, std::string& error) {
    if (!writer) return c.exec("PRAGMA query_only=ON");
    if (c.exec("PRAGMA journal_mode=WAL") && c.exec("PRAGMA synchronous=FULL") &&
        c.exec("PRAGMA foreign_keys=ON")) {
        return Migrate(c, error);
    }
    error = c.lastError();
    return false;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, std::string& error) {
    std::unique_ptr<SqliteStore> store(new SqliteStore());
    store->writeConnection_ = SqliteConnection::open(path, error);
    if (!store->writeConnection_) return nullptr;
    if (!Configure(*store->writeConnection_, true, error)) return nullptr;
    // Each further connection to ":memory:" would be a database of its own.
    const int readers = path == ":memory:" ? 0 : kReaders;
    for (int i = 0; i < readers; ++i) {
        auto reader = SqliteConnection::open(path, error);
        if (!reader || !Configure(*reader, false, error)) {
            if (reader) error = reader->lastError();
            return nullptr;
        }
        store->readers_.push_back(std::move(reader));
    }
    // Started last, since its constructor launches the thread that uses the connection. It is also
    // the last member declared, so it is destroyed first and joins that thread before the
    // connections close.
    store->writer_ = std::make_unique<StoreWriter>(*store->writeConnection_);
    return store;
}

SqliteStore::~SqliteStore() = default;

// Returns with the connection's mutex held; the caller must adopt it in a lock_guard. Without
// readers it hands out the write connection, whose mutex the writer holds for a whole group, so
// such reads wait until the group has ended.
SqliteConnection& SqliteStore::lockReader() {
    if (readers_.empty()) {
        writeConnection_->mutex.lock();
        return *writeConnection_;
    }
    // The counter only spreads the load, so relaxed order is enough and wrapping does no harm.
    // With four readers and a ticket of 6, connections 2, 3, 0 and 1 are tried, then the call
    // blocks on 2.
    const unsigned first = nextReader_.fetch_add(1, std::memory_order_relaxed);
    for (std::size_t i = 0; i < readers_.size(); ++i) {
        SqliteConnection& c = *readers_[(first + i) % readers_.size()];
        if (c.mutex.try_lock()) return c;
    }
    SqliteConnection& c = *readers_[first % readers_.size()];
    c.mutex.lock();
    return c;
}

std::optional<std::string> SqliteStore::passwordHash(const std::string& nickname) {
    SqliteConnection& c = lockReader();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    // Declared after the lock so it is destroyed before it: the statement is reset while the mutex
    // is still held. The other reads keep the same order.
    Query q(c, kSelectHash);
    q.bind(1, nickname);
    if (q.step() != SQLITE_ROW) return std::nullopt;
    return q.text(0);
}

SqliteStore::CreateResult SqliteStore::create(const std::string& nickname,
                                              const std::string& passwordHash, int coins) {
    CreateResult result = CreateResult::Failed;
    const bool stored = writer_->run([&](SqliteConnection& c) {
        Query q(c, kInsertAccount);
        q.bind(1, nickname).bind(2, passwordHash).bind(3, ClampCoins(coins));
        const int rc = q.step();
        if (rc == SQLITE_DONE) result = CreateResult::Created;
        // The primary key on nickname rejects a taken name.
        if (rc == SQLITE_CONSTRAINT) result = CreateResult::Exists;
        return rc == SQLITE_DONE;
    });
    // Created counts only if the commit went through; Exists stands even though its job returned
    // false.
    return result == CreateResult::Created && !stored ? CreateResult::Failed : result;
}

std::optional<Account> SqliteStore::account(const std::string& nickname) {
    SqliteConnection& c = lockReader();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    return ReadAccount(c, nickname);
}

std::vector<Record> SqliteStore::records(const std::string& nickname) {
    SqliteConnection& c = lockReader();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    Query q(c, kSelectRecords);
    q.bind(1, nickname);
    std::vector<Record> found;
    while (q.step() == SQLITE_ROW) {
        found.push_back({static_cast<int>(q.integer(0)), static_cast<int>(q.integer(1)),
                         static_cast<int>(q.integer(2))});
    }
    return found;
}

std::optional<std::vector<RankedRecord>> SqliteStore::ranking(int gameCode, RankingKind kind,
                                                              int above, int limit) {
    SqliteConnection& c = lockReader();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    Query q(c, kind == RankingKind::Points ? kRankByPoint : kRankByRound);
    q.bind(1, gameCode).bind(2, above).bind(3, limit);
    std::vector<RankedRecord> found;
    int rc = SQLITE_ROW;
    while ((rc = q.step()) == SQLITE_ROW)
        found.push_back({q.text(0), static_cast<int>(q.integer(1))});
    // A failure midway gives nullopt rather than a list cut short, so an empty list really means
    // that nothing ranked higher than the given bound.
    if (rc != SQLITE_DONE) return std::nullopt;
    return found;
}

bool SqliteStore::replaceCoinsAndItems(const std::string& nickname, const Account& values) {
    return writer_->run([&](SqliteConnection& c) { return WriteAccount(c, nickname, values); });
}

// Coins, items and record share one job, so a record that cannot be stored undoes the coin change
// as well. A balance of 100 with a change of -250 is stored and returned as 0.
std::optional<Account> SqliteStore::applyGameResult(const std::string& nickname,
                                                    const GameResult& result) {
    std::optional<Account> account;
    const bool stored = writer_->run([&](SqliteConnection& c) {
        Query q(c, kApplyGame);
        q.bind(1, nickname).bind(2, result.coinChange);
        for (int i = 0; i < kItemCount; ++i) q.bind(i + 3, result.items[i]);
        if (q.step() != SQLITE_ROW) return false;
        account = AccountOfRow(q);
        return q.step() == SQLITE_DONE &&
               (!result.record || KeepBestRecord(c, nickname, *result.record));
    });
    if (!stored) return std::nullopt;
    return account;
}

SqliteStore::CreditResult SqliteStore::creditOrder(const std::string& orderId,
                                                   const std::string& nickname, int coins,
                                                   int guestBalance, int& balance) {
    CreditResult result = CreditResult::Failed;
    int newBalance = 0;
    const bool stored = writer_->run([&](SqliteConnection& c) {
        // The order goes in first: its primary key stops a repeated order ID before coins are
        // added. A later false return undoes this row too, so the order can be sent again.
        Query insert(c, kInsertOrder);
        insert.bind(1, orderId).bind(2, nickname).bind(3, coins);
        const int rc = insert.step();
        if (rc == SQLITE_CONSTRAINT) result = CreditResult::AlreadyCredited;
        if (rc != SQLITE_DONE) return false;
        Query add(c, kAddCoins);
        add.bind(1, nickname).bind(2, coins);
        const int added = add.step();
        if (added == SQLITE_ROW) {
            newBalance = ClampCoins(add.integer(0));
            if (add.step() != SQLITE_DONE) return false;
        } else if (added == SQLITE_DONE) {
            // No account row matched, so nothing is stored but the order, and the balance is
            // worked out from the caller's figure: guestBalance 200 with 1000 coins gives 1200,
            // and -5 counts as 0. The cast keeps the sum from overflowing int.
            newBalance = ClampCoins(static_cast<long long>(std::max(guestBalance, 0)) + coins);
        } else {
            return false;
        }
        result = CreditResult::Credited;
        return true;
    });
    if (result == CreditResult::Credited && !stored) return CreditResult::Failed;
    if (result == CreditResult::Credited) balance = newBalance;
    return result;
}

}  // namespace server

namespace server {

bool SqliteStore::rememberLogin(const std::string& nickname, const LoginMark& login) {
    return writer_->run([&](SqliteConnection& c) {
        Query q(c, kStoreLogin);
        q.bind(1, nickname).bind(2, login.address).bind(3, login.at);
        return q.step() == SQLITE_DONE && q.changes() == 1;
    });
}

std::optional<LoginMark> SqliteStore::lastLogin(const std::string& nickname) {
    SqliteConnection& c = lockReader();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    Query q(c, kSelectLogin);
    q.bind(1, nickname);
    if (q.step() != SQLITE_ROW) return std::nullopt;
    return LoginMark{q.text(0), q.integer(1)};
}

AccountStore::FailurePair SqliteStore::failures(const std::string& first,
                                                const std::string& second) {
    SqliteConnection& c = lockReader();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    Query q(c, kSelectFailures);
    q.bind(1, first).bind(2, second);
    FailurePair found;
    while (q.step() == SQLITE_ROW) {
        const FailureCount count{static_cast<int>(q.integer(1)), q.integer(2)};
        // IN returns the rows in no set order, so the key decides the slot; a key without a row
        // keeps its default.
        found[q.text(0) == first ? 0 : 1] = count;
    }
    return found;
}

AccountStore::PasswordCheck SqliteStore::passwordCheck(const std::string& nickname,
                                                       const std::string& first,
                                                       const std::string& second) {
    SqliteConnection& c = lockReader();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    Query q(c, kPasswordCheck);
    q.bind(1, nickname).bind(2, first).bind(3, second);
    PasswordCheck check;
    if (q.step() != SQLITE_ROW) return check;
    if (!q.isNull(0)) check.hash = q.text(0);
    for (int k = 0; k < 2; ++k) {
        // Slot 0 reads columns 1 and 2, slot 1 columns 3 and 4. NULL means the key has no failures
        // row.
        if (!q.isNull(1 + 2 * k)) {
            check.failures[k] =
                FailureCount{static_cast<int>(q.integer(1 + 2 * k)), q.integer(2 + 2 * k)};
        }
    }
    return check;
}

int SqliteStore::addFailure(const std::string& key, long long atMs) {
    int count = 0;
    const bool stored = writer_->run([&](SqliteConnection& c) {
        Query q(c, kAddFailure);
        q.bind(1, key).bind(2, atMs);
        if (q.step() != SQLITE_ROW) return false;
        count = static_cast<int>(q.integer(0));
        return q.step() == SQLITE_DONE;
    });
    // A stored count is at least 1, so 0 tells the caller that the failure was not recorded.
    return stored ? count : 0;
}

// Waits for the commit but drops its outcome. A key with no row is still a success, as DELETE then
// ends in SQLITE_DONE.
void SqliteStore::clearFailures(const std::string& key) {
    writer_->run([&](SqliteConnection& c) {
        Query q(c, kClearFailures);
        q.bind(1, key);
        return q.step() == SQLITE_DONE;
    });
}

// The cutoff is exclusive: with beforeMs 5000 a row last touched at 4999 goes and one at 5000
// stays.
void SqliteStore::pruneFailures(long long beforeMs) {
    writer_->run([&](SqliteConnection& c) {
        Query q(c, kPruneFailures);
        q.bind(1, beforeMs);
        return q.step() == SQLITE_DONE;
    });
}

// kSelectVersion yields a row even on an empty table, so anything but SQLITE_ROW means the read
// failed.
bool SqliteStore::healthy() {
    SqliteConnection& c = lockReader();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    Query q(c, kSelectVersion);
    return q.step() == SQLITE_ROW;
}

}  // namespace server
