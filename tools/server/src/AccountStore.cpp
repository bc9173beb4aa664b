#include "AccountStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>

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

int ClampCoins(long long coins) {
    return static_cast<int>(std::clamp<long long>(coins, 0, INT_MAX));
}

// One prepared statement; values are only ever bound, never spliced into SQL text.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, long long value) {
        if (stmt_) sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    Statement& bind(int index, const std::string& text) {
        if (stmt_) {
            sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        }
        return *this;
    }
    /// SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    long long integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string text(int column) const {
        const auto* bytes = sqlite3_column_text(stmt_, column);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                                   static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                     : std::string();
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::optional<Account> ReadAccount(sqlite3* db, const std::string& nickname) {
    Statement s(db,
                "SELECT coins, item1, item2, item3, item4, item5 FROM accounts "
                "WHERE nickname = ?1");
    s.bind(1, nickname);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    Account account;
    account.coins = ClampCoins(s.integer(0));
    for (int i = 0; i < kItemCount; ++i) account.items[i] = static_cast<int>(s.integer(i + 1));
    return account;
}

bool WriteAccount(sqlite3* db, const std::string& nickname, const Account& a) {
    Statement s(db,
                "UPDATE accounts SET coins = ?2, item1 = ?3, item2 = ?4, item3 = ?5, "
                "item4 = ?6, item5 = ?7 WHERE nickname = ?1");
    s.bind(1, nickname).bind(2, a.coins);
    for (int i = 0; i < kItemCount; ++i) s.bind(i + 3, a.items[i]);
    return s.step() == SQLITE_DONE && sqlite3_changes(db) == 1;
}

bool KeepBestRecord(sqlite3* db, const std::string& nickname, const Record& r) {
    Statement s(db,
                "INSERT INTO records (nickname, game_code, point, round) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT (nickname, game_code) DO UPDATE SET "
                "point = MAX(point, excluded.point), round = MAX(round, excluded.round)");
    s.bind(1, nickname).bind(2, r.gameCode).bind(3, r.point).bind(4, r.round);
    return s.step() == SQLITE_DONE;
}

// Rolls back unless committed, so every early return leaves the database as it was.
class Transaction {
  public:
    explicit Transaction(sqlite3* db) : db_(db) {
        open_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Transaction() {
        if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool ok() const { return open_; }
    bool commit() {
        if (!open_) return false;
        open_ = false;
        return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }

  private:
    sqlite3* db_;
    bool open_ = false;
};

}  // namespace

std::unique_ptr<AccountStore> AccountStore::open(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<AccountStore> store(new AccountStore(db));
    if (!store->exec("PRAGMA journal_mode=WAL") || !store->exec("PRAGMA synchronous=FULL") ||
        !store->exec("PRAGMA foreign_keys=ON") || !store->exec(kSchema)) {
        error = sqlite3_errmsg(db);
        return nullptr;
    }
    return store;
}

AccountStore::~AccountStore() {
    sqlite3_close(db_);
}

bool AccountStore::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<std::string> AccountStore::passwordHash(const std::string& nickname) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT password_hash FROM accounts WHERE nickname = ?1");
    s.bind(1, nickname);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return s.text(0);
}

AccountStore::CreateResult AccountStore::create(const std::string& nickname,
                                                const std::string& passwordHash, int coins) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "INSERT INTO accounts (nickname, password_hash, coins) VALUES (?1, ?2, ?3)");
    s.bind(1, nickname).bind(2, passwordHash).bind(3, ClampCoins(coins));
    const int rc = s.step();
    if (rc == SQLITE_DONE) return CreateResult::Created;
    return rc == SQLITE_CONSTRAINT ? CreateResult::Exists : CreateResult::Failed;
}

std::optional<Account> AccountStore::account(const std::string& nickname) {
    std::lock_guard lock(mutex_);
    return ReadAccount(db_, nickname);
}

std::vector<Record> AccountStore::records(const std::string& nickname) {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "SELECT game_code, point, round FROM records WHERE nickname = ?1 "
                "ORDER BY game_code");
    s.bind(1, nickname);
    std::vector<Record> found;
    while (s.step() == SQLITE_ROW) {
        found.push_back({static_cast<int>(s.integer(0)), static_cast<int>(s.integer(1)),
                         static_cast<int>(s.integer(2))});
    }
    return found;
}

bool AccountStore::replaceCoinsAndItems(const std::string& nickname, const Account& values) {
    std::lock_guard lock(mutex_);
    return WriteAccount(db_, nickname, values);
}

std::optional<Account> AccountStore::applyGameResult(const std::string& nickname,
                                                     const GameResult& result) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    if (!transaction.ok()) return std::nullopt;
    std::optional<Account> account = ReadAccount(db_, nickname);
    if (!account) return std::nullopt;
    account->coins = ClampCoins(static_cast<long long>(account->coins) + result.coinChange);
    account->items = result.items;
    if (!WriteAccount(db_, nickname, *account)) return std::nullopt;
    if (result.record && !KeepBestRecord(db_, nickname, *result.record)) return std::nullopt;
    if (!transaction.commit()) return std::nullopt;
    return account;
}

AccountStore::CreditResult AccountStore::creditOrder(const std::string& orderId,
                                                     const std::string& nickname, int coins,
                                                     int guestBalance, int& balance) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    if (!transaction.ok()) return CreditResult::Failed;
    Statement insert(db_, "INSERT INTO orders (order_id, nickname, coins) VALUES (?1, ?2, ?3)");
    insert.bind(1, orderId).bind(2, nickname).bind(3, coins);
    const int rc = insert.step();
    if (rc == SQLITE_CONSTRAINT) return CreditResult::AlreadyCredited;
    if (rc != SQLITE_DONE) return CreditResult::Failed;
    std::optional<Account> account = ReadAccount(db_, nickname);
    if (account) {
        account->coins = ClampCoins(static_cast<long long>(account->coins) + coins);
        if (!WriteAccount(db_, nickname, *account)) return CreditResult::Failed;
        balance = account->coins;
    } else {
        balance = ClampCoins(static_cast<long long>(std::max(guestBalance, 0)) + coins);
    }
    return transaction.commit() ? CreditResult::Credited : CreditResult::Failed;
}

}  // namespace server
