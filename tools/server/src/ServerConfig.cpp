/*
 * Builds the server's settings from JSON files and command-line arguments, then checks the result
 * as a whole. Both sources are table-driven: Setters() maps a JSON key, and Flags() an argument,
 * to a small function that checks one value and stores it. LoadConfig runs the files first, then
 * the flags, then the rules that span several fields or need the final value. The first failure
 * ends the load with a message. Values go straight into the config as they are read, so after a
 * failure it may be half filled.
 */
#include "ServerConfig.h"

#include "PurchaseCheck.h"
#include "TrustedProxies.h"

#include <charconv>
#include <climits>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>

namespace server {

namespace {

using json = nlohmann::json;
using Setter = std::function<bool(ServerConfig&, const json&)>;

// Accepts JSON integers only: 8080 passes, while 8080.0 and "8080" are refused. Limits on the
// value itself are left to the caller or to LoadConfig.
template <typename T>
bool ReadNumber(T& target, const json& value) {
    if (!value.is_number_integer()) return false;
    if constexpr (std::is_unsigned_v<T>) {
        // The parser stores non-negative integers as unsigned, so this refuses -1, which would
        // otherwise wrap to a huge limit.
        if (!value.is_number_unsigned()) return false;
    }
    target = value.get<T>();
    return true;
}

// The target is already overwritten when a zero or negative value is refused, so a caller must
// give up the config on false.
bool ReadPositive(int& target, const json& value) {
    return ReadNumber(target, value) && target > 0;
}

bool ReadText(std::string& target, const json& value) {
    if (!value.is_string()) return false;
    target = value.get<std::string>();
    return true;
}

bool ReadBool(bool& target, const json& value) {
    if (!value.is_boolean()) return false;
    target = value.get<bool>();
    return true;
}

// Checks the whole list before touching the target, so a bad entry leaves the old ranges in place.
// A good list replaces them and does not add to them.
bool ReadProxies(std::vector<std::string>& target, const json& value) {
    if (!value.is_array()) return false;
    std::vector<std::string> ranges;
    for (const json& item : value) {
        if (!item.is_string() || !ParseAddressRange(item.get<std::string>())) return false;
        ranges.push_back(item.get<std::string>());
    }
    target = std::move(ranges);
    return true;
}

// Merges into the target: numbers the object does not name keep the text they had. A bad entry
// stops the loop, but entries before it stay stored.
bool ReadNotice(std::map<int, std::string>& target, const json& value) {
    if (!value.is_object()) return false;
    for (const auto& [key, text] : value.items()) {
        int nation = 0;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), nation);
        // The end test makes the whole key count: "82" is taken, "82x" is refused although its
        // digits parse.
        if (ec != std::errc() || end != key.data() + key.size() || !text.is_string()) return false;
        target[nation] = text.get<std::string>();
    }
    return true;
}

// Needs exactly kPackCount entries, so no slot is left with an older value on success. An int
// entry must be above zero; a text entry may be any string, even an empty one.
template <typename T>
bool ReadPackArray(std::array<T, kPackCount>& target, const json& value) {
    if (!value.is_array() || value.size() != kPackCount) return false;
    for (std::size_t i = 0; i < kPackCount; ++i) {
        if constexpr (std::is_same_v<T, int>) {
            if (!value[i].is_number_integer() || value[i].get<long long>() <= 0) return false;
        } else {
            if (!value[i].is_string()) return false;
        }
        target[i] = value[i].get<T>();
    }
    return true;
}

// The table is built on the first call and shared afterwards. Setters run in the JSON object's key
// order, not the order written in the file, so none may rely on another key being set already;
// rules between keys belong in LoadConfig.
const std::map<std::string, Setter>& Setters() {
    static const std::map<std::string, Setter> setters{
        {"bind", [](ServerConfig& c, const json& v) { return ReadText(c.bindAddress, v); }},
        {"port", [](ServerConfig& c, const json& v) { return ReadNumber(c.port, v); }},
        {"dataDir", [](ServerConfig& c, const json& v) { return ReadText(c.dataDir, v); }},
        {"database", [](ServerConfig& c, const json& v) { return ReadText(c.database, v); }},
        {"latestVersion",
         [](ServerConfig& c, const json& v) { return ReadNumber(c.latestVersion, v); }},
        {"notice", [](ServerConfig& c, const json& v) { return ReadNotice(c.notice, v); }},
        {"newAccountCoins",
         [](ServerConfig& c, const json& v) { return ReadNumber(c.newAccountCoins, v); }},
        {"storePublicKey",
         [](ServerConfig& c, const json& v) { return ReadText(c.storePublicKey, v); }},
        {"packProducts",
         [](ServerConfig& c, const json& v) { return ReadPackArray(c.packProducts, v); }},
        {"packCoins", [](ServerConfig& c, const json& v) { return ReadPackArray(c.packCoins, v); }},
        {"pwhashOpsLimit",
         [](ServerConfig& c, const json& v) { return ReadNumber(c.pwhashOpsLimit, v); }},
        {"pwhashMemLimit",
         [](ServerConfig& c, const json& v) { return ReadNumber(c.pwhashMemLimit, v); }},
        {"threads", [](ServerConfig& c, const json& v) { return ReadNumber(c.threads, v); }},
        {"requestDeadlineMs",
         [](ServerConfig& c, const json& v) { return ReadPositive(c.requestDeadlineMs, v); }},
        {"maxConnections",
         [](ServerConfig& c, const json& v) { return ReadPositive(c.maxConnections, v); }},
        {"maxConnectionsPerAddress",
         [](ServerConfig& c, const json& v) {
             return ReadPositive(c.maxConnectionsPerAddress, v);
         }},
        {"tlsCertFile", [](ServerConfig& c, const json& v) { return ReadText(c.tlsCertFile, v); }},
        {"tlsKeyFile", [](ServerConfig& c, const json& v) { return ReadText(c.tlsKeyFile, v); }},
        {"loginFreeFailures",
         [](ServerConfig& c, const json& v) { return ReadNumber(c.loginFreeFailures, v); }},
        {"loginLockFailures",
         [](ServerConfig& c, const json& v) { return ReadPositive(c.loginLockFailures, v); }},
        {"addressLockFailures",
         [](ServerConfig& c, const json& v) { return ReadPositive(c.addressLockFailures, v); }},
        {"loginLockSeconds",
         [](ServerConfig& c, const json& v) { return ReadPositive(c.loginLockSeconds, v); }},
        {"itemWriteWindowSeconds",
         [](ServerConfig& c, const json& v) { return ReadPositive(c.itemWriteWindowSeconds, v); }},
        {"testEndpoints",
         [](ServerConfig& c, const json& v) { return ReadBool(c.testEndpoints, v); }},
        {"credentialCacheEntries",
         [](ServerConfig& c, const json& v) { return ReadNumber(c.credentialCacheEntries, v); }},
        {"credentialCacheSeconds",
         [](ServerConfig& c, const json& v) { return ReadNumber(c.credentialCacheSeconds, v); }},
        {"postgresConnections",
         [](ServerConfig& c, const json& v) { return ReadPositive(c.postgresConnections, v); }},
        {"postgresStatementTimeoutMs",
         [](ServerConfig& c, const json& v) {
             // Zero is allowed here, which is why ReadPositive does not fit.
             return ReadNumber(c.postgresStatementTimeoutMs, v) &&
                    c.postgresStatementTimeoutMs >= 0;
         }},
        {"postgresPreparedStatements",
         [](ServerConfig& c, const json& v) { return ReadBool(c.postgresPreparedStatements, v); }},
        {"trustedProxies",
         [](ServerConfig& c, const json& v) { return ReadProxies(c.trustedProxies, v); }},
        {"instanceName",
         [](ServerConfig& c, const json& v) { return ReadText(c.instanceName, v); }},
        {"logAllRequests",
         [](ServerConfig& c, const json& v) { return ReadBool(c.logAllRequests, v); }},
    };
    return setters;
}

// Takes a whole decimal number with an optional minus; a plus sign, a space, trailing text or an
// empty string fails. The output may be changed even on failure, as "80x" stores 80 before the end
// test refuses it.
bool ParseInt(const std::string& text, long long& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Compares at 64 bits before narrowing, so 4294967376 is refused as a port and cannot wrap to 80.
// The target is written only on success.
bool ParseIntIn(const std::string& text, long long lowest, long long highest, int& target) {
    long long value = 0;
    if (!ParseInt(text, value) || value < lowest || value > highest) return false;
    target = static_cast<int>(value);
    return true;
}

// An empty file reads as empty text, which ApplyConfigJson then refuses because it is not a JSON
// object.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Flags that take a value, and what they set.
struct Flag {
    const char* name;
    // Returns false to refuse the value; ApplyFlags then names the flag in its error.
    std::function<bool(ServerConfig&, const std::string&)> apply;
};

// The text flags store any value and return true through the comma operator; LoadConfig checks the
// database and store key later. The number flags check their range here.
const std::vector<Flag>& Flags() {
    static const std::vector<Flag> flags{
        {"--bind", [](ServerConfig& c, const std::string& v) { return c.bindAddress = v, true; }},
        {"--data-dir", [](ServerConfig& c, const std::string& v) { return c.dataDir = v, true; }},
        {"--database", [](ServerConfig& c, const std::string& v) { return c.database = v, true; }},
        {"--store-public-key",
         [](ServerConfig& c, const std::string& v) { return c.storePublicKey = v, true; }},
        {"--port",
         [](ServerConfig& c, const std::string& v) { return ParseIntIn(v, 0, 65535, c.port); }},
        {"--instance-name",
         [](ServerConfig& c, const std::string& v) { return c.instanceName = v, true; }},
        {"--trusted-proxies",
         [](ServerConfig& c, const std::string& v) {
             // Wraps the comma-separated items in a JSON array so that flag and config file share
             // one check. Spaces are not trimmed. An empty value gives an empty list, which clears
             // the ranges set by a config file.
             json list = json::array();
             std::stringstream items(v);
             for (std::string item; std::getline(items, item, ',');) list.push_back(item);
             return ReadProxies(c.trustedProxies, list);
         }},
        {"--postgres-connections",
         [](ServerConfig& c, const std::string& v) {
             return ParseIntIn(v, 1, 1000, c.postgresConnections);
         }},
        {"--postgres-statement-timeout-ms",
         [](ServerConfig& c, const std::string& v) {
             return ParseIntIn(v, 0, INT_MAX, c.postgresStatementTimeoutMs);
         }},
        {"--pwhash-ops",
         [](ServerConfig& c, const std::string& v) {
             long long ops = 0;
             // Parsed as signed so that a minus can be seen: -1 cast directly would become
             // 18446744073709551615.
             if (!ParseInt(v, ops) || ops < 0) return false;
             c.pwhashOpsLimit = static_cast<unsigned long long>(ops);
             return true;
         }},
        {"--pwhash-mem",
         [](ServerConfig& c, const std::string& v) {
             long long mem = 0;
             if (!ParseInt(v, mem) || mem < 0) return false;
             c.pwhashMemLimit = static_cast<std::size_t>(mem);
             return true;
         }},
    };
    return flags;
}

}  // namespace

// Applies one JSON object on top of the config, leaving fields it does not name alone. An unknown
// key is an error, so a misspelt setting cannot pass unnoticed. Keys applied before a failure stay
// set, and rules between fields are not checked here.
bool ApplyConfigJson(const std::string& text, ServerConfig& config, std::string& error) {
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = "config is not a JSON object";
        return false;
    }
    for (const auto& [key, value] : document.items()) {
        const auto setter = Setters().find(key);
        if (setter == Setters().end()) {
            error = "unknown config key \"" + key + "\"";
            return false;
        }
        if (!setter->second(config, value)) {
            error = "bad value for config key \"" + key + "\"";
            return false;
        }
    }
    return true;
}

namespace {

// Every --config file, in the order given, before any flag: a flag wins wherever it stands.
bool ApplyConfigFiles(const std::vector<std::string>& args, ServerConfig& config,
                      std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--config") continue;
        if (i + 1 == args.size()) {
            error = "--config needs a file";
            return false;
        }
        std::string text;
        if (!ReadFile(args[i + 1], text)) {
            error = "cannot read config file " + args[i + 1];
            return false;
        }
        // Files build on one another: a key in a later file replaces the earlier value, except
        // that notice texts merge by number.
        if (!ApplyConfigJson(text, config, error)) return false;
    }
    return true;
}

// Matches the whole argument, so "--port=80" is not found; the value has to be the next argument.
// The pointer stays valid because the table is static.
const Flag* FindFlag(const std::string& arg) {
    for (const Flag& f : Flags())
        if (arg == f.name) return &f;
    return nullptr;
}

// Walks the arguments once, left to right, so the last of a repeated flag wins. Help does not end
// the walk: a bad argument after it still fails, and showHelp can then be set together with an
// error.
bool ApplyFlags(const std::vector<std::string>& args, ConfigResult& result) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            result.showHelp = true;
            continue;
        }
        if (arg == "--test-endpoints") {
            result.config.testEndpoints = true;
            continue;
        }
        if (arg == "--config") {
            // The file is already applied, so only its name is skipped. ApplyConfigFiles has
            // refused a trailing --config, so there is a name to skip.
            ++i;
            continue;
        }
        const Flag* flag = FindFlag(arg);
        if (!flag) {
            result.error = "unknown argument " + arg;
            return false;
        }
        // The bounds test must come first, as it guards the read of the next argument.
        if (i + 1 >= args.size() || !flag->apply(result.config, args[i + 1])) {
            result.error = "bad or missing value for " + arg;
            return false;
        }
        // Steps over the value just used. For "--port 80 --help", index 0 takes 80 and the loop
        // goes on at index 2.
        ++i;
    }
    return true;
}

}  // namespace

// The checks run on the merged values, so a flag can replace a file's out-of-range port before it
// is judged. The caller must look at ok, which is set only after the last check.
ConfigResult LoadConfig(const std::vector<std::string>& args) {
    ConfigResult result;
    if (!ApplyConfigFiles(args, result.config, result.error) || !ApplyFlags(args, result))
        return result;
    const ServerConfig& c = result.config;
    if (c.port < 0 || c.port > 65535 || c.threads < 1 || c.threads > 1024) {
        result.error = "port must be 0..65535 and threads 1..1024";
        return result;
    }
    // True when exactly one of the two is set; both empty or both given passes.
    if (c.tlsCertFile.empty() != c.tlsKeyFile.empty()) {
        result.error = "TLS needs both tlsCertFile and tlsKeyFile";
        return result;
    }
    // The free count must be strictly lower: 4 with a lock at 5 passes, 5 with 5 does not.
    if (c.loginFreeFailures < 0 || c.loginFreeFailures >= c.loginLockFailures) {
        result.error = "loginFreeFailures must be 0 or more and below loginLockFailures";
        return result;
    }
    // Both ways of setting the connection count already refuse values below 1, so only the upper
    // limit is tested here.
    if (c.postgresConnections > 1000 || c.postgresStatementTimeoutMs < 0) {
        result.error =
            "postgresConnections must be 1..1000 and postgresStatementTimeoutMs 0 or more";
        return result;
    }
    if (c.credentialCacheEntries < 0 || c.credentialCacheSeconds < 0) {
        result.error = "credentialCacheEntries and credentialCacheSeconds must not be negative";
        return result;
    }
    // A mistyped scheme would otherwise name a SQLite file called "postgresq://...".
    if (!c.database.empty() && c.database.rfind("sqlite:", 0) != 0 &&
        c.database.rfind("postgresql://", 0) != 0 && c.database.rfind("postgres://", 0) != 0) {
        result.error = "database must be sqlite:PATH or a postgresql:// URI";
        return result;
    }
    // The decoded key is dropped and the config keeps the text; parsing it here makes a mistyped
    // key fail the load.
    if (!c.storePublicKey.empty() && !ParseStorePublicKey(c.storePublicKey)) {
        result.error = "the store public key must be 64 hex digits";
        return result;
    }
    result.ok = true;
    return result;
}

// Written by hand and not built from Flags(), so a new flag needs an entry in both places.
std::string UsageText() {
    return "usage: tumblewick-server [--config FILE] [--bind ADDRESS] [--port N] "
           "[--data-dir DIR]\n"
           "                         [--database sqlite:PATH | postgresql://...]\n"
           "                         [--store-public-key HEX]\n"
           "                         [--postgres-connections N] "
           "[--postgres-statement-timeout-ms MS]\n"
           "                         [--trusted-proxies ADDR[/BITS],...] [--instance-name NAME]\n"
           "                         [--pwhash-ops N] [--pwhash-mem BYTES] [--test-endpoints]\n"
           "  --port 0 picks a free port; the chosen address is printed as\n"
           "  \"listening on ADDRESS:PORT\".\n"
           "  --database defaults to sqlite:DIR/server.sqlite of --data-dir.\n";
}

}  // namespace server
