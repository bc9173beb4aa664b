// Settings: defaults, a config file, flags over it, and refusals instead of silent fallbacks.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ServerConfig.h"

namespace {

// No arguments at all must still give a usable configuration, one that other machines cannot reach
// and whose test endpoints are off.
TEST(ServerConfigTest, DefaultsBindLoopback) {
    const server::ConfigResult r = server::LoadConfig({});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.config.bindAddress, "127.0.0.1");
    EXPECT_FALSE(r.config.testEndpoints);
    EXPECT_EQ(r.config.newAccountCoins, 10000);
}

TEST(ServerConfigTest, JsonAppliesEveryKnownKey) {
    // ApplyConfigJson changes the object it is given, so what the JSON leaves out keeps the value
    // set by default construction.
    server::ServerConfig c;
    std::string error;
    ASSERT_TRUE(server::ApplyConfigJson(
        R"({"port": 9, "latestVersion": 4, "notice": {"1": "k", "3": "x"}, "packCoins": [1,2,3,4,5],
            "packProducts": ["a","b","c","d","e"], "pwhashOpsLimit": 3, "pwhashMemLimit": 65536,
            "storePublicKey": "s", "testEndpoints": true, "threads": 4, "dataDir": "d",
            "bind": "0.0.0.0", "newAccountCoins": 7, "database": "postgresql:///tw"})",
        c, error))
        << error;
    EXPECT_EQ(c.port, 9);
    EXPECT_EQ(c.latestVersion, 4);
    EXPECT_EQ(c.notice.at(1), "k");
    EXPECT_EQ(c.notice.at(3), "x");
    // The JSON names notices 1 and 3 only, so the notice object is merged into the defaults entry
    // by entry and does not replace them.
    EXPECT_EQ(c.notice.at(2), "Welcome") << "keys not given keep their defaults";
    EXPECT_EQ(c.packCoins[4], 5);
    EXPECT_EQ(c.packProducts[0], "a");
    EXPECT_EQ(c.pwhashOpsLimit, 3u);
    EXPECT_EQ(c.pwhashMemLimit, 65536u);
    EXPECT_EQ(c.storePublicKey, "s");
    EXPECT_TRUE(c.testEndpoints);
    EXPECT_EQ(c.newAccountCoins, 7);
    EXPECT_EQ(c.database, "postgresql:///tw");
}

TEST(ServerConfigTest, BadJsonIsRefusedWithTheKey) {
    // In order: text that is no JSON, a top level that is no object, a misspelt key, a number
    // given as a string, three packs where five are needed, a pack worth 0 coins, a notice key
    // that is no number, a negative limit, and a number where a boolean belongs.
    const char* cases[] = {
        "not json",
        "[1]",
        R"({"prot": 1})",
        R"({"port": "80"})",
        R"({"packCoins": [1, 2, 3]})",
        R"({"packCoins": [1, 2, 3, 4, 0]})",
        R"({"notice": {"one": "x"}})",
        R"({"pwhashOpsLimit": -1})",
        R"({"testEndpoints": 1})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // A new object for each case keeps one refused text from influencing the next.
        server::ServerConfig c;
        std::string error;
        EXPECT_FALSE(server::ApplyConfigJson(text, c, error));
        EXPECT_FALSE(error.empty());
    }
}

// --port stands before --config and the other flags after it. The file's port 1234 must still lose
// to the earlier 0, so flags cannot simply be applied in the order they are read together with the
// file.
TEST(ServerConfigTest, FlagsOverrideTheConfigFileWhereverItStands) {
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's file.
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("tw-config-" + std::to_string(::getpid()) + ".json"))
                                 .string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadConfig reads it.
    std::ofstream(file) << R"({"port": 1234, "dataDir": "fromfile", "database": "sqlite:f"})";
    const server::ConfigResult r = server::LoadConfig(
        {"--port", "0", "--config", file, "--pwhash-ops", "2", "--database", "sqlite:flag"});
    ASSERT_TRUE(r.ok) << r.error;
    // Zero is a real value for the port and must not be taken for "flag not given".
    EXPECT_EQ(r.config.port, 0);
    // No flag sets the folder, so this value shows that the file was read at all.
    EXPECT_EQ(r.config.dataDir, "fromfile");
    EXPECT_EQ(r.config.pwhashOpsLimit, 2u);
    EXPECT_EQ(r.config.database, "sqlite:flag");
    std::filesystem::remove(file);
}

TEST(ServerConfigTest, BadArgumentsAreRefused) {
    // Ports must fit 0 to 65535 and be digits to the end, so 70000 and "8x" both fail. The store
    // keys fail in three ways: "abc" is too short, 64 times 'g' has the right length but is not
    // hex, and 66 times 'a' is hex but makes 33 bytes.
    const std::vector<std::vector<std::string>> cases{
        {"--port"},
        {"--port", "70000"},
        {"--port", "-1"},
        {"--port", "8x"},
        {"--config"},
        {"--config", "/nonexistent/tw.json"},
        {"--unknown", "1"},
        {"--pwhash-mem", "lots"},
        {"--database", "postgresq://db/tw"},
        {"--database", "/var/lib/tw.sqlite"},  // the scheme says which store is meant
        // A store key that is not 32 bytes of hex would refuse every purchase: say so at start.
        {"--store-public-key", "abc"},
        {"--store-public-key", std::string(64, 'g')},
        {"--store-public-key", std::string(66, 'a')},
    };
    for (const auto& args : cases) {
        // Some cases hold a flag without its value, so the second element is read only when there
        // is one.
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        const server::ConfigResult r = server::LoadConfig(args);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(ServerConfigTest, CredentialCacheSettingsAreReadAndNegativesRefused) {
    // For a refused case entries and seconds are placeholders: the loop moves on before comparing
    // them.
    struct Case {
        const char* json;
        bool ok;
        int entries;
        int seconds;
    };
    // The empty object pins the defaults. Zero entries is the lowest accepted value, and -1 right
    // below it is refused.
    const Case cases[] = {
        {"{}", true, 10000, 600},
        {R"({"credentialCacheEntries": 0, "credentialCacheSeconds": 30})", true, 0, 30},
        {R"({"credentialCacheEntries": -1})", false, 0, 0},
        {R"({"credentialCacheSeconds": -5})", false, 0, 0},
    };
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("tw-cache-config-" + std::to_string(::getpid()) + ".json"))
                                 .string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Opening the stream truncates the file, so each case replaces the text of the one before.
        std::ofstream(file) << c.json;
        const server::ConfigResult r = server::LoadConfig({"--config", file});
        ASSERT_EQ(r.ok, c.ok) << r.error;
        if (!c.ok) {
            // Both keys begin with this text, so one check shows for either case that the error
            // names the setting at fault.
            EXPECT_NE(r.error.find("credentialCache"), std::string::npos) << r.error;
            continue;
        }
        EXPECT_EQ(r.config.credentialCacheEntries, c.entries);
        EXPECT_EQ(r.config.credentialCacheSeconds, c.seconds);
    }
    std::filesystem::remove(file);
}

}  // namespace

TEST(ServerConfigTest, StoreProxyAndLogSettingsAreReadFromFileAndFlags) {
    server::ServerConfig c;
    std::string error;
    // A statement time-out of 0 is accepted here, while the test below has -1 refused. The proxies
    // may be address ranges or single addresses, in IPv4 or IPv6.
    ASSERT_TRUE(server::ApplyConfigJson(
        R"({"postgresConnections": 4, "postgresStatementTimeoutMs": 0,
            "postgresPreparedStatements": false, "trustedProxies": ["10.0.0.0/8", "::1"],
            "instanceName": "eu-2", "logAllRequests": false})",
        c, error))
        << error;
    EXPECT_EQ(c.postgresConnections, 4);
    EXPECT_EQ(c.postgresStatementTimeoutMs, 0);
    EXPECT_FALSE(c.postgresPreparedStatements);
    EXPECT_EQ(c.trustedProxies, (std::vector<std::string>{"10.0.0.0/8", "::1"}));
    EXPECT_EQ(c.instanceName, "eu-2");
    EXPECT_FALSE(c.logAllRequests);

    // This configuration starts from the defaults and shares nothing with c above. The flag takes
    // its proxies as one comma-separated text, which must come out as the same kind of list that
    // the JSON array gives.
    const server::ConfigResult r = server::LoadConfig(
        {"--postgres-connections", "32", "--postgres-statement-timeout-ms", "250",
         "--trusted-proxies", "192.168.0.0/16,10.1.2.3", "--instance-name", "a"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.config.postgresConnections, 32);
    EXPECT_EQ(r.config.postgresStatementTimeoutMs, 250);
    EXPECT_EQ(r.config.trustedProxies, (std::vector<std::string>{"192.168.0.0/16", "10.1.2.3"}));
    EXPECT_EQ(r.config.instanceName, "a");
}

TEST(ServerConfigTest, BadStoreAndProxySettingsAreRefused) {
    // The proxy cases differ in what is wrong: a bare string instead of an array, a prefix of 40
    // bits where an IPv4 address has 32, and a host name where an address is required.
    const char* json[] = {
        R"({"postgresConnections": 0})",
        R"({"postgresStatementTimeoutMs": -1})",
        R"({"postgresPreparedStatements": "yes"})",
        R"({"trustedProxies": "10.0.0.0/8"})",
        R"({"trustedProxies": ["10.0.0.0/40"]})",
        R"({"trustedProxies": ["proxy.internal"]})",
        R"({"logAllRequests": 1})",
    };
    for (const char* text : json) {
        server::ServerConfig c;
        std::string error;
        EXPECT_FALSE(server::ApplyConfigJson(text, c, error)) << text;
    }
    const std::vector<std::vector<std::string>> flags{
        {"--postgres-connections", "0"},
        {"--postgres-connections", "5000"},
        {"--postgres-statement-timeout-ms", "-3"},
        {"--trusted-proxies", "10.0.0.1,nowhere"},
    };
    for (const auto& args : flags) {
        EXPECT_FALSE(server::LoadConfig(args).ok) << args[0] << " " << args[1];
    }
}
