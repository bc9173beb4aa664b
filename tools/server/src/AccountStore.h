#pragma once
// Accounts, item counts, best records and credited store orders in one SQLite file (WAL). Every
// change goes through the one writer, which commits the changes that arrive together in one
// transaction and returns from each call only once its change is on disk; a read-modify-write
// runs whole on the writer, so concurrent requests for one account never lose an update. Reads
// run beside it on a few connections of their own and see every committed change.

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

class SqliteConnection;
class StoreWriter;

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

class AccountStore {
  public:
    /// Opens (creating if needed) the database at `path`; ":memory:" for a private one.
    static std::unique_ptr<AccountStore> open(const std::string& path, std::string& error);
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    /// The stored hash of the account's password; nullopt when there is no such account.
    std::optional<std::string> passwordHash(const std::string& nickname);

    enum class CreateResult { Created, Exists, Failed };
    /// Adds an account with `passwordHash` (never the password itself) and a starting balance;
    /// Exists when the nickname is taken.
    CreateResult create(const std::string& nickname, const std::string& passwordHash, int coins);

    /// The account's coins and items; nullopt when there is no such account.
    std::optional<Account> account(const std::string& nickname);
    /// Stored records, by game code; events never played have no row.
    std::vector<Record> records(const std::string& nickname);

    /// Replaces coins and items. False when the account does not exist.
    bool replaceCoinsAndItems(const std::string& nickname, const Account& values);

    struct GameResult {
        long long coinChange = 0;  ///< added to the stored balance, which stays in [0, INT_MAX]
        std::array<int, kItemCount> items{};
        std::optional<Record> record;  ///< kept only where it beats the stored best
    };
    /// nullopt when the account does not exist or the write failed (then nothing changed).
    std::optional<Account> applyGameResult(const std::string& nickname, const GameResult& result);

    enum class CreditResult { Credited, AlreadyCredited, Failed };
    /// Records the order once and adds `coins` to the account's balance. With no account
    /// (`nickname` unknown) the order is still recorded and `balance` = guestBalance + coins.
    CreditResult creditOrder(const std::string& orderId, const std::string& nickname, int coins,
                             int guestBalance, int& balance);

  private:
    AccountStore() = default;
    /// A read connection, locked: a free one if any, else the next in turn.
    SqliteConnection& lockReader();

    std::unique_ptr<SqliteConnection> writeConnection_;
    /// Empty for a private in-memory database, whose only connection is the writer's.
    std::vector<std::unique_ptr<SqliteConnection>> readers_;
    std::atomic<unsigned> nextReader_{0};
    std::unique_ptr<StoreWriter> writer_;
};

}  // namespace server
