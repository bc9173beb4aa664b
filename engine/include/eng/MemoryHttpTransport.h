#pragma once
// An HTTP transport that never touches a network: tests see each request and decide its outcome.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "eng/HttpClient.h"

namespace eng {

class MemoryHttpTransport final : public HttpTransport {
  public:
    /// How a test settles a request.
    struct Reply {
        long code = 200;     ///< HTTP code; 2xx means succeeded. Ignored when `error` is set.
        std::string body;    ///< reply bytes
        std::string error;   ///< non-empty: the transfer failed with this text (code 0)
        int afterPolls = 0;  ///< polls that pass before the poll that delivers it
    };
    /// Settles a request as it starts, or returns nothing to leave it pending.
    using Responder = std::function<std::optional<Reply>(const HttpRequest&)>;

    void start(std::shared_ptr<HttpRequest> request) override;
    void poll(std::vector<HttpResponse>& finished) override;
    [[nodiscard]] std::size_t inFlight() const override;

    /// Requests started and not yet settled by a test, in start order.
    [[nodiscard]] std::vector<std::shared_ptr<HttpRequest>> pending() const;
    /// What a started request carried. A copy, so that the log keeps no target alive.
    struct Sent {
        std::string url;
        HttpRequest::Method method = HttpRequest::Method::Post;
        std::string body;
        std::string tag;
    };
    /// Every request ever started, in start order (the traffic a test inspects).
    [[nodiscard]] const std::vector<Sent>& started() const { return started_; }

    /// Settles `request` with the code and body, delivered by the poll after `afterPolls` polls.
    /// Returns false when it is not pending (unknown or already settled): a request completes
    /// exactly once.
    bool answer(const std::shared_ptr<HttpRequest>& request, long code, std::string body,
                int afterPolls = 0);
    /// Settles `request` as a failed transfer with `error`. Same rules as answer().
    bool fail(const std::shared_ptr<HttpRequest>& request, std::string error, int afterPolls = 0);
    /// Settles `request` with `reply`. Same rules as answer().
    bool settle(const std::shared_ptr<HttpRequest>& request, Reply reply);
    /// Consulted for each request as it starts; null (the default) leaves all pending.
    void setResponder(Responder responder) { responder_ = std::move(responder); }

  private:
    struct Entry {
        std::shared_ptr<HttpRequest> request;
        std::optional<Reply> reply;
    };

    std::vector<Entry> entries_;  // in flight: pending or settled and waiting for its poll
    std::vector<Sent> started_;
    Responder responder_;
};

}  // namespace eng
