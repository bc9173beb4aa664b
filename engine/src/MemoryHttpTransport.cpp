/*
 * Stands in for a network: started requests are recorded and queued, and their replies come from a
 * responder callback or from a later answer() or fail(). poll() turns the replies that are due
 * into responses and keeps the other entries queued. An entry without a reply waits until it is
 * settled.
 */
#include "eng/MemoryHttpTransport.h"

#include <algorithm>
#include <utility>

namespace eng {

void MemoryHttpTransport::start(std::shared_ptr<HttpRequest> request) {
    if (!request) return;
    // The record has to be taken while request still holds its pointer, which is moved into
    // entries_ below.
    started_.push_back({request->url, request->method,
                        std::string(request->body.begin(), request->body.end()), request->tag});
    std::optional<Reply> reply;
    if (responder_) reply = responder_(*request);
    if (reply) reply->afterPolls = std::max(reply->afterPolls, 0);
    entries_.push_back({std::move(request), std::move(reply)});
}

void MemoryHttpTransport::poll(std::vector<HttpResponse>& finished) {
    // Replies due in the same poll come out in start order, whatever order the test settled
    // them in, so a test's outcome never depends on how it happened to script its answers.
    std::vector<Entry> waiting;
    for (auto& entry : entries_) {
        // An unsettled entry is not counted down. With afterPolls at 2 the first two polls lower
        // it to 1 and 0 and the third delivers; 0 delivers on the next poll.
        if (!entry.reply || entry.reply->afterPolls-- > 0) {
            waiting.push_back(std::move(entry));
            continue;
        }
        HttpResponse response;
        response.request = std::move(entry.request);
        if (entry.reply->error.empty()) {
            response.code = entry.reply->code;
            response.succeeded = response.code >= 200 && response.code < 300;
            response.data.assign(entry.reply->body.begin(), entry.reply->body.end());
        } else {
            response.error = std::move(entry.reply->error);
        }
        finished.push_back(std::move(response));
    }
    entries_ = std::move(waiting);
}

std::size_t MemoryHttpTransport::inFlight() const {
    return entries_.size();
}

std::vector<std::shared_ptr<HttpRequest>> MemoryHttpTransport::pending() const {
    std::vector<std::shared_ptr<HttpRequest>> open;
    for (const auto& entry : entries_)
        if (!entry.reply) open.push_back(entry.request);
    return open;
}

bool MemoryHttpTransport::settle(const std::shared_ptr<HttpRequest>& request, Reply reply) {
    // Looking for a missing reply as well means a request that already has one can't be settled
    // over; the call returns false instead.
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.request == request && !e.reply; });
    if (it == entries_.end()) return false;
    reply.afterPolls = std::max(reply.afterPolls, 0);
    it->reply = std::move(reply);
    return true;
}

bool MemoryHttpTransport::answer(const std::shared_ptr<HttpRequest>& request, long code,
                                 std::string body, int afterPolls) {
    return settle(request, {code, std::move(body), {}, afterPolls});
}

bool MemoryHttpTransport::fail(const std::shared_ptr<HttpRequest>& request, std::string error,
                               int afterPolls) {
    // poll() reads an empty error as a completed transfer, so a failure needs some text.
    if (error.empty()) error = "transfer failed";
    return settle(request, {0, {}, std::move(error), afterPolls});
}

}  // namespace eng
