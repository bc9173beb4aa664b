#pragma once
// Accounts, item counts, best records and credited store orders, behind one interface with two
// stores: one SQLite file (the embedded default, one server process) and PostgreSQL (the shared
// store of several server instances). Every balance and record change is one statement or one
// transaction that adds to, or keeps the best of, what is stored at that moment, so no number of
// concurrent requests or instances can lose an update or credit an order twice.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

inline constexpr int kItemCount = 5;
inline constexpr int kRecordSlots = 8;

struct Account {
    int coins = 0;
    std::array<int, kItemCount> items{};
};

struct Record {
    int gameCode = 0;  ///< 1..8
    int point = 0;
    int round = 0;
};

/// A successful login: from where, and when (Unix seconds: instances share no steady clock).
struct LoginMark {
    std::string address;
    long long at = 0;
};

/// One line of an event's ranking: an account and its best value.
struct RankedRecord {
    std::string nickname;
    int value = 0;
};

/// Which best value an event's ranking orders by.
enum class RankingKind { Points, Rounds };

/// The first line of an event's two rankings; nullopt where nobody ranks.
struct EventLeaders {
    std::optional<RankedRecord> points;
    std::optional<RankedRecord> rounds;
};

/// Failed password checks counted against one key (a nickname or an address).
struct FailureCount {
    int failures = 0;
    long long lastMs = 0;  ///< Unix milliseconds of the last one
};

/// How a PostgreSQL store talks to its database; the SQLite store has no use for them.
struct StoreOptions {
    int connections = 16;
    int statementTimeoutMs = 5000;  ///< 0: none
    bool preparedStatements = true;
};

class AccountStore {
  public:
    /// Opens the store `database` names, creating or migrating its schema: "sqlite:PATH",
    /// "postgresql://..." (or "postgres://..."), or a bare SQLite path; ":memory:" is a private
    /// SQLite database. nullptr with `error` on failure.
    static std::unique_ptr<AccountStore> open(const std::string& database, std::string& error) {
        return open(database, StoreOptions{}, error);
    }
    static std::unique_ptr<AccountStore> open(const std::string& database,
                                              const StoreOptions& options, std::string& error);
    virtual ~AccountStore() = default;

    /// The stored hash of the account's password; nullopt when there is no such account.
    virtual std::optional<std::string> passwordHash(const std::string& nickname) = 0;

    enum class CreateResult { Created, Exists, Failed };
    /// Adds an account with `passwordHash` (never the password itself) and a starting balance;
    /// Exists when the nickname is taken.
    virtual CreateResult create(const std::string& nickname, const std::string& passwordHash,
                                int coins) = 0;

    /// The account's coins and items; nullopt when there is no such account.
    virtual std::optional<Account> account(const std::string& nickname) = 0;
    /// Stored records, by game code; events never played have no row.
    virtual std::vector<Record> records(const std::string& nickname) = 0;

    /// The `limit` accounts with the highest best points (or rounds) of event `gameCode`,
    /// highest first, equal values by nickname; only values above `above`. Read through an
    /// index, so its cost does not grow with the number of accounts; nullopt when the store
    /// cannot answer.
    virtual std::optional<std::vector<RankedRecord>> ranking(int gameCode, RankingKind kind,
                                                             int above, int limit) = 0;
    /// The leaders of events 1 to `events`, points above `pointsAbove` and rounds above
    /// `roundsAbove`: what ranking() says with a limit of 1, in one read where the store can
    /// (a database across the network pays per round trip). nullopt when the store cannot answer.
    virtual std::optional<std::vector<EventLeaders>> leaders(int events, int pointsAbove,
                                                             int roundsAbove);

    /// Replaces coins and items. False when the account does not exist.
    virtual bool replaceCoinsAndItems(const std::string& nickname, const Account& values) = 0;

    struct GameResult {
        long long coinChange = 0;  ///< added to the stored balance, which stays in [0, INT_MAX]
        std::array<int, kItemCount> items{};
        std::optional<Record> record;  ///< kept only where it beats the stored best
    };
    /// nullopt when the account does not exist or the write failed (then nothing changed).
    virtual std::optional<Account> applyGameResult(const std::string& nickname,
                                                   const GameResult& result) = 0;

    enum class CreditResult { Credited, AlreadyCredited, Failed };
    /// Records the order once and adds `coins` to the account's balance. With no account
    /// (`nickname` unknown) the order is still recorded and `balance` = guestBalance + coins.
    virtual CreditResult creditOrder(const std::string& orderId, const std::string& nickname,
                                     int coins, int guestBalance, int& balance) = 0;

    /// Keeps `login` as the account's last; false when there is no such account.
    virtual bool rememberLogin(const std::string& nickname, const LoginMark& login) = 0;
    /// The account's last login as kept; nullopt when none was kept or there is no account.
    virtual std::optional<LoginMark> lastLogin(const std::string& nickname) = 0;

    /// The failures counted against each of two keys, in one query: nullopt for a key with none
    /// (or when the store cannot say).
    using FailurePair = std::array<std::optional<FailureCount>, 2>;
    virtual FailurePair failures(const std::string& first, const std::string& second) = 0;
    struct PasswordCheck {
        std::optional<std::string> hash;  ///< nullopt: no such account
        FailurePair failures;
    };
    /// The account's password hash and the failures of two keys, in one query: a password
    /// check's one read.
    virtual PasswordCheck passwordCheck(const std::string& nickname, const std::string& first,
                                        const std::string& second) = 0;
    /// Counts one more failure against `key` at `atMs`; the count it reached, 0 on error.
    virtual int addFailure(const std::string& key, long long atMs) = 0;
    /// Forgets `key`'s failures.
    virtual void clearFailures(const std::string& key) = 0;
    /// Forgets every key whose last failure is before `beforeMs`.
    virtual void pruneFailures(long long beforeMs) = 0;

    /// True when the store answers a query now (for the load balancer's health check).
    virtual bool healthy() = 0;

  protected:
    AccountStore() = default;
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;
};

/// The schema version this server creates and migrates older stores to.
inline constexpr int kSchemaVersion = 4;

}  // namespace server
