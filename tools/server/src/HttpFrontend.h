#pragma once
// The server's HTTP side on libmicrohttpd's event loops: a few threads serve every connection, so
// clients that are slow or silent hold a socket and a little memory, never a worker. Each
// connection carries one request, which must arrive whole within a deadline; bodies are counted
// as they arrive and refused the moment they pass the cap, whatever their framing.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LogSink.h"
#include "TrustedProxies.h"

struct MHD_Daemon;

namespace server {

/// Answered to GET as well as POST: 200 "ok" while the store answers, else 503.
inline constexpr std::string_view kHealthPath = "/health";

struct HttpRequestView {
    std::string_view method;
    std::string_view path;
    std::string_view body;
    /// The peer's address as text ("127.0.0.1", "::1"); IPv4-mapped IPv6 is shown as IPv4.
    std::string clientAddress;
    /// Request headers in arrival order, names as sent.
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpAnswer {
    HttpAnswer(int status_ = 200, std::string body_ = {}, bool chunked_ = false)
        : status(status_), body(std::move(body_)), chunked(chunked_) {}

    int status = 200;
    std::string body;
    /// Sends the body with chunked framing and no length (for the transport tests).
    bool chunked = false;
    /// Empty: plain UTF-8 text, the game's replies.
    std::string contentType;
    /// Further response headers (the site's cache and language headers).
    std::vector<std::pair<std::string, std::string>> headers;
};

using HttpHandler = std::function<HttpAnswer(const HttpRequestView&)>;

struct FrontendLimits {
    std::size_t maxBodyBytes = 64 * 1024;
    /// From accept to the last byte of the body; later, the connection is closed unanswered.
    std::chrono::milliseconds requestDeadline{10000};
    unsigned maxConnections = 2048;
    unsigned maxConnectionsPerAddress = 64;
    unsigned threads = 4;
    /// PEM texts; both set means the server speaks TLS only.
    std::string tlsCertificate;
    std::string tlsKey;
    /// Peers whose X-Forwarded-For names the client (load balancers); empty: none.
    std::vector<AddressRange> trustedProxies;
    /// Paths also answered to GET and HEAD (the read-only web site); null: only /health.
    std::function<bool(std::string_view path)> servesGet;
};

/// One answered or refused request, for the request log.
struct RequestRecord {
    std::string_view method;
    std::string_view path;
    int status = 0;
    /// From the arrival of the request head to the reply being queued.
    std::chrono::microseconds duration{0};
    std::string_view client;
    /// What the handler logged while answering (RequestNotes), or why the head was refused.
    std::string_view notes;
};

using RequestLogger = std::function<void(const RequestRecord&)>;

class HttpFrontend {
  public:
    HttpFrontend(HttpHandler handler, FrontendLimits limits, LogSink log);
    ~HttpFrontend();
    HttpFrontend(const HttpFrontend&) = delete;
    HttpFrontend& operator=(const HttpFrontend&) = delete;

    /// Binds `address` (a numeric IPv4 or IPv6 address) and starts serving. Port 0 picks a free
    /// port; port() then tells which. False with `error` when it cannot bind or start.
    bool listen(const std::string& address, int port, std::string& error);
    [[nodiscard]] int port() const { return port_; }
    /// Gets a record of every request; set before listen(). Without one, only refusals of the
    /// front end itself are logged, as lines of their own.
    void setRequestLogger(RequestLogger logger);

    /// Serves one already-connected socket to the end on the calling thread, with no listener
    /// and no threads of its own; the socket is closed when done. For the request fuzzer.
    static void ServeOnce(int socket, const HttpHandler& handler, const FrontendLimits& limits);

    struct State;

  private:
    std::unique_ptr<State> state_;
    MHD_Daemon* daemon_ = nullptr;
    int port_ = 0;
};

/// Whether `address` (numeric) lies in 127.0.0.0/8 (IPv4-mapped too) or is ::1.
bool IsLoopbackAddress(const std::string& address);

}  // namespace server
