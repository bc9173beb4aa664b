#pragma once
// The PostgreSQL store's statements, each with the name it is prepared under. Parameters are
// always bound, never spliced into the text.

#include <array>

namespace server::postgres {

// A statement, named for preparing it once per connection.
struct Statement {
    const char* name;
    const char* sql;
};

// Instances starting together queue on this lock, so only the first one migrates; a long
// migration step is not the statement time-out's to cancel.
inline constexpr const char* kLockAndVersion =
    "BEGIN; SET LOCAL statement_timeout = 0; SELECT pg_advisory_xact_lock(7305180); "
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
inline constexpr Statement kSelectVersion{"select_version",
                                          "SELECT coalesce(max(version), 0) FROM schema_version"};
inline constexpr const char* kStoreVersion =
    "DELETE FROM schema_version; INSERT INTO schema_version (version) VALUES ";

inline constexpr Statement kSelectHash{"select_hash",
                                       "SELECT password_hash FROM accounts WHERE nickname = $1"};
inline constexpr Statement kSelectAccount{
    "select_account",
    "SELECT coins, item1, item2, item3, item4, item5 FROM accounts WHERE nickname = $1"};
// Each walks its index from the top and stops after the limit.
inline constexpr Statement kRankByPoint{
    "rank_by_point",
    "SELECT nickname, point FROM records WHERE game_code = $1::int AND point > $2::int "
    "ORDER BY point DESC, nickname LIMIT $3::int"};
inline constexpr Statement kRankByRound{
    "rank_by_round",
    "SELECT nickname, round FROM records WHERE game_code = $1::int AND round > $2::int "
    "ORDER BY round DESC, nickname LIMIT $3::int"};
// One round trip for the index page: each event's first line of each ranking, through the same
// indexes as the rankings.
inline constexpr Statement kLeaders{
    "leaders",
    "SELECT g, p.nickname, p.point, r.nickname, r.round FROM generate_series(1, $1::int) g "
    "LEFT JOIN LATERAL (SELECT nickname, point FROM records WHERE game_code = g AND "
    "point > $2::int ORDER BY point DESC, nickname LIMIT 1) p ON true "
    "LEFT JOIN LATERAL (SELECT nickname, round FROM records WHERE game_code = g AND "
    "round > $3::int ORDER BY round DESC, nickname LIMIT 1) r ON true ORDER BY g"};
inline constexpr Statement kSelectRecords{
    "select_records",
    "SELECT game_code, point, round FROM records WHERE nickname = $1 ORDER BY game_code"};
inline constexpr Statement kInsertAccount{
    "insert_account",
    "INSERT INTO accounts (nickname, password_hash, coins) VALUES ($1, $2, $3::int) "
    "ON CONFLICT (nickname) DO NOTHING"};
inline constexpr Statement kUpdateAccount{
    "update_account",
    "UPDATE accounts SET coins = $2::int, item1 = $3::int, item2 = $4::int, item3 = $5::int, "
    "item4 = $6::int, item5 = $7::int WHERE nickname = $1"};
// One statement: the balance gains the change as it stands under the row lock, and the record
// (game code 0: none) keeps the best of the stored and the new values.
inline constexpr Statement kApplyGame{
    "apply_game",
    "WITH a AS (UPDATE accounts SET "
    "coins = least(greatest(coins::bigint + $2::bigint, 0), 2147483647)::int, "
    "item1 = $3::int, item2 = $4::int, item3 = $5::int, item4 = $6::int, item5 = $7::int "
    "WHERE nickname = $1 RETURNING nickname, coins, item1, item2, item3, item4, item5), "
    "r AS (INSERT INTO records (nickname, game_code, point, round) "
    "SELECT nickname, $8::int, $9::int, $10::int FROM a WHERE $8::int > 0 "
    "ON CONFLICT (nickname, game_code) DO UPDATE SET "
    "point = greatest(records.point, excluded.point), "
    "round = greatest(records.round, excluded.round)) "
    "SELECT coins, item1, item2, item3, item4, item5 FROM a"};
// One statement: the order id is claimed (a concurrent claim of the same id waits for this one
// and then finds it taken) and only a claim that won adds the coins.
inline constexpr Statement kCreditOrder{
    "credit_order",
    "WITH o AS (INSERT INTO orders (order_id, nickname, coins) VALUES ($1, $2, $3::int) "
    "ON CONFLICT (order_id) DO NOTHING RETURNING coins), "
    "a AS (UPDATE accounts SET coins = least(coins::bigint + (SELECT coins FROM o), "
    "2147483647)::int WHERE nickname = $2 AND EXISTS (SELECT 1 FROM o) RETURNING coins) "
    "SELECT (SELECT count(*) FROM o), (SELECT coins FROM a)"};

inline constexpr Statement kSelectFailures{
    "select_failures", "SELECT key, failures, last_at FROM login_failures WHERE key IN ($1, $2)"};
inline constexpr Statement kPasswordCheck{
    "password_check",
    "SELECT (SELECT password_hash FROM accounts WHERE nickname = $1), "
    "f1.failures, f1.last_at, f2.failures, f2.last_at FROM (SELECT 1) AS one "
    "LEFT JOIN login_failures f1 ON f1.key = $2 LEFT JOIN login_failures f2 ON f2.key = $3"};
inline constexpr Statement kAddFailure{
    "add_failure",
    "INSERT INTO login_failures (key, failures, last_at) VALUES ($1, 1, $2::bigint) "
    "ON CONFLICT (key) DO UPDATE SET failures = login_failures.failures + 1, last_at = "
    "excluded.last_at "
    "RETURNING failures"};
inline constexpr Statement kClearFailures{"clear_failures",
                                          "DELETE FROM login_failures WHERE key = $1"};
inline constexpr Statement kPruneFailures{"prune_failures",
                                          "DELETE FROM login_failures WHERE last_at < $1::bigint"};
inline constexpr Statement kStoreLogin{
    "store_login",
    "UPDATE accounts SET last_login_address = $2, last_login_at = $3::bigint WHERE nickname = $1"};
inline constexpr Statement kSelectLogin{"select_login",
                                        "SELECT last_login_address, last_login_at FROM accounts "
                                        "WHERE nickname = $1 AND last_login_address IS NOT NULL"};

inline constexpr std::array<const Statement*, 18> kPrepared{
    &kRankByPoint,   &kRankByRound,    &kLeaders,       &kSelectVersion, &kSelectHash,
    &kSelectAccount, &kSelectRecords,  &kInsertAccount, &kUpdateAccount, &kApplyGame,
    &kCreditOrder,   &kSelectFailures, &kPasswordCheck, &kAddFailure,    &kClearFailures,
    &kPruneFailures, &kStoreLogin,     &kSelectLogin};

}  // namespace server::postgres
