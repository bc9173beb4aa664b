// The libcurl transport against a real server on a free loopback port: what succeeds, what
// fails and with which text, and that every request completes exactly once.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "HttpExchange.h"
#include "ServerProcess.h"

namespace {

using testing_server::HttpExchange;
using testing_server::ServerProcess;

// A loopback socket that listens but never accepts: the kernel completes the handshake, and
// nothing is ever answered. Closed with the object.
class SilentListener {
  public:
    // Any failing step leaves port_ at 0, which is why the tests assert a port above 0 before they
    // use it.
    SilentListener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves sin_port at 0, which asks the kernel to pick a free port.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        // The order matters: getsockname() can report the chosen port only after bind(), and the
        // || chain stops at the first call that fails.
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            listen(fd_, 8) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
            return;
        }
        port_ = ntohs(addr.sin_port);
    }
    ~SilentListener() {
        // The socket may be open even when bind() or listen() failed, so the check is on fd_ and
        // not on port_.
        if (fd_ >= 0) close(fd_);
    }
    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// A loopback port nothing listens on: bound once to get a free number, then released.
int ClosedPort() {
    // The return value is read before the listener is destroyed, so the port is already released
    // when the caller gets its number. It is 0 if the listener could not be set up.
    SilentListener listener;
    return listener.port();
}

class CurlTransportTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so each one gets its own server process.
    ServerProcess server_;
};

TEST_F(CurlTransportTest, PostsTheBodyExactlyWithOnlyCurlsDefaultHeaders) {
    ASSERT_TRUE(server_.running());
    HttpExchange http;
    // The escapes here are plain text, %00 being three characters, and must arrive without being
    // decoded or encoded again.
    const std::string body = "nickname=x%26coins%3D9&coins=5&blob=%00%FF";
    const eng::HttpResponse r = http.exchange(server_.baseUrl() + "/test/echo", body);
    ASSERT_TRUE(r.succeeded) << r.error;
    EXPECT_EQ(r.code, 200);
    EXPECT_TRUE(r.error.empty());
    const std::string text = r.text();
    // The echo reply is one line per request header, a blank line, then the body as received, so
    // the first double newline separates the two parts.
    const std::size_t split = text.find("\n\n");
    ASSERT_NE(split, std::string::npos);
    EXPECT_EQ(text.substr(split + 2), body);
    std::map<std::string, std::string> headers;
    std::size_t start = 0;
    // The last header line ends at split itself, which sets start to split + 1 and ends the loop
    // before it reaches the body.
    while (start < split) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        const std::size_t colon = line.find(": ");
        headers[line.substr(0, colon)] = line.substr(colon + 2);
        start = end + 1;
    }
    EXPECT_EQ(headers["Content-Type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(headers["Content-Length"], std::to_string(body.size()));
    std::set<std::string> names;
    for (const auto& entry : headers) names.insert(entry.first);
    // Comparing the whole set also catches a header that was added, not just one that is absent.
    EXPECT_EQ(names, (std::set<std::string>{"Accept", "Content-Length", "Content-Type", "Host"}));
}

TEST_F(CurlTransportTest, BodyWithNulBytesTravelsWhole) {
    ASSERT_TRUE(server_.running());
    HttpExchange http;
    // The length has to be given: built from the bare literal, the string would stop at the NUL
    // and hold only "a=1".
    const std::string body("a=1\0b=2", 7);
    const eng::HttpResponse r = http.exchange(server_.baseUrl() + "/test/echo", body);
    ASSERT_TRUE(r.succeeded) << r.error;
    const std::string text = r.text();
    EXPECT_EQ(text.substr(text.find("\n\n") + 2), body);
}

TEST(CurlTransportFailureTest, RefusedConnectionFailsWithTheClientsErrorText) {
    HttpExchange http;
    const int port = ClosedPort();
    ASSERT_GT(port, 0);
    const eng::HttpResponse r =
        http.exchange("http://127.0.0.1:" + std::to_string(port) + "/Tesa2/notice.php", "x=1");
    EXPECT_FALSE(r.succeeded);
    // No HTTP reply arrived, so there is no status to report and the code stays 0.
    EXPECT_EQ(r.code, 0);
    // The text has to name the host that was tried, so a bare "failed" would not do.
    EXPECT_NE(r.error.find("127.0.0.1"), std::string::npos) << r.error;
}

TEST(CurlTransportFailureTest, ServerThatNeverAnswersTimesOutWithinTheLimit) {
    SilentListener silent;
    ASSERT_GT(silent.port(), 0);
    eng::CurlTransportOptions options;
    options.totalTimeoutMs = 300;
    HttpExchange http(options);
    const auto started = std::chrono::steady_clock::now();
    // post() and waitAll() are called separately because exchange() would wait with the default
    // limit of 30 seconds.
    http.post("http://127.0.0.1:" + std::to_string(silent.port()) + "/x", "a=1");
    // Far above the limit, so only a transport that ignores its limit can miss it.
    ASSERT_TRUE(http.waitAll(std::chrono::seconds(5)));
    const auto elapsed = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(http.responses().size(), 1u);
    const eng::HttpResponse& r = http.responses()[0];
    EXPECT_FALSE(r.succeeded);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
    // The lower bound shows that the request really waited for its 300 ms and did not fail early
    // for some other reason.
    EXPECT_GE(elapsed, std::chrono::milliseconds(300));
}

TEST_F(CurlTransportTest, HttpsIsAttemptedNotRefusedAsAScheme) {
    ASSERT_TRUE(server_.running());
    HttpExchange http;
    // The test server speaks plain HTTP, so the TLS handshake is what fails.
    const std::string url = "https://127.0.0.1:" + std::to_string(server_.port()) + "/test/echo";
    const eng::HttpResponse r = http.exchange(url, "a=1");
    EXPECT_FALSE(r.succeeded);
    // libcurl says "not supported" when it rejects a scheme, so any other text means the request
    // got past that check.
    EXPECT_EQ(r.error.find("not supported"), std::string::npos) << r.error;
    EXPECT_FALSE(r.error.empty());
}

TEST(CurlTransportFailureTest, DroppingTheTransportWithRequestsInFlightIsSafe) {
    SilentListener silent;
    ASSERT_GT(silent.port(), 0);
    {
        // The inner scope destroys the exchange, and with it the transport, while the listener
        // still holds the three connections open.
        HttpExchange http;
        for (int i = 0; i < 3; ++i) {
            http.post("http://127.0.0.1:" + std::to_string(silent.port()) + "/x", "a=1");
        }
        // Nothing has been answered, so this dispatch has nothing to deliver and all three
        // requests must stay pending.
        eng::HttpClient::shared().dispatchCompleted();
        EXPECT_EQ(eng::HttpClient::shared().pending(), 3u);
        EXPECT_TRUE(http.responses().empty());
    }
    // Removing the transport must also settle the count, or a later test on the same shared client
    // would wait for requests that cannot complete.
    EXPECT_EQ(eng::HttpClient::shared().pending(), 0u);
}

TEST(CurlTransportFailureTest, UnsupportedSchemeFails) {
    HttpExchange http;
    const eng::HttpResponse r = http.exchange("ftp://127.0.0.1:1/x", "a=1");
    EXPECT_FALSE(r.succeeded);
    EXPECT_FALSE(r.error.empty());
}

struct SizeCase {
    const char* name;
    std::size_t bytes;
    // A chunked reply does not announce its total length, so the limit can only be enforced while
    // the data arrives.
    bool chunked;
    bool succeeds;
};

// Short names in test listings instead of raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplySizeTest : public ::testing::TestWithParam<SizeCase> {
  protected:
    // Each row of the table runs against its own server process.
    ServerProcess server_;
};

TEST_P(ReplySizeTest, RepliesOverOneMebibyteFail) {
    ASSERT_TRUE(server_.running());
    const SizeCase& c = GetParam();
    HttpExchange http;
    std::string body = "bytes=" + std::to_string(c.bytes);
    // Without this field the plain reply is requested; the two forms are tested at the limit and
    // at twice the limit.
    if (c.chunked) body += "&chunked=1";
    const eng::HttpResponse r = http.exchange(server_.baseUrl() + "/test/bytes", body);
    EXPECT_EQ(r.succeeded, c.succeeds) << r.error;
    if (c.succeeds) {
        EXPECT_EQ(r.data.size(), c.bytes);
    } else {
        EXPECT_NE(r.error.find("larger than 1048576"), std::string::npos) << r.error;
        // A failed response may still carry the part that was read, but never more than the limit
        // of 1 << 20 = 1048576 bytes.
        EXPECT_LE(r.data.size(), 1u << 20);
    }
}

// The rows sit on both sides of the limit: 1048576 bytes pass and 1048577 fail. The names become
// part of the test names, so they must be unique and use only letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, ReplySizeTest,
                         ::testing::Values(SizeCase{"empty", 0, false, true},
                                           SizeCase{"exactlyTheLimit", 1u << 20, false, true},
                                           SizeCase{"exactlyTheLimitChunked", 1u << 20, true, true},
                                           SizeCase{"oneByteOver", (1u << 20) + 1, false, false},
                                           SizeCase{"twoMiB", 2u << 20, false, false},
                                           SizeCase{"twoMiBChunked", 2u << 20, true, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CurlTransportTest, HttpErrorStatusFails) {
    ASSERT_TRUE(server_.running());
    HttpExchange http;
    const eng::HttpResponse r = http.exchange(server_.baseUrl() + "/test/status500", "a=1");
    EXPECT_FALSE(r.succeeded);
    // A complete reply with an error status counts as failed but keeps its code, unlike a refused
    // connection, which leaves 0.
    EXPECT_EQ(r.code, 500);
    EXPECT_NE(r.error.find("500"), std::string::npos) << r.error;
}

TEST_F(CurlTransportTest, FiftyRequestsInFlightCompleteExactlyOnceEach) {
    ASSERT_TRUE(server_.running());
    HttpExchange http;
    constexpr int kRequests = 50;
    for (int i = 0; i < kRequests; ++i) {
        // The body and the tag carry the same number, so each reply can be matched to its own
        // request whatever the order of completion.
        http.post(server_.baseUrl() + "/test/echo", "n=" + std::to_string(i), std::to_string(i));
    }
    // No dispatch has run yet, so even requests the server has already answered must still count
    // as pending.
    EXPECT_EQ(eng::HttpClient::shared().pending(), static_cast<std::size_t>(kRequests));
    ASSERT_TRUE(http.waitAll());
    ASSERT_EQ(http.responses().size(), static_cast<std::size_t>(kRequests));
    std::set<std::string> seen;
    for (const eng::HttpResponse& r : http.responses()) {
        ASSERT_TRUE(r.succeeded) << r.error;
        const std::string tag = r.request->tag;
        // insert() reports false for a tag that is already there, which exposes a second
        // completion of the same request.
        EXPECT_TRUE(seen.insert(tag).second) << "completed twice: " << tag;
        const std::string text = r.text();
        // The echoed body has to match this request's tag; for tag 7 it is "n=7".
        EXPECT_EQ(text.substr(text.find("\n\n") + 2), "n=" + tag) << "reply of another request";
    }
    // With 50 responses and no repeated tag, 50 distinct tags mean that no request was left out.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kRequests));
}

TEST_F(CurlTransportTest, CompletionsArriveOnlyThroughDispatch) {
    ASSERT_TRUE(server_.running());
    HttpExchange http;
    http.post(server_.baseUrl() + "/test/echo", "a=1");
    // post() must not run the callback itself, however fast the server answers; only the dispatch
    // inside waitAll() may deliver it.
    EXPECT_TRUE(http.responses().empty());
    ASSERT_TRUE(http.waitAll());
    EXPECT_EQ(http.responses().size(), 1u);
}

}  // namespace
