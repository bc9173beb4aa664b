// TLS by configuration: with a certificate and key the server speaks HTTPS only, verifiable by a
// client that trusts that certificate; and which bind addresses count as loopback (the others
// are warned about when they serve without TLS).

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HttpFrontend.h"
#include "ServerProcess.h"

namespace {

using testing_server::ServerProcess;

struct Posted {
    CURLcode result = CURLE_FAILED_INIT;
    long status = 0;
    std::string body;
};

std::size_t Append(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

Posted Post(const std::string& url, const std::string& caFile) {
    Posted posted;
    CURL* curl = curl_easy_init();
    if (!curl) return posted;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "nation=2");
    curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &posted.body);
    posted.result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &posted.status);
    curl_easy_cleanup(curl);
    return posted;
}

// What the server writes on stdout and stderr until it says it listens (at most 10 s); the
// server is then stopped.
std::string StartUpOutput(std::vector<std::string> args) {
    args.insert(args.begin(), TW_SERVER_BINARY);
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (text.find("listening on") == std::string::npos &&
           std::chrono::steady_clock::now() < until) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[512];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return text;
}

class ServerTlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tw-tls-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1 -keyout " +
            (dir_ / "key.pem").string() + " -out " + cert() + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << "openssl (scripts/packages.txt) is needed";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string cert() const { return (dir_ / "cert.pem").string(); }
    std::string config() const {
        return R"({"tlsCertFile": ")" + cert() + R"(", "tlsKeyFile": ")" +
               (dir_ / "key.pem").string() + R"("})";
    }

    std::filesystem::path dir_;
};

TEST_F(ServerTlsTest, ConfiguredCertificateServesHttpsOnly) {
    ServerProcess server({}, config());
    ASSERT_TRUE(server.running());
    const std::string path = ":" + std::to_string(server.port()) + "/Tesa2/notice.php";
    const Posted secure = Post("https://127.0.0.1" + path, cert());
    ASSERT_EQ(secure.result, CURLE_OK) << curl_easy_strerror(secure.result);
    EXPECT_EQ(secure.status, 200);
    EXPECT_NE(secure.body.find("Version"), std::string::npos);
    const Posted plain = Post("http://127.0.0.1" + path, cert());
    EXPECT_FALSE(plain.result == CURLE_OK && plain.status == 200)
        << "a TLS server must not answer in clear";
}

TEST_F(ServerTlsTest, MissingOrHalfTlsConfigRefusesToStart) {
    ServerProcess halfConfigured({}, R"({"tlsCertFile": ")" + cert() + R"("})");
    EXPECT_FALSE(halfConfigured.running());
    ServerProcess unreadable({}, R"({"tlsCertFile": "/nonexistent/c.pem", "tlsKeyFile": "/k"})");
    EXPECT_FALSE(unreadable.running());
}

TEST_F(ServerTlsTest, ServingBeyondLoopbackInClearIsWarnedAboutAtStart) {
    const std::string dir = dir_.string();
    const std::vector<std::string> common{"--port", "0", "--data-dir", dir};
    const std::string configFile = (dir_ / "tls.json").string();
    std::ofstream(configFile) << config();
    const struct {
        const char* bind;
        bool tls;
        bool warned;
    } cases[] = {{"0.0.0.0", false, true}, {"127.0.0.1", false, false}, {"0.0.0.0", true, false}};
    for (const auto& c : cases) {
        std::vector<std::string> args = common;
        args.insert(args.end(), {"--bind", c.bind});
        if (c.tls) args.insert(args.end(), {"--config", configFile});
        const std::string output = StartUpOutput(args);
        ASSERT_NE(output.find("listening on"), std::string::npos) << output;
        EXPECT_EQ(output.find("without TLS") != std::string::npos, c.warned)
            << c.bind << (c.tls ? " with TLS: " : ": ") << output;
    }
}

TEST(ListenAddressTest, LoopbackIsAll127AndOnlyColonColonOne) {
    const struct {
        const char* address;
        bool loopback;
    } cases[] = {{"127.0.0.1", true},  {"127.255.3.4", true},
                 {"::1", true},        {"0.0.0.0", false},
                 {"::", false},        {"10.0.0.1", false},
                 {"128.0.0.1", false}, {"::ffff:127.0.0.1", true},
                 {"localhost", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(server::IsLoopbackAddress(c.address), c.loopback) << c.address;
    }
}

}  // namespace
