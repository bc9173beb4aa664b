/*
 * Hands requests to a transport and runs their completion handlers from dispatchCompleted, which
 * the Director calls once per frame. Without a transport, send stores an error response, so the
 * caller still gets its answer there and not inside send.
 */
#include "eng/HttpClient.h"

#include <utility>

namespace eng {

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

void HttpClient::setTransport(std::unique_ptr<HttpTransport> transport) {
    transport_ = std::move(transport);
}

void HttpClient::send(std::shared_ptr<HttpRequest> request) {
    if (!request) return;
    if (!transport_) {
        HttpResponse r;
        r.request = std::move(request);
        r.error = "no HTTP transport";
        failedLocally_.push_back(std::move(r));
        return;
    }
    transport_->start(std::move(request));
}

void HttpClient::dispatchCompleted() {
    std::vector<HttpResponse> done;
    // Swapped out first, so a request that fails to start from within a handler waits for the next
    // dispatch.
    done.swap(failedLocally_);
    if (transport_) transport_->poll(done);
    for (auto& response : done) {
        // The request (and with it the target it keeps alive) lives until its handler returns.
        std::shared_ptr<HttpRequest> request = response.request;
        if (request && request->onComplete) request->onComplete(response);
    }
}

std::size_t HttpClient::pending() const {
    return failedLocally_.size() + (transport_ ? transport_->inFlight() : 0);
}

}  // namespace eng
