#include "AccountStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>

#include "SqliteConnection.h"
#include "StoreWriter.h"

namespace server {

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    nickname TEXT PRIMARY KEY,
    password_hash TEXT NOT NULL,
    coins INTEGER NOT NULL,
    item1 INTEGER NOT NULL DEFAULT 0, item2 INTEGER NOT NULL DEFAULT 0,
    item3 INTEGER NOT NULL DEFAULT 0, item4 INTEGER NOT NULL DEFAULT 0,
    item5 INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS records (
    nickname TEXT NOT NULL REFERENCES accounts(nickname),
    game_code INTEGER NOT NULL,
    point INTEGER NOT NULL,
    round INTEGER NOT NULL,
    PRIMARY KEY (nickname, game_code));
CREATE TABLE IF NOT EXISTS orders (
    order_id TEXT PRIMARY KEY,
    nickname TEXT NOT NULL,
    coins INTEGER NOT NULL);
)sql";

// Two cores serve the requests; a few read connections keep reads from queueing on one another.
constexpr int kReaders = 4;

constexpr const char* kSelectHash = "SELECT password_hash FROM accounts WHERE nickname = ?1";
constexpr const char* kSelectAccount =
    "SELECT coins, item1, item2, item3, item4, item5 FROM accounts WHERE nickname = ?1";
constexpr const char* kSelectRecords =
    "SELECT game_code, point, round FROM records WHERE nickname = ?1 ORDER BY game_code";
constexpr const char* kInsertAccount =
    "INSERT INTO accounts (nickname, password_hash, coins) VALUES (?1, ?2, ?3)";
constexpr const char* kUpdateAccount =
    "UPDATE accounts SET coins = ?2, item1 = ?3, item2 = ?4, item3 = ?5, item4 = ?6, "
    "item5 = ?7 WHERE nickname = ?1";
constexpr const char* kKeepBestRecord =
    "INSERT INTO records (nickname, game_code, point, round) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (nickname, game_code) DO UPDATE SET "
    "point = MAX(point, excluded.point), round = MAX(round, excluded.round)";
constexpr const char* kInsertOrder =
    "INSERT INTO orders (order_id, nickname, coins) VALUES (?1, ?2, ?3)";

int ClampCoins(long long coins) {
    return static_cast<int>(std::clamp<long long>(coins, 0, INT_MAX));
}

std::optional<Account> ReadAccount(SqliteConnection& c, const std::string& nickname) {
    Query q(c, kSelectAccount);
    q.bind(1, nickname);
    if (q.step() != SQLITE_ROW) return std::nullopt;
    Account account;
    account.coins = ClampCoins(q.integer(0));
    for (int i = 0; i < kItemCount; ++i) account.items[i] = static_cast<int>(q.integer(i + 1));
    return account;
}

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

bool Configure(SqliteConnection& c, bool writer) {
    if (!writer) return c.exec("PRAGMA query_only=ON");
    return c.exec("PRAGMA journal_mode=WAL") && c.exec("PRAGMA synchronous=FULL") &&
           c.exec("PRAGMA foreign_keys=ON") && c.exec(kSchema);
}

}  // namespace

std::unique_ptr<AccountStore> AccountStore::open(const std::string& path, std::string& error) {
    std::unique_ptr<AccountStore> store(new AccountStore());
    store->writeConnection_ = SqliteConnection::open(path, error);
    if (!store->writeConnection_) return nullptr;
    if (!Configure(*store->writeConnection_, true)) {
        error = store->writeConnection_->lastError();
        return nullptr;
    }
    // Each further connection to ":memory:" would be a database of its own.
    const int readers = path == ":memory:" ? 0 : kReaders;
    for (int i = 0; i < readers; ++i) {
        auto reader = SqliteConnection::open(path, error);
        if (!reader || !Configure(*reader, false)) {
            if (reader) error = reader->lastError();
            return nullptr;
        }
        store->readers_.push_back(std::move(reader));
    }
    store->writer_ = std::make_unique<StoreWriter>(*store->writeConnection_);
    return store;
}

AccountStore::~AccountStore() = default;

SqliteConnection& AccountStore::lockReader() {
    if (readers_.empty()) {
        writeConnection_->mutex.lock();
        return *writeConnection_;
    }
    const unsigned first = nextReader_.fetch_add(1, std::memory_order_relaxed);
    for (std::size_t i = 0; i < readers_.size(); ++i) {
        SqliteConnection& c = *readers_[(first + i) % readers_.size()];
        if (c.mutex.try_lock()) return c;
    }
    SqliteConnection& c = *readers_[first % readers_.size()];
    c.mutex.lock();
    return c;
}

std::optional<std::string> AccountStore::passwordHash(const std::string& nickname) {
    SqliteConnection& c = lockReader();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    Query q(c, kSelectHash);
    q.bind(1, nickname);
    if (q.step() != SQLITE_ROW) return std::nullopt;
    return q.text(0);
}

AccountStore::CreateResult AccountStore::create(const std::string& nickname,
                                                const std::string& passwordHash, int coins) {
    CreateResult result = CreateResult::Failed;
    const bool stored = writer_->run([&](SqliteConnection& c) {
        Query q(c, kInsertAccount);
        q.bind(1, nickname).bind(2, passwordHash).bind(3, ClampCoins(coins));
        const int rc = q.step();
        if (rc == SQLITE_DONE) result = CreateResult::Created;
        if (rc == SQLITE_CONSTRAINT) result = CreateResult::Exists;
        return rc == SQLITE_DONE;
    });
    return result == CreateResult::Created && !stored ? CreateResult::Failed : result;
}

std::optional<Account> AccountStore::account(const std::string& nickname) {
    SqliteConnection& c = lockReader();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    return ReadAccount(c, nickname);
}

std::vector<Record> AccountStore::records(const std::string& nickname) {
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

bool AccountStore::replaceCoinsAndItems(const std::string& nickname, const Account& values) {
    return writer_->run([&](SqliteConnection& c) { return WriteAccount(c, nickname, values); });
}

std::optional<Account> AccountStore::applyGameResult(const std::string& nickname,
                                                     const GameResult& result) {
    std::optional<Account> account;
    const bool stored = writer_->run([&](SqliteConnection& c) {
        account = ReadAccount(c, nickname);
        if (!account) return false;
        account->coins = ClampCoins(static_cast<long long>(account->coins) + result.coinChange);
        account->items = result.items;
        return WriteAccount(c, nickname, *account) &&
               (!result.record || KeepBestRecord(c, nickname, *result.record));
    });
    if (!stored) return std::nullopt;
    return account;
}

AccountStore::CreditResult AccountStore::creditOrder(const std::string& orderId,
                                                     const std::string& nickname, int coins,
                                                     int guestBalance, int& balance) {
    CreditResult result = CreditResult::Failed;
    int newBalance = 0;
    const bool stored = writer_->run([&](SqliteConnection& c) {
        Query insert(c, kInsertOrder);
        insert.bind(1, orderId).bind(2, nickname).bind(3, coins);
        const int rc = insert.step();
        if (rc == SQLITE_CONSTRAINT) result = CreditResult::AlreadyCredited;
        if (rc != SQLITE_DONE) return false;
        std::optional<Account> account = ReadAccount(c, nickname);
        if (account) {
            account->coins = ClampCoins(static_cast<long long>(account->coins) + coins);
            if (!WriteAccount(c, nickname, *account)) return false;
            newBalance = account->coins;
        } else {
            newBalance = ClampCoins(static_cast<long long>(std::max(guestBalance, 0)) + coins);
        }
        result = CreditResult::Credited;
        return true;
    });
    if (result == CreditResult::Credited && !stored) return CreditResult::Failed;
    if (result == CreditResult::Credited) balance = newBalance;
    return result;
}

}  // namespace server
