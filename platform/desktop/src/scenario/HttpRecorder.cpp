/*
 * Keeps a JSON log of HTTP traffic for scenario dumps. RecordingTransport wraps another transport:
 * start() logs a request before passing it on, and poll() logs what has finished. Both write to a
 * shared HttpRecorder, whose entries build up in call order until takeEntries() empties them.
 */
#include "desktop/scenario/HttpRecorder.h"

#include <algorithm>
#include <string>

namespace desktop::scenario {

using nlohmann::json;

std::string urlPath(const std::string& url) {
    const auto scheme = url.find("://");
    const auto hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const auto pathStart = url.find('/', hostStart);
    return pathStart == std::string::npos ? "/" : url.substr(pathStart);
}

std::string HidePasswords(const std::string& body) {
    std::string shown;
    std::size_t start = 0;
    // The <= lets a trailing '&' yield one last empty field, so "id=7&password=abc&" becomes
    // "id=7&password=***&".
    while (start <= body.size()) {
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string field = body.substr(start, end - start);
        shown += field.rfind("password=", 0) == 0 ? std::string("password=***") : field;
        if (end == body.size()) break;
        shown += '&';
        start = end + 1;
    }
    return shown;
}

RecordingTransport::RecordingTransport(std::unique_ptr<eng::HttpTransport> inner,
                                       std::shared_ptr<HttpRecorder> recorder)
    : inner_(std::move(inner)), recorder_(std::move(recorder)) {}

void RecordingTransport::start(std::shared_ptr<eng::HttpRequest> request) {
    // Logged first, because the request is moved away below.
    recorder_->requestStarted(*request);
    if (inner_) {
        inner_->start(std::move(request));
        return;
    }
    eng::HttpResponse response;
    response.request = std::move(request);
    response.error = "no HTTP transport";
    // Held for the next poll(), so this failure arrives the way other responses do; inFlight()
    // counts it until then.
    failed_.push_back(std::move(response));
}

void RecordingTransport::poll(std::vector<eng::HttpResponse>& finished) {
    // The caller's list may already hold responses; only those appended from here on are logged.
    const std::size_t first = finished.size();
    for (auto& response : failed_) finished.push_back(std::move(response));
    failed_.clear();
    if (inner_) inner_->poll(finished);
    for (std::size_t i = first; i < finished.size(); ++i) recorder_->requestFinished(finished[i]);
}

std::size_t RecordingTransport::inFlight() const {
    return failed_.size() + (inner_ ? inner_->inFlight() : 0);
}

void HttpRecorder::requestStarted(const eng::HttpRequest& request) {
    entries_.push_back(
        {{"request",
          {{"path", urlPath(request.url)},
           {"tag", request.tag},
           {"body", HidePasswords(std::string(request.body.begin(), request.body.end()))}}}});
}

void HttpRecorder::requestFinished(const eng::HttpResponse& response) {
    json completion = {{"tag", response.request ? response.request->tag : std::string()},
                       {"succeeded", response.succeeded},
                       {"code", response.code},
                       {"reply", response.text()}};
    if (!response.error.empty()) completion["error"] = response.error;
    entries_.push_back({{"completion", std::move(completion)}});
}

json HttpRecorder::takeEntries() {
    json taken = std::move(entries_);
    // A moved-from json is null, so without this reset a second take would return null and not an
    // empty array.
    entries_ = json::array();
    return taken;
}

}  // namespace desktop::scenario
