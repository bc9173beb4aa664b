#pragma once
// The store in PostgreSQL, shared by any number of server instances. Each change is one
// statement that adds to, or keeps the best of, the row as it stands when the statement runs
// (row locks order concurrent ones), and a purchase is credited by the same statement that
// claims its order id, so two instances can neither lose an update nor credit an order twice.
// A few connections are kept open and shared by the request threads, each with its statements
// prepared once and a time-out that cancels a statement stuck behind a lock or a slow disk.

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "AccountStore.h"

struct pg_conn;

namespace server {

class PostgresStore final : public AccountStore {
  public:
    /// Connects to `url` (a libpq connection URI) with `options.connections` connections and
    /// creates or migrates the schema.
    static std::unique_ptr<PostgresStore> open(const std::string& url, const StoreOptions& options,
                                               std::string& error);
    ~PostgresStore() override;

    std::optional<std::string> passwordHash(const std::string& nickname) override;
    CreateResult create(const std::string& nickname, const std::string& passwordHash,
                        int coins) override;
    std::optional<Account> account(const std::string& nickname) override;
    std::vector<Record> records(const std::string& nickname) override;
    std::optional<std::vector<RankedRecord>> ranking(int gameCode, RankingKind kind, int above,
                                                     int limit) override;
    /// Every event's two leaders in one statement.
    std::optional<std::vector<EventLeaders>> leaders(int events, int pointsAbove,
                                                     int roundsAbove) override;
    bool replaceCoinsAndItems(const std::string& nickname, const Account& values) override;
    std::optional<Account> applyGameResult(const std::string& nickname,
                                           const GameResult& result) override;
    CreditResult creditOrder(const std::string& orderId, const std::string& nickname, int coins,
                             int guestBalance, int& balance) override;
    bool rememberLogin(const std::string& nickname, const LoginMark& login) override;
    std::optional<LoginMark> lastLogin(const std::string& nickname) override;
    FailurePair failures(const std::string& first, const std::string& second) override;
    PasswordCheck passwordCheck(const std::string& nickname, const std::string& first,
                                const std::string& second) override;
    int addFailure(const std::string& key, long long atMs) override;
    void clearFailures(const std::string& key) override;
    void pruneFailures(long long beforeMs) override;
    bool healthy() override;

    struct Connection {
        pg_conn* handle = nullptr;
        std::mutex mutex;
        bool usePrepared = false;
        bool prepared = false;  ///< this session holds every statement prepared
    };

  private:
    PostgresStore() = default;
    /// A connection, locked: a free one if any, else the next in turn.
    Connection& lockConnection();

    std::vector<std::unique_ptr<Connection>> connections_;
    std::atomic<unsigned> next_{0};
};

}  // namespace server
