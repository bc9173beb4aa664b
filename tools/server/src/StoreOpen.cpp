/*
 * Picks the store from the form of the database string: a PostgreSQL URI goes to PostgresStore
 * with the options, and the rest is taken as an SQLite path.
 */
#include "AccountStore.h"
#include "PostgresStore.h"
#include "SqliteStore.h"

namespace server {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::unique_ptr<AccountStore> AccountStore::open(const std::string& database,
                                                 const StoreOptions& options, std::string& error) {
    if (StartsWith(database, "postgresql://") || StartsWith(database, "postgres://")) {
        return PostgresStore::open(database, options, error);
    }
    // "sqlite:a.db" gives "a.db"; a string without the prefix is itself the path.
    const std::string path = StartsWith(database, "sqlite:") ? database.substr(7) : database;
    if (path.empty()) {
        error = "no SQLite file named in \"" + database + "\"";
        return nullptr;
    }
    return SqliteStore::open(path, error);
}

}  // namespace server
