#pragma once
// Asynchronous HTTP client. Requests go to a replaceable transport (libcurl in the game, an
// in-memory one in tests); completions are delivered on the main thread by the director, once per
// frame, whether the director is paused or not.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct HttpResponse;

/// One request. Build it, then hand it to HttpClient::send(); do not change it afterwards.
struct HttpRequest {
    enum class Method { Post, Get };

    std::string url;
    Method method = Method::Post;
    std::vector<char> body;  ///< sent as application/x-www-form-urlencoded for POST
    std::string tag;         ///< returned with the response; handlers branch on it
    /// Kept alive until the completion has been delivered (the sender of the request).
    std::shared_ptr<void> target;
    /// Called on the main thread with the finished response, exactly once.
    std::function<void(HttpResponse&)> onComplete;

    void setBody(const std::string& text) { body.assign(text.begin(), text.end()); }
};

/// The outcome of one request.
struct HttpResponse {
    std::shared_ptr<HttpRequest> request;
    bool succeeded = false;  ///< transfer completed and the HTTP code was 2xx
    long code = 0;           ///< HTTP status code, 0 when no reply arrived
    std::vector<char> data;  ///< the reply body, exactly the received bytes
    std::string error;       ///< the transport's error text when not succeeded

    std::string text() const { return {data.begin(), data.end()}; }
};

/// Moves requests over some medium. Implementations never call completion handlers themselves.
class HttpTransport {
  public:
    virtual ~HttpTransport() = default;
    /// Starts a request. Must not block.
    virtual void start(std::shared_ptr<HttpRequest> request) = 0;
    /// Advances transfers without blocking and appends each finished one to `finished`.
    virtual void poll(std::vector<HttpResponse>& finished) = 0;
    /// Requests started and not yet handed back by poll().
    [[nodiscard]] virtual std::size_t inFlight() const = 0;
};

/// The process-wide client the game sends through.
class HttpClient {
  public:
    /// Lives until the process exits; main thread only.
    static HttpClient& shared();

    /// Replaces the transport. Do it while nothing is in flight (at start-up, or between tests):
    /// requests still held by the old transport are dropped with it. Passing null makes every
    /// request fail with "no HTTP transport".
    void setTransport(std::unique_ptr<HttpTransport> transport);
    [[nodiscard]] HttpTransport* transport() const { return transport_.get(); }
    /// Hands the transport over, leaving none (to wrap it in another and set that).
    [[nodiscard]] std::unique_ptr<HttpTransport> takeTransport() { return std::move(transport_); }

    /// Queues a request. The completion arrives through dispatchCompleted(), never inside send().
    void send(std::shared_ptr<HttpRequest> request);

    /// Polls the transport and calls the completion handlers of finished requests, in the order
    /// the transport finished them. Called by the director once per frame.
    void dispatchCompleted();

    /// Requests sent and not yet completed.
    [[nodiscard]] std::size_t pending() const;

  private:
    std::unique_ptr<HttpTransport> transport_;
    std::vector<HttpResponse> failedLocally_;  // requests that never reached a transport
};

}  // namespace eng
