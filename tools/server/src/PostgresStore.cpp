/*
 * Keeps accounts, records, orders, login marks and failure counts in PostgreSQL over a fixed pool
 * of connections. Opening the store connects them in turn and migrates the schema on the first
 * before the others are opened. Each store call then locks one connection, hands its statement to
 * Run, which reconnects and prepares as needed, and turns the rows into plain values. The lock is
 * held until the call returns, because a libpq connection serves one statement at a time. Changes
 * that belong together are a single SQL statement, so no transaction spans two calls.
 */
#include "PostgresStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "PostgresStatements.h"
#include "StoreSchema.h"

namespace server {

namespace {

using namespace postgres;
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;
using Connection = PostgresStore::Connection;

// A null result, which libpq gives when it is out of memory or cannot send the command, counts as
// a failure like an error status.
bool Ok(const Result& r) {
    const ExecStatusType s = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// A dropped connection (database restart, failover) is opened again for the next statement;
// the one that found it dropped fails, since a write may or may not have been committed. The
// new session has none of the old one's prepared statements.
void Reconnect(Connection& c) {
    if (PQstatus(c.handle) != CONNECTION_BAD) return;
    // If the reset fails the handle stays bad: this statement fails too, and the next one tries
    // again.
    PQreset(c.handle);
    c.prepared = false;
}

// Once per session: every statement parsed and planned once instead of at each request.
void PrepareAll(Connection& c) {
    for (const Statement* statement : kPrepared) {
        const Result r(PQprepare(c.handle, statement->name, statement->sql, 0, nullptr), &PQclear);
        if (!Ok(r)) return;  // runs unprepared, and tries again with the next statement
    }
    // Set only after the whole list succeeded, since Run then calls any statement by its name
    // alone.
    c.prepared = true;
}

// The caller holds the connection's mutex. A statement passed here must also stand in kPrepared,
// or it is unknown once the session is prepared. Parameters travel as text in the order of $1, $2
// and so on.
Result Run(Connection& c, const Statement& statement, const std::vector<std::string>& params) {
    Reconnect(c);
    if (c.usePrepared && !c.prepared) PrepareAll(c);
    std::vector<const char*> values;
    // These pointers look into params, which must stay unchanged until the statement has run.
    for (const std::string& p : params) values.push_back(p.c_str());
    const int count = static_cast<int>(values.size());
    PGresult* result = c.prepared ? PQexecPrepared(c.handle, statement.name, count, values.data(),
                                                   nullptr, nullptr, 0)
                                  : PQexecParams(c.handle, statement.sql, count, nullptr,
                                                 values.data(), nullptr, nullptr, 0);
    return Result(result, &PQclear);
}

// libpq's parameters for each connection: the URI's own, the statement time-out added to any
// options it names, and a name the database's activity view shows unless the URI gives one.
std::string SessionOptions(const std::string& url, int statementTimeoutMs) {
    std::string options;
    // A URI that does not parse yields no options here; connecting with it then reports the error.
    if (PQconninfoOption* parsed = PQconninfoParse(url.c_str(), nullptr)) {
        for (PQconninfoOption* o = parsed; o->keyword; ++o) {
            if (std::string(o->keyword) == "options" && o->val) options = o->val;
        }
        PQconninfoFree(parsed);
    }
    // Options of "-c search_path=app" with a time-out of 5000 become "-c search_path=app -c
    // statement_timeout=5000". Zero or less leaves the time-out to the URI or the database.
    if (statementTimeoutMs > 0) {
        if (!options.empty()) options += ' ';
        options += "-c statement_timeout=" + std::to_string(statementTimeoutMs);
    }
    return options;
}

// A database host that has gone silent would otherwise hold a reconnecting request (and the
// health check) for the system's TCP time-out; keywords before "dbname" are only defaults that
// the URI may set otherwise, those after it win.
pg_conn* Connect(const std::string& url, const std::string& options) {
    const char* keywords[] = {"connect_timeout", "dbname", "options", "fallback_application_name",
                              nullptr};
    // The options follow the URI and so replace its own, which is why SessionOptions copies those
    // in first.
    const char* values[] = {"5", url.c_str(), options.c_str(), "tumblewick-server", nullptr};
    // The final 1 lets libpq expand a URI given as "dbname"; with 0 it would be taken for a plain
    // database name.
    return PQconnectdbParams(keywords, values, 1);
}

// Reads a text field as a number and clamps it, so 3000000000 becomes 2147483647 instead of
// wrapping. A NULL field reads as 0, so callers for whom that differs test PQgetisnull first.
int Int(const Result& r, int row, int column) {
    return static_cast<int>(std::clamp<long long>(
        std::strtoll(PQgetvalue(r.get(), row, column), nullptr, 10), INT_MIN, INT_MAX));
}

// Needs a row of coins followed by the items in order, as kSelectAccount and kApplyGame both
// return it; a change to either column list must be made here too.
Account AccountOfRow(const Result& r) {
    Account account;
    account.coins = std::max(Int(r, 0, 0), 0);
    for (int i = 0; i < kItemCount; ++i) account.items[i] = Int(r, 0, i + 1);
    return account;
}

// Copies the message, because the next command on the connection replaces libpq's own text.
std::string ErrorOf(pg_conn* c) {
    std::string text = PQerrorMessage(c);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// PQexec accepts several commands in one string, which the parameter calls in Run do not. It stops
// at the first that fails, and that failure is the result seen here.
bool Script(pg_conn* c, const std::string& sql) {
    const Result r(PQexec(c, sql.c_str()), &PQclear);
    return Ok(r);
}

// Works inside the transaction that kLockAndVersion begins, so the steps and the new version
// number are committed together or not at all, and the advisory lock ends with it.
bool Migrate(pg_conn* c, std::string& error) {
    // Stays -1 when the lock or the read fails, which no real version can be: an empty version
    // table reads as 0 and gets every step.
    int version = -1;
    if (Script(c, kLockAndVersion)) {
        const Result r(PQexec(c, kSelectVersion.sql), &PQclear);
        if (Ok(r) && PQntuples(r.get()) == 1) version = Int(r, 0, 0);
    }
    // Set before anything else can fail, so the database's own message does not take its place
    // below.
    if (version > kSchemaVersion) {
        error = "the database has schema version " + std::to_string(version) +
                ", newer than this server's " + std::to_string(kSchemaVersion);
    }
    bool ok = version >= 0 && version <= kSchemaVersion;
    // Step n lifts the schema from version n to n + 1: a database at 2 with kSchemaVersion at 4
    // runs kMigrations[2] and then kMigrations[3].
    for (int step = version; ok && step < kSchemaVersion; ++step) ok = Script(c, kMigrations[step]);
    // Appended in place: GCC 12 misreads a chain of temporary strings here as out of bounds.
    std::string storeVersion = kStoreVersion;
    storeVersion.append("(").append(std::to_string(kSchemaVersion)).append(")");
    ok = ok && (version == kSchemaVersion || Script(c, storeVersion));
    if (ok && Script(c, "COMMIT")) return true;
    // Read before the ROLLBACK, which would replace the message with its own outcome.
    if (error.empty()) error = ErrorOf(c);
    Script(c, "ROLLBACK");
    return false;
}

}  // namespace

std::unique_ptr<PostgresStore> PostgresStore::open(const std::string& url,
                                                   const StoreOptions& options,
                                                   std::string& error) {
    std::unique_ptr<PostgresStore> store(new PostgresStore());
    const std::string session = SessionOptions(url, options.statementTimeoutMs);
    // At least one connection, since lockConnection takes the remainder by the pool's size.
    for (int i = 0; i < std::max(options.connections, 1); ++i) {
        auto connection = std::make_unique<Connection>();
        connection->handle = Connect(url, session);
        connection->usePrepared = options.preparedStatements;
        // Added to the store before it is checked, so that on an early return the destructor
        // closes it, which libpq requires even after a failed connect.
        store->connections_.push_back(std::move(connection));
        pg_conn* c = store->connections_.back()->handle;
        if (!c || PQstatus(c) != CONNECTION_OK) {
            error = c ? ErrorOf(c) : "out of memory";
            return nullptr;
        }
        // Store notices (an IF NOT EXISTS that found its table) are not the server's to print.
        PQsetNoticeProcessor(
            c, [](void*, const char*) {}, nullptr);
        if (i == 0 && !Migrate(c, error)) return nullptr;
    }
    return store;
}

PostgresStore::~PostgresStore() {
    // No call may still be using the store here, as the connections are closed without taking
    // their mutexes.
    for (auto& connection : connections_) PQfinish(connection->handle);
}

// Returns a connection with its mutex already locked; the caller must take the lock over with
// std::adopt_lock, so that it is released on every path.
PostgresStore::Connection& PostgresStore::lockConnection() {
    // Only spreads the callers over the pool and orders no other data, so relaxed is enough. With
    // 4 connections a value of 6 tries 2, 3, 0 and 1.
    const unsigned first = next_.fetch_add(1, std::memory_order_relaxed);
    for (std::size_t i = 0; i < connections_.size(); ++i) {
        Connection& c = *connections_[(first + i) % connections_.size()];
        if (c.mutex.try_lock()) return c;
    }
    // All are busy: wait for the one this call began with, so that waiting callers are spread as
    // well.
    Connection& c = *connections_[first % connections_.size()];
    c.mutex.lock();
    return c;
}

std::optional<std::string> PostgresStore::passwordHash(const std::string& nickname) {
    Connection& c = lockConnection();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    const Result r = Run(c, kSelectHash, {nickname});
    // A failed statement and an unknown nickname look the same to the caller.
    if (!Ok(r) || PQntuples(r.get()) != 1) return std::nullopt;
    return std::string(PQgetvalue(r.get(), 0, 0));
}

AccountStore::CreateResult PostgresStore::create(const std::string& nickname,
                                                 const std::string& passwordHash, int coins) {
    Connection& c = lockConnection();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    const Result r =
        Run(c, kInsertAccount, {nickname, passwordHash, std::to_string(std::max(coins, 0))});
    if (!Ok(r)) return CreateResult::Failed;
    // The insert itself decides: on a taken nickname it does nothing and reports 0 rows, so of two
    // creations at once only one gets Created.
    return std::string(PQcmdTuples(r.get())) == "1" ? CreateResult::Created : CreateResult::Exists;
}

std::optional<Account> PostgresStore::account(const std::string& nickname) {
    Connection& c = lockConnection();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    const Result r = Run(c, kSelectAccount, {nickname});
    if (!Ok(r) || PQntuples(r.get()) != 1) return std::nullopt;
    return AccountOfRow(r);
}

std::vector<Record> PostgresStore::records(const std::string& nickname) {
    Connection& c = lockConnection();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    const Result r = Run(c, kSelectRecords, {nickname});
    std::vector<Record> found;
    // An empty list stands for a failed statement as well as for a player without records.
    if (!Ok(r)) return found;
    for (int row = 0; row < PQntuples(r.get()); ++row) {
        found.push_back({Int(r, row, 0), Int(r, row, 1), Int(r, row, 2)});
    }
    return found;
}

std::optional<std::vector<RankedRecord>> PostgresStore::ranking(int gameCode, RankingKind kind,
                                                                int above, int limit) {
    Connection& c = lockConnection();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    // Both statements return the nickname and then the ranked value, so one loop reads either.
    const Result r = Run(c, kind == RankingKind::Points ? kRankByPoint : kRankByRound,
                         {std::to_string(gameCode), std::to_string(above), std::to_string(limit)});
    if (!Ok(r)) return std::nullopt;
    std::vector<RankedRecord> found;
    for (int row = 0; row < PQntuples(r.get()); ++row)
        found.push_back({PQgetvalue(r.get(), row, 0), Int(r, row, 1)});
    return found;
}

// kLeaders returns a row for each event from 1 up, in order, so element i belongs to event i + 1
// even where nobody is ranked.
std::optional<std::vector<EventLeaders>> PostgresStore::leaders(int events, int pointsAbove,
                                                                int roundsAbove) {
    Connection& c = lockConnection();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    const Result r =
        Run(c, kLeaders,
            {std::to_string(events), std::to_string(pointsAbove), std::to_string(roundsAbove)});
    if (!Ok(r)) return std::nullopt;
    std::vector<EventLeaders> found;
    for (int row = 0; row < PQntuples(r.get()); ++row) {
        EventLeaders leader;
        // The left joins give NULL where no record is above the bound, and that leader then stays
        // unset.
        if (!PQgetisnull(r.get(), row, 1))
            leader.points = RankedRecord{PQgetvalue(r.get(), row, 1), Int(r, row, 2)};
        if (!PQgetisnull(r.get(), row, 3))
            leader.rounds = RankedRecord{PQgetvalue(r.get(), row, 3), Int(r, row, 4)};
        found.push_back(std::move(leader));
    }
    return found;
}

bool PostgresStore::replaceCoinsAndItems(const std::string& nickname, const Account& values) {
    // Built before a connection is taken, so that it is held for the statement only.
    std::vector<std::string> params{nickname, std::to_string(std::max(values.coins, 0))};
    for (int item : values.items) params.push_back(std::to_string(item));
    Connection& c = lockConnection();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    const Result r = Run(c, kUpdateAccount, params);
    // PostgreSQL counts a matched row even if its values stay the same, so 0 rows means there is
    // no such account.
    return Ok(r) && std::string(PQcmdTuples(r.get())) == "1";
}

// The parameters follow the statement: nickname, coin change, five items, then game code, points
// and rounds. The change is added in the database, so concurrent games do not overwrite each
// other's coins; 100 coins with a change of -250 end at 0.
std::optional<Account> PostgresStore::applyGameResult(const std::string& nickname,
                                                      const GameResult& result) {
    std::vector<std::string> params{nickname, std::to_string(result.coinChange)};
    for (int item : result.items) params.push_back(std::to_string(item));
    // The statement writes a record only for a game code above 0.
    const Record record = result.record.value_or(Record{});
    for (int value : {record.gameCode, record.point, record.round}) {
        params.push_back(std::to_string(value));
    }
    Connection& c = lockConnection();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    const Result r = Run(c, kApplyGame, params);
    if (!Ok(r) || PQntuples(r.get()) != 1) return std::nullopt;
    return AccountOfRow(r);
}

// Sets balance only when the result is Credited; otherwise the caller's value is left as it was.
AccountStore::CreditResult PostgresStore::creditOrder(const std::string& orderId,
                                                      const std::string& nickname, int coins,
                                                      int guestBalance, int& balance) {
    Connection& c = lockConnection();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    const Result r = Run(c, kCreditOrder, {orderId, nickname, std::to_string(coins)});
    if (!Ok(r) || PQntuples(r.get()) != 1) return CreditResult::Failed;
    if (Int(r, 0, 0) == 0) return CreditResult::AlreadyCredited;
    // The order was claimed but no account has this nickname, so nothing was stored for it and the
    // new balance is worked out from the guest's own.
    if (PQgetisnull(r.get(), 0, 1)) {
        // Added in 64 bits and then capped: 2147483600 plus 100 gives 2147483647.
        balance = static_cast<int>(std::min<long long>(
            static_cast<long long>(std::max(guestBalance, 0)) + coins, INT_MAX));
    } else {
        balance = Int(r, 0, 1);
    }
    return CreditResult::Credited;
}

bool PostgresStore::rememberLogin(const std::string& nickname, const LoginMark& login) {
    Connection& c = lockConnection();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    const Result r = Run(c, kStoreLogin, {nickname, login.address, std::to_string(login.at)});
    return Ok(r) && std::string(PQcmdTuples(r.get())) == "1";
}

std::optional<LoginMark> PostgresStore::lastLogin(const std::string& nickname) {
    Connection& c = lockConnection();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    const Result r = Run(c, kSelectLogin, {nickname});
    // The statement passes over accounts with no stored address, so one that has never been marked
    // gives nullopt too.
    if (!Ok(r) || PQntuples(r.get()) != 1) return std::nullopt;
    return LoginMark{PQgetvalue(r.get(), 0, 0),
                     std::strtoll(PQgetvalue(r.get(), 0, 1), nullptr, 10)};
}

AccountStore::FailurePair PostgresStore::failures(const std::string& first,
                                                  const std::string& second) {
    Connection& c = lockConnection();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    const Result r = Run(c, kSelectFailures, {first, second});
    FailurePair found;
    if (!Ok(r)) return found;
    for (int row = 0; row < PQntuples(r.get()); ++row) {
        // The time is in milliseconds and too large for Int, which would clamp it.
        const FailureCount count{Int(r, row, 1),
                                 std::strtoll(PQgetvalue(r.get(), row, 2), nullptr, 10)};
        // Rows come in no set order and only for keys that have failures, so the key, not the row
        // number, picks the slot.
        found[first == PQgetvalue(r.get(), row, 0) ? 0 : 1] = count;
    }
    return found;
}

// Fetches in one round trip what passwordHash and failures would need two for.
AccountStore::PasswordCheck PostgresStore::passwordCheck(const std::string& nickname,
                                                         const std::string& first,
                                                         const std::string& second) {
    Connection& c = lockConnection();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    const Result r = Run(c, kPasswordCheck, {nickname, first, second});
    PasswordCheck check;
    // The statement starts from a constant row, so it returns exactly one even if neither the
    // account nor a key is found; absent parts are NULL.
    if (!Ok(r) || PQntuples(r.get()) != 1) return check;
    if (!PQgetisnull(r.get(), 0, 0)) check.hash = std::string(PQgetvalue(r.get(), 0, 0));
    // Column 0 is the hash, then come count and time for each key: k = 0 reads columns 1 and 2, k
    // = 1 reads 3 and 4.
    for (int k = 0; k < 2; ++k) {
        if (!PQgetisnull(r.get(), 0, 1 + 2 * k)) {
            check.failures[k] = FailureCount{
                Int(r, 0, 1 + 2 * k), std::strtoll(PQgetvalue(r.get(), 0, 2 + 2 * k), nullptr, 10)};
        }
    }
    return check;
}

// Returns the count including this failure. The upsert adds under the row lock, so failures
// arriving together each get their own number; a stored count starts at 1, which leaves 0 to mean
// that the statement failed.
int PostgresStore::addFailure(const std::string& key, long long atMs) {
    Connection& c = lockConnection();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    const Result r = Run(c, kAddFailure, {key, std::to_string(atMs)});
    if (!Ok(r) || PQntuples(r.get()) != 1) return 0;
    return Int(r, 0, 0);
}

void PostgresStore::clearFailures(const std::string& key) {
    Connection& c = lockConnection();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    Run(c, kClearFailures, {key});
}

// Removes keys whose last failure is strictly earlier than beforeMs; one exactly at it stays.
void PostgresStore::pruneFailures(long long beforeMs) {
    Connection& c = lockConnection();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    Run(c, kPruneFailures, {std::to_string(beforeMs)});
}

// Goes through Run, so a dropped connection is reopened as part of the check. It tests the one
// connection it locked, and waits when all are busy.
bool PostgresStore::healthy() {
    Connection& c = lockConnection();
    std::lock_guard lock(c.mutex, std::adopt_lock);
    return Ok(Run(c, kSelectVersion, {}));
}

}  // namespace server
