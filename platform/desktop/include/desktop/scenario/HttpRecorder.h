#pragma once
// Sits between the HTTP client and the real transport and notes every request and completion, so
// that a dump can show what the game sent and what came back since the previous dump.

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "eng/HttpClient.h"

namespace desktop::scenario {

class HttpRecorder;

/// A transport that forwards to `inner` and tells the recorder. Null `inner`: every request
/// fails at once with "no HTTP transport", as the client itself would.
class RecordingTransport : public eng::HttpTransport {
  public:
    RecordingTransport(std::unique_ptr<eng::HttpTransport> inner,
                       std::shared_ptr<HttpRecorder> recorder);

    void start(std::shared_ptr<eng::HttpRequest> request) override;
    void poll(std::vector<eng::HttpResponse>& finished) override;
    [[nodiscard]] std::size_t inFlight() const override;

  private:
    std::unique_ptr<eng::HttpTransport> inner_;
    std::shared_ptr<HttpRecorder> recorder_;
    std::vector<eng::HttpResponse> failed_;
};

/// The notes, handed out once each.
class HttpRecorder {
  public:
    void requestStarted(const eng::HttpRequest& request);
    void requestFinished(const eng::HttpResponse& response);
    /// {"request": {...}} and {"completion": {...}} entries since the previous call, in order.
    [[nodiscard]] nlohmann::json takeEntries();

  private:
    nlohmann::json entries_ = nlohmann::json::array();
};

/// The path and query of a URL ("http://host:1/Tesa2/a.php?x" -> "/Tesa2/a.php?x").
[[nodiscard]] std::string urlPath(const std::string& url);
/// `body` with the value of every "password" field replaced by "***": dumps are shown and kept
/// (bug reports, replays), and a password must not travel with them.
[[nodiscard]] std::string HidePasswords(const std::string& body);

}  // namespace desktop::scenario
