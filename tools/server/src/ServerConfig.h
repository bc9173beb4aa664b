#pragma once
// Settings of the reference server: defaults, then a JSON config file, then command-line flags.

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace server {

inline constexpr int kPackCount = 5;

struct ServerConfig {
    std::string bindAddress = "127.0.0.1";
    int port = 8080;  ///< 0 picks a free port
    std::string dataDir = "server-data";
    /// The store: "sqlite:PATH" or "postgresql://..." (a libpq URI, shared by several server
    /// instances). Empty: SQLite in DATA_DIR/server.sqlite.
    std::string database;
    int latestVersion = 1;
    /// Notice text by nation code (1 Korean, 2 other); other codes get nation 2's text.
    std::map<int, std::string> notice{{1, "안녕하세요"}, {2, "Welcome"}};
    int newAccountCoins = 10000;
    /// The store's Ed25519 public key, 64 hex digits (the desktop's simulated store prints its
    /// own with `tumblewick --print-store-key`). Empty: no store is trusted and no purchase is
    /// credited.
    std::string storePublicKey;
    std::array<std::string, kPackCount> packProducts{"item001", "item0005", "item0010", "item0030",
                                                     "item050"};
    std::array<int, kPackCount> packCoins{1000, 5000, 10000, 30000, 50000};
    /// crypto_pwhash limits for new hashes; verification uses the limits stored in each hash.
    unsigned long long pwhashOpsLimit = 0;  ///< 0: libsodium's interactive limit
    std::size_t pwhashMemLimit = 0;         ///< bytes; 0: libsodium's interactive limit
    /// Event-loop threads of the HTTP front end; each serves many connections at once. A handler
    /// runs on its loop and a write waits there for its commit, so the threads also bound how
    /// many writes can share one commit: 4 held about 1,000 game overs/s, 16 over 5,000.
    int threads = 16;
    /// From accept to the last body byte; a request still arriving then is dropped unanswered.
    int requestDeadlineMs = 10000;
    int maxConnections = 2048;
    int maxConnectionsPerAddress = 64;
    /// PEM files; both set makes the server speak TLS only.
    std::string tlsCertFile;
    std::string tlsKeyFile;
    /// Failed password checks a nickname may have before each further check must wait, the
    /// count that locks it, and the same lock count for one address over all nicknames.
    int loginFreeFailures = 3;
    int loginLockFailures = 10;
    int addressLockFailures = 100;
    int loginLockSeconds = 900;
    /// How long a login's address may write that account's items without a password.
    int itemWriteWindowSeconds = 24 * 60 * 60;
    /// Adds the "/test/" endpoints the transport tests need. Never on by default.
    bool testEndpoints = false;
    /// Verified nickname and password pairs kept in memory so they skip the password hash
    /// (0 entries turns it off), and how long one stays trusted after its last full check.
    int credentialCacheEntries = 10000;
    int credentialCacheSeconds = 600;
    /// PostgreSQL connections of this instance, shared by the request threads; every instance
    /// holds its own, so the database's max_connections must cover them all.
    int postgresConnections = 16;
    /// The longest a PostgreSQL statement may run before the database cancels it (the request
    /// then fails with 500 instead of holding its thread); 0: no limit.
    int postgresStatementTimeoutMs = 5000;
    /// Prepares each statement once per PostgreSQL connection. Off for a pooler in transaction
    /// mode that cannot keep prepared statements.
    bool postgresPreparedStatements = true;
    /// Load balancers whose X-Forwarded-For names the client: addresses or ranges
    /// ("10.0.0.0/8"). Empty: the connection's peer is the client.
    std::vector<std::string> trustedProxies;
    /// This instance's name in the log; empty: HOST:PORT.
    std::string instanceName;
    /// Logs every request; false logs only the refused and failed ones and those with a note.
    bool logAllRequests = true;
};

struct ConfigResult {
    bool ok = false;
    bool showHelp = false;
    ServerConfig config;
    std::string error;
};

/// Reads `--config FILE` first (wherever it stands), then applies the other flags over it.
ConfigResult LoadConfig(const std::vector<std::string>& args);

/// Reads one JSON document over `config`; unknown keys are errors so typos do not pass silently.
bool ApplyConfigJson(const std::string& text, ServerConfig& config, std::string& error);

std::string UsageText();

}  // namespace server
