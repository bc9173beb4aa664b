// The web site's page time at 1,000,000 accounts, on SQLite and on PostgreSQL: every account has
// a best of points and rounds in each of the six events (6,000,000 record rows), generated in the
// store by SQL, then each page answered as a request would be (the store's reads and the HTML,
// without the HTTP front end, which bench_ServerFrontendBench measures). The "without indexes"
// runs drop the rankings' indexes at the end, to show what they buy.
//
//   bench_site_pages [--accounts N] [google benchmark flags]   (numbers: tools/server/README.md)

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sodium.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "AccountStore.h"
#include "ThrowawayPostgres.h"
#include "site/Site.h"

namespace {

long long g_accounts = 1'000'000;

// Points up to 99,999 and rounds 1..16 from a hash of the account and event, the same on both
// stores, so their pages hold the same players.
constexpr const char* kSqliteFill = R"sql(
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1)
INSERT INTO accounts (nickname, password_hash, coins) SELECT 'p' || i, 'h', 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1),
e(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM e WHERE g < 6)
INSERT INTO records (nickname, game_code, point, round)
SELECT 'p' || i, g, (i * 2654435761 + g * 40503) % 100000, (i * 31 + g) % 16 + 1 FROM n, e;
COMMIT;
ANALYZE;
)sql";

constexpr const char* kPostgresFill = R"sql(
INSERT INTO accounts (nickname, password_hash, coins)
SELECT 'p' || i, 'h', 0 FROM generate_series(1, %lld) i;
INSERT INTO records (nickname, game_code, point, round)
SELECT 'p' || i, g, (i * 2654435761 + g * 40503) %% 100000, (i * 31 + g) %% 16 + 1
FROM generate_series(1, %lld) i, generate_series(1, 6) g;
ANALYZE;
)sql";

constexpr const char* kDropIndexes =
    "DROP INDEX records_by_point; DROP INDEX records_by_round; ANALYZE;";

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool FillSqlite(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    // The statements run one by one; the first two take the account count.
    const char* sql = kSqliteFill;
    bool ok = true;
    while (ok && *sql) {
        sqlite3_stmt* stmt = nullptr;
        const char* rest = nullptr;
        ok = sqlite3_prepare_v2(db, sql, -1, &stmt, &rest) == SQLITE_OK;
        if (ok && stmt) {
            if (sqlite3_bind_parameter_count(stmt) > 0) sqlite3_bind_int64(stmt, 1, g_accounts);
            ok = sqlite3_step(stmt) == SQLITE_DONE;
            if (!ok) std::fprintf(stderr, "sqlite fill: %s\n", sqlite3_errmsg(db));
        }
        sqlite3_finalize(stmt);
        sql = rest;
    }
    sqlite3_close(db);
    return ok;
}

bool RunPostgres(const std::string& url, const std::string& sql) {
    std::unique_ptr<PGconn, decltype(&PQfinish)> c(PQconnectdb(url.c_str()), &PQfinish);
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(c.get(), sql.c_str()), &PQclear);
    const bool ok =
        PQresultStatus(r.get()) == PGRES_COMMAND_OK || PQresultStatus(r.get()) == PGRES_TUPLES_OK;
    if (!ok) std::fprintf(stderr, "postgres: %s\n", PQerrorMessage(c.get()));
    return ok;
}

bool RunSqlite(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// One store of generated accounts, made on first use and kept for every run.
struct Filled {
    std::string database;
    std::unique_ptr<server::AccountStore> store;
    std::unique_ptr<server::site::Site> site;
    bool indexed = true;

    void open() {
        std::string error;
        store = server::AccountStore::open(database, error);
        if (!store) {
            std::fprintf(stderr, "cannot open the store: %s\n", error.c_str());
            std::exit(1);
        }
        site = std::make_unique<server::site::Site>(*store, [](const std::string&) {});
    }
};

std::string g_sqliteDir;

Filled& SqliteStore() {
    static Filled filled = [] {
        Filled f;
        char pattern[] = "/tmp/tw-site-bench-XXXXXX";
        if (!mkdtemp(pattern)) std::exit(1);
        g_sqliteDir = pattern;
        f.database = "sqlite:" + g_sqliteDir + "/server.sqlite";
        f.open();  // the schema, then the rows behind the store's back
        const auto start = std::chrono::steady_clock::now();
        if (!FillSqlite(g_sqliteDir + "/server.sqlite")) std::exit(1);
        std::fprintf(stderr, "sqlite: %lld accounts generated in %.1f s\n", g_accounts,
                     SecondsSince(start));
        f.open();
        return f;
    }();
    return filled;
}

Filled& PostgresStore() {
    static testing_server::ThrowawayPostgres cluster;
    static Filled filled = [] {
        Filled f;
        if (!cluster.error().empty()) {
            std::fprintf(stderr, "%s\n", cluster.error().c_str());
            std::exit(1);
        }
        f.database = cluster.newDatabase();
        f.open();
        const auto start = std::chrono::steady_clock::now();
        char sql[1024];
        std::snprintf(sql, sizeof sql, kPostgresFill, g_accounts, g_accounts);
        if (!RunPostgres(f.database, sql)) std::exit(1);
        std::fprintf(stderr, "postgresql: %lld accounts generated in %.1f s\n", g_accounts,
                     SecondsSince(start));
        return f;
    }();
    return filled;
}

Filled& StoreOf(int kind) {
    return kind == 0 ? SqliteStore() : PostgresStore();
}

// The index, one event's two top-100 tables, and a player two thirds down the generated ones.
std::string PathOf(long long page) {
    if (page == 0) return "/";
    if (page == 1) return "/event/3";
    return "/player/p" + std::to_string(g_accounts * 2 / 3);
}

void BM_Page(benchmark::State& state) {
    Filled& filled = StoreOf(static_cast<int>(state.range(0)));
    const std::string path = PathOf(state.range(1));
    server::HttpRequestView request{"GET", path, "", "127.0.0.1", {}};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const server::HttpAnswer answer = filled.site->answer(request);
        if (answer.status != 200) state.SkipWithError("page not 200");
        bytes = answer.body.size();
        benchmark::DoNotOptimize(answer.body.data());
    }
    state.SetLabel(std::string(state.range(0) == 0 ? "sqlite " : "postgresql ") + path + " " +
                   std::to_string(bytes) + " bytes");
}

void BM_PageWithoutIndexes(benchmark::State& state) {
    Filled& filled = StoreOf(static_cast<int>(state.range(0)));
    if (filled.indexed) {
        const bool dropped = state.range(0) == 0
                                 ? RunSqlite(filled.database.substr(7), kDropIndexes)
                                 : RunPostgres(filled.database, kDropIndexes);
        if (!dropped) std::exit(1);
        filled.indexed = false;
        filled.open();  // fresh statements, planned without the indexes
    }
    server::HttpRequestView request{"GET", "/event/3", "", "127.0.0.1", {}};
    for (auto _ : state) benchmark::DoNotOptimize(filled.site->answer(request).body.data());
    state.SetLabel(state.range(0) == 0 ? "sqlite /event/3" : "postgresql /event/3");
}

void PageArgs(benchmark::internal::Benchmark* b) {
    for (int kind : {0, 1})
        for (int page = 0; page < 3; ++page) b->Args({kind, page});
}

BENCHMARK(BM_Page)->Apply(PageArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageWithoutIndexes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (sodium_init() < 0) return 1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--accounts") == 0) {
            g_accounts = std::atoll(argv[i + 1]);
            for (int j = i; j + 2 < argc + 1; ++j) argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    if (!g_sqliteDir.empty()) std::filesystem::remove_all(g_sqliteDir, ec);
    return 0;
}
