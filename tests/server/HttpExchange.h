#pragma once
// Sends requests through the game's HTTP client and libcurl transport and waits, bounded, for
// their completions the way the director would deliver them: by calling dispatchCompleted().

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "eng/CurlTransport.h"
#include "eng/HttpClient.h"

namespace testing_server {

class HttpExchange {
  public:
    explicit HttpExchange(const eng::CurlTransportOptions& options = {});
    ~HttpExchange();

    /// Queues a POST of `body` to `url`; its response lands in responses() once completed.
    void post(const std::string& url, const std::string& body, const std::string& tag = "",
              eng::HttpRequest::Method method = eng::HttpRequest::Method::Post);
    /// Dispatches until nothing is pending or `limit` passed. False on the time limit.
    bool waitAll(std::chrono::milliseconds limit = std::chrono::seconds(30));
    /// One synchronous POST.
    eng::HttpResponse exchange(const std::string& url, const std::string& body,
                               eng::HttpRequest::Method method = eng::HttpRequest::Method::Post);

    /// Completed responses, in completion order.
    std::vector<eng::HttpResponse>& responses() { return responses_; }

  private:
    std::vector<eng::HttpResponse> responses_;
};

}  // namespace testing_server
