// Both stores behind the one interface, each opened twice on one database as two server
// instances would: concurrent game results and credits from both lose nothing and credit an
// order once, balances stay in range, records keep their best, and the schema carries its
// version. The PostgreSQL runs start a throwaway cluster of their own.

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "AccountStore.h"
#include "ThrowawayPostgres.h"

namespace {

using server::Account;
using server::AccountStore;
using server::Record;
using testing_server::ThrowawayPostgres;

// Runs each test against SQLite and again against PostgreSQL, on a database that SetUp makes
// afresh. Tests reach it through open(), which may be called repeatedly: two live handles act as
// two servers, and a new handle shows that data reached the database and not just the object that
// wrote it. Result() builds the input for applyGameResult(), the call behind the balance, record
// and ranking checks. Threaded tests count outcomes in atomics and join their threads before they
// compare totals.
enum class Kind { Sqlite, Postgres };

// Gives the suffix of the test names, where GoogleTest accepts letters, digits and underscores.
std::string KindName(const testing::TestParamInfo<Kind>& info) {
    return info.param == Kind::Sqlite ? "Sqlite" : "Postgres";
}

class AccountStoreTest : public testing::TestWithParam<Kind> {
  protected:
    // GoogleTest calls this once after the suite's last test, so the cluster outlives the single
    // tests and is dropped before the program ends.
    static void TearDownTestSuite() { cluster_.reset(); }

    void SetUp() override {
        if (GetParam() == Kind::Postgres) {
            // Started by the first PostgreSQL test and then shared, so a run filtered to SQLite
            // starts no cluster. Tests stay apart because each gets its own database in it.
            if (!cluster_) cluster_ = std::make_unique<ThrowawayPostgres>();
            ASSERT_EQ(cluster_->error(), "");
            database_ = cluster_->newDatabase();
            ASSERT_EQ(cluster_->error(), "");
        } else {
            // mkdtemp writes the final name over the X's, so this must be a writable array and not
            // a pointer to a literal.
            char pattern[] = "/tmp/tw-store-XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            dir_ = pattern;
            database_ = "sqlite:" + dir_ + "/server.sqlite";
        }
    }

    void TearDown() override {
        // With an error code, a failed removal does not throw out of TearDown. dir_ is empty in
        // PostgreSQL runs, which leave no folder to remove.
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    // Reports a failed open but still returns null, because ASSERT macros cannot be used in a
    // function that returns a value. Callers check the pointer themselves.
    std::unique_ptr<AccountStore> open() {
        std::string error;
        auto store = AccountStore::open(database_, error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    // Writes `version` into the version table behind the store's back.
    void forceSchemaVersion(int version) {
        const std::string sql = "UPDATE schema_version SET version = " + std::to_string(version);
        if (GetParam() == Kind::Sqlite) {
            sqlite3* db = nullptr;
            // substr(7) cuts off the "sqlite:" that SetUp puts in front of the path.
            ASSERT_EQ(sqlite3_open(database_.substr(7).c_str(), &db), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
            return;
        }
        PGconn* c = PQconnectdb(database_.c_str());
        PGresult* r = PQexec(c, sql.c_str());
        // Also catches a failed connection: PQexec then yields a result whose status is not
        // PGRES_COMMAND_OK.
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
        PQclear(r);
        PQfinish(c);
    }

    // Static because GoogleTest builds a new fixture object for each test, while the cluster has
    // to last from one to the next.
    static inline std::unique_ptr<ThrowawayPostgres> cluster_;
    std::string dir_;
    std::string database_;
};

// Puts the same count in every item slot, so checking one slot is enough to recognise the result.
// An empty `record` stands for a game that sends none.
AccountStore::GameResult Result(long long coins, int item, std::optional<Record> record) {
    AccountStore::GameResult result;
    result.coinChange = coins;
    result.items.fill(item);
    result.record = record;
    return result;
}

TEST_P(AccountStoreTest, AccountsAreCreatedOnceAndMissingOnesChangeNothing) {
    auto store = open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->create("ann", "hash-a", 500), AccountStore::CreateResult::Created);
    // The second create must leave both the hash and the coins of the first, which the next checks
    // confirm with "hash-a" and 500.
    EXPECT_EQ(store->create("ann", "hash-b", 900), AccountStore::CreateResult::Exists);
    EXPECT_EQ(store->passwordHash("ann"), "hash-a");
    ASSERT_TRUE(store->account("ann"));
    EXPECT_EQ(store->account("ann")->coins, 500);
    EXPECT_TRUE(store->records("ann").empty());

    EXPECT_FALSE(store->passwordHash("bob"));
    EXPECT_FALSE(store->account("bob"));
    // Writing to an unknown name must report failure and must not create the account or a record
    // row on the way.
    EXPECT_FALSE(store->applyGameResult("bob", Result(10, 1, Record{1, 5, 1})));
    EXPECT_FALSE(store->replaceCoinsAndItems("bob", Account{10, {1, 1, 1, 1, 1}}));
    EXPECT_TRUE(store->records("bob").empty());

    EXPECT_TRUE(store->replaceCoinsAndItems("ann", Account{42, {1, 2, 3, 4, 5}}));
    const auto stored = store->account("ann");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->coins, 42);
    EXPECT_EQ(stored->items, (std::array<int, 5>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(store->lastLogin("ann")) << "no login kept yet";
    EXPECT_TRUE(store->rememberLogin("ann", server::LoginMark{"10.0.0.1", 1'800'000'000}));
    EXPECT_FALSE(store->rememberLogin("bob", server::LoginMark{"10.0.0.1", 1}));
    // The temporary store lives until the end of this statement, and `login` keeps its own copy of
    // the answer.
    const auto login = open()->lastLogin("ann");
    ASSERT_TRUE(login) << "seen by another instance";
    EXPECT_EQ(login->address, "10.0.0.1");
    EXPECT_EQ(login->at, 1'800'000'000);
    EXPECT_TRUE(store->healthy());
}

TEST_P(AccountStoreTest, BalanceStaysWithinZeroAndIntMaxAndRecordsKeepTheirBest) {
    auto store = open();
    ASSERT_NE(store, nullptr);
    struct Case {
        int start;
        long long change;
        int expected;
    };
    // The sum is cut to the range, not refused: 100 - 500 gives 0, and INT_MAX - 5 + 100 gives
    // INT_MAX. That second sum does not fit an int, so the store has to add in a wider type or
    // test before adding.
    const Case cases[] = {
        {100, 25, 125}, {100, -500, 0}, {INT_MAX - 5, 100, INT_MAX}, {0, -1, 0}, {7, 0, 7}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "p" + std::to_string(n++);
        ASSERT_EQ(store->create(name, "h", c.start), AccountStore::CreateResult::Created);
        const auto after = store->applyGameResult(name, Result(c.change, 3, std::nullopt));
        ASSERT_TRUE(after) << name;
        EXPECT_EQ(after->coins, c.expected) << name;
        EXPECT_EQ(store->account(name)->coins, c.expected) << name;
        EXPECT_EQ(after->items[4], 3);
    }
    // Point and round each keep their own best; other games' rows are untouched.
    ASSERT_TRUE(store->applyGameResult("p0", Result(0, 0, Record{2, 50, 3})));
    // Fewer points but more rounds than the game before: the row must end as 50 points and 6
    // rounds, a pair that no single game had.
    ASSERT_TRUE(store->applyGameResult("p0", Result(0, 0, Record{2, 40, 6})));
    ASSERT_TRUE(store->applyGameResult("p0", Result(0, 0, Record{5, 1, 1})));
    // The index checks below also fix the order of the rows, game code 2 before 5.
    const std::vector<Record> records = store->records("p0");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].gameCode, 2);
    EXPECT_EQ(records[0].point, 50);
    EXPECT_EQ(records[0].round, 6);
    EXPECT_EQ(records[1].gameCode, 5);
}

// Two instances, four threads each, all adding to one account: the balance is the start plus
// every acknowledged change, and the best record is the best ever sent.
TEST_P(AccountStoreTest, TwoInstancesWritingOneAccountLoseNoUpdate) {
    auto first = open();
    auto second = open();
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->create("shared", "h", 1000), AccountStore::CreateResult::Created);
    constexpr int kThreads = 8;
    constexpr int kEach = 40;
    std::atomic<long long> acknowledged{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Even threads use one instance and odd threads the other, so writers collide within
            // an instance as well as between the two.
            AccountStore& store = t % 2 == 0 ? *first : *second;
            for (int i = 0; i < kEach; ++i) {
                // Of 40 changes 14 are -4 and 26 are 9, so a thread adds 178 and all eight add
                // 1424. From a start of 1000 the balance cannot fall to 0 on the way, so the lower
                // limit cannot hide a lost update.
                const int change = (i % 3 == 0) ? -4 : 9;
                // Points differ for every write. The best is thread 7's last, 7 * 1000 + 39 =
                // 7039, and the best round is 39.
                const Record record{1, t * 1000 + i, i};
                if (store.applyGameResult("shared", Result(change, t, record))) {
                    acknowledged += change;
                } else {
                    ++failures;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Contention is no excuse for a refusal: the store must wait or retry by itself, since the
    // threads do not try again.
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(second->account("shared")->coins, 1000 + acknowledged);
    const std::vector<Record> records = first->records("shared");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].point, (kThreads - 1) * 1000 + kEach - 1);
    EXPECT_EQ(records[0].round, kEach - 1);
}

TEST_P(AccountStoreTest, AnOrderIsCreditedOnceWhicheverInstanceSeesItFirst) {
    auto first = open();
    auto second = open();
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->create("buyer", "h", 100), AccountStore::CreateResult::Created);
    std::atomic<int> credited{0};
    std::atomic<int> already{0};
    std::vector<std::thread> threads;
    // Eight threads send both orders, 16 calls in all: 2 must credit and the other 14 must find
    // the order already there.
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            AccountStore& store = t % 2 == 0 ? *first : *second;
            for (const char* order : {"order-1", "order-2"}) {
                int balance = -1;
                switch (store.creditOrder(order, "buyer", 5000, 0, balance)) {
                    case AccountStore::CreditResult::Credited:
                        ++credited;
                        break;
                    case AccountStore::CreditResult::AlreadyCredited:
                        ++already;
                        break;
                    // Not counted here, but it still shows: one failed call leaves the two totals
                    // short of 16.
                    case AccountStore::CreditResult::Failed:
                        break;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(credited, 2);
    EXPECT_EQ(already, 14);
    EXPECT_EQ(first->account("buyer")->coins, 100 + 2 * 5000);

    // A guest's order is kept too, and its balance is the one the game reported plus the pack.
    int balance = -1;
    // "nobody" has no account, so the balance starts from the 250 passed in: 250 + 1000 = 1250.
    // For "buyer" above, the stored coins count and not the 0 that was passed.
    EXPECT_EQ(second->creditOrder("order-3", "nobody", 1000, 250, balance),
              AccountStore::CreditResult::Credited);
    EXPECT_EQ(balance, 1250);
    EXPECT_EQ(first->creditOrder("order-3", "nobody", 1000, 250, balance),
              AccountStore::CreditResult::AlreadyCredited);
    // The account holds 10100, so this credit runs past the top of the range; it still counts as
    // credited and the balance stops at INT_MAX.
    EXPECT_EQ(first->creditOrder("order-4", "buyer", INT_MAX, 0, balance),
              AccountStore::CreditResult::Credited);
    EXPECT_EQ(balance, INT_MAX);
}

// The guess throttle's counts: failures counted at once through two instances all add up, and
// one query reads two keys.
TEST_P(AccountStoreTest, FailuresCountedThroughTwoInstancesAllAddUp) {
    auto first = open();
    auto second = open();
    ASSERT_TRUE(first && second);
    std::vector<std::thread> threads;
    // The largest count that any call returned. If two calls read the same old count and one
    // update were lost, it would stay below 8 * 10 = 80.
    std::atomic<int> highest{0};
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            AccountStore& store = t % 2 == 0 ? *first : *second;
            for (int i = 0; i < 10; ++i) {
                // Times run from 1000 to 1079, all before the cut of 2000 used in the pruning
                // check below.
                const int reached = store.addFailure("n:kim", 1000 + t * 10 + i);
                int seen = highest;
                // A failed exchange loads the current value into `seen`, so the loop ends once
                // this thread has stored its count or another has stored one at least as high.
                while (reached > seen && !highest.compare_exchange_weak(seen, reached)) {
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(highest, 80);
    // Answers come in the order of the keys asked for, and a key without failures gives an empty
    // entry, not a count of 0.
    const AccountStore::FailurePair both = second->failures("n:kim", "a:10.0.0.1");
    ASSERT_TRUE(both[0]);
    EXPECT_EQ(both[0]->failures, 80);
    EXPECT_FALSE(both[1]);
    // A password check reads the hash and both counts at once.
    ASSERT_EQ(first->create("kim", "hash-k", 0), AccountStore::CreateResult::Created);
    const AccountStore::PasswordCheck check = second->passwordCheck("kim", "a:none", "n:kim");
    EXPECT_EQ(check.hash, "hash-k");
    EXPECT_FALSE(check.failures[0]);
    ASSERT_TRUE(check.failures[1]);
    EXPECT_EQ(check.failures[1]->failures, 80);
    // The name has no account, yet the query still has to answer: the hash is empty.
    EXPECT_FALSE(second->passwordCheck("nobody", "n:kim", "a:none").hash);
    ASSERT_EQ(first->addFailure("a:10.0.0.1", 5000), 1);
    EXPECT_EQ(first->failures("a:10.0.0.1", "n:kim")[0]->lastMs, 5000) << "order of the keys";
    // Prunes by the time of the last failure: "n:kim" ends at 1079 or earlier and goes, while 5000
    // lies after the cut.
    first->pruneFailures(2000);
    EXPECT_FALSE(first->failures("n:kim", "a:10.0.0.1")[0]) << "older than the cut";
    first->clearFailures("a:10.0.0.1");
    EXPECT_FALSE(first->failures("n:kim", "a:10.0.0.1")[1]);
}

TEST_P(AccountStoreTest, ReopeningKeepsDataAndASchemaNewerThanTheServerIsRefused) {
    {
        // The inner scope closes this store before the next one opens, so the 321 coins must come
        // from the database.
        auto store = open();
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(store->create("keep", "h", 321), AccountStore::CreateResult::Created);
    }
    {
        auto again = open();
        ASSERT_NE(again, nullptr);
        ASSERT_TRUE(again->account("keep"));
        EXPECT_EQ(again->account("keep")->coins, 321);
    }
    // One version above what this build knows is enough to be refused; open() must then return
    // null and say why, not work on tables it may not understand.
    forceSchemaVersion(server::kSchemaVersion + 1);
    std::string error;
    EXPECT_EQ(AccountStore::open(database_, error), nullptr);
    EXPECT_NE(error.find("newer than this server"), std::string::npos) << error;
}

TEST_P(AccountStoreTest, RankingsListTheBestValuesOfOneEventHighestFirstWithinTheLimit) {
    auto store = open();
    ASSERT_NE(store, nullptr);
    struct Played {
        const char* nickname;
        int gameCode, point, round;
    };
    // zed's second game beats its first only in points; bo plays another event.
    const Played games[] = {{"zed", 3, 40, 9}, {"amy", 3, 70, 2},  {"cat", 3, 40, 5},
                            {"dan", 3, 0, 12}, {"bo", 4, 999, 16}, {"zed", 3, 55, 4},
                            {"eve", 3, 10, 1}};
    for (const Played& g : games) {
        // The result is ignored on purpose: "zed" appears twice, and the second create just finds
        // the account there.
        store->create(g.nickname, "h", 0);
        ASSERT_TRUE(
            store->applyGameResult(g.nickname, Result(0, 0, Record{g.gameCode, g.point, g.round})));
    }
    using server::RankingKind;
    auto names = [](const std::optional<std::vector<server::RankedRecord>>& rows) {
        // Keeps a query that failed apart from a ranking with no rows, which gives an empty
        // string.
        if (!rows) return std::string("(no answer)");
        std::string text;
        for (const auto& row : *rows) text += row.nickname + "=" + std::to_string(row.value) + " ";
        return text;
    };
    struct Case {
        RankingKind kind;
        int gameCode, above, limit;
        const char* expected;
    };
    // `above` is exclusive: above 40 drops cat's 40, above 0 drops dan's 0 points, and above 1
    // drops eve's single round. zed shows 55 points from the second game but 9 rounds from the
    // first, so the two rankings draw on separate bests.
    const Case cases[] = {
        {RankingKind::Points, 3, 0, 100, "amy=70 zed=55 cat=40 eve=10 "},
        {RankingKind::Points, 3, 0, 2, "amy=70 zed=55 "},
        {RankingKind::Points, 3, 40, 100, "amy=70 zed=55 "},
        {RankingKind::Rounds, 3, 1, 100, "dan=12 zed=9 cat=5 amy=2 "},
        {RankingKind::Rounds, 4, 0, 100, "bo=16 "},
        {RankingKind::Points, 5, 0, 100, ""},
    };
    for (const Case& c : cases) {
        // Each query goes through a newly opened store, so the rows must come from the database.
        EXPECT_EQ(names(open()->ranking(c.gameCode, c.kind, c.above, c.limit)), c.expected)
            << "event " << c.gameCode << " above " << c.above << " limit " << c.limit;
    }
    const auto leaders = open()->leaders(6, 0, 1);
    ASSERT_TRUE(leaders);
    // Events without games keep their place as empty entries: event 3 is the third entry and event
    // 4 the fourth, so a caller can go by position.
    ASSERT_EQ(leaders->size(), 6u);
    auto line = [](const std::optional<server::RankedRecord>& r) {
        return r ? r->nickname + "=" + std::to_string(r->value) : std::string("-");
    };
    std::string shown;
    for (const server::EventLeaders& l : *leaders)
        shown += line(l.points) + "/" + line(l.rounds) + " ";
    EXPECT_EQ(shown, "-/- -/- amy=70/dan=12 bo=999/bo=16 -/- -/- ")
        << "each event's first line of each ranking, events in order";

    // Added after zed with the same 55 points, so an order by time of entry would put zed first.
    // The limit of 3 then cuts off cat.
    store->create("ada", "h", 0);
    ASSERT_TRUE(store->applyGameResult("ada", Result(0, 0, Record{3, 55, 1})));
    EXPECT_EQ(names(store->ranking(3, RankingKind::Points, 0, 3)), "amy=70 ada=55 zed=55 ")
        << "equal points in nickname order";
}

INSTANTIATE_TEST_SUITE_P(Stores, AccountStoreTest, testing::Values(Kind::Sqlite, Kind::Postgres),
                         KindName);

}  // namespace
