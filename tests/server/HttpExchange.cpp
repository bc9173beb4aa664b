/*
 * Drives the process-wide HTTP client from a test: the constructor installs a curl transport,
 * post() queues a request whose callback copies the response into responses_, and waitAll() pumps
 * dispatchCompleted() until nothing is pending. The destructor removes the transport again.
 * Because the client is shared, only one exchange should exist at a time.
 */
#include "HttpExchange.h"

#include <thread>

namespace testing_server {

HttpExchange::HttpExchange(const eng::CurlTransportOptions& options) {
    eng::HttpClient::shared().setTransport(eng::makeCurlTransport(options));
}

HttpExchange::~HttpExchange() {
    eng::HttpClient::shared().setTransport(nullptr);
}

void HttpExchange::post(const std::string& url, const std::string& body, const std::string& tag,
                        eng::HttpRequest::Method method) {
    auto request = std::make_shared<eng::HttpRequest>();
    request->method = method;
    request->url = url;
    request->setBody(body);
    request->tag = tag;
    // The callback holds this, so it must not run after the exchange is gone.
    request->onComplete = [this](eng::HttpResponse& response) { responses_.push_back(response); };
    eng::HttpClient::shared().send(request);
}

bool HttpExchange::waitAll(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    eng::HttpClient& client = eng::HttpClient::shared();
    while (client.pending() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.dispatchCompleted();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    client.dispatchCompleted();
    return true;
}

eng::HttpResponse HttpExchange::exchange(const std::string& url, const std::string& body,
                                         eng::HttpRequest::Method method) {
    // Exactly one new response is expected, so requests from earlier post() calls must be finished
    // before exchange() is called.
    const std::size_t before = responses_.size();
    post(url, body, "", method);
    if (!waitAll() || responses_.size() != before + 1) {
        eng::HttpResponse none;
        none.error = "no completion within the test's limit";
        return none;
    }
    return responses_.back();
}

}  // namespace testing_server
