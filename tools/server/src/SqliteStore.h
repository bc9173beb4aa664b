#pragma once
// The store in one SQLite file (WAL). Every change goes through the one writer, which commits
// the changes that arrive together in one transaction and returns from each call only once its
// change is on disk. Each change is a statement that adds to what is stored (never a value read
// earlier and written back), inside the writer's BEGIN IMMEDIATE, so a second process on the
// same file cannot lose an update either. Reads run beside the writer on a few connections of
// their own and see every committed change.

#include <atomic>
#include <memory>
#include <vector>

#include "AccountStore.h"

namespace server {

class SqliteConnection;
class StoreWriter;

class SqliteStore final : public AccountStore {
  public:
    /// Opens (creating if needed) the database at `path`; ":memory:" for a private one.
    static std::unique_ptr<SqliteStore> open(const std::string& path, std::string& error);
    ~SqliteStore() override;

    std::optional<std::string> passwordHash(const std::string& nickname) override;
    CreateResult create(const std::string& nickname, const std::string& passwordHash,
                        int coins) override;
    std::optional<Account> account(const std::string& nickname) override;
    std::vector<Record> records(const std::string& nickname) override;
    std::optional<std::vector<RankedRecord>> ranking(int gameCode, RankingKind kind, int above,
                                                     int limit) override;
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

  private:
    SqliteStore() = default;
    /// A read connection, locked: a free one if any, else the next in turn.
    SqliteConnection& lockReader();

    std::unique_ptr<SqliteConnection> writeConnection_;
    /// Empty for a private in-memory database, whose only connection is the writer's.
    std::vector<std::unique_ptr<SqliteConnection>> readers_;
    std::atomic<unsigned> nextReader_{0};
    std::unique_ptr<StoreWriter> writer_;
};

}  // namespace server
