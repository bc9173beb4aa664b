#pragma once
// One HTTP exchange over libcurl with any method, headers and body, its reply headers kept: for
// the web site's tests and the WebDriver client, where the game's POST-only client will not do.

#include <map>
#include <string>
#include <vector>

namespace testing_server {

struct Fetched {
    long status = 0;                             ///< 0 when no reply arrived
    std::map<std::string, std::string> headers;  ///< names in lower case
    std::string body;
    std::string error;

    /// The value of reply header `lowerName`, empty when it was not sent.
    [[nodiscard]] std::string header(const std::string& lowerName) const {
        const auto found = headers.find(lowerName);
        return found == headers.end() ? std::string() : found->second;
    }
};

/// `headers` as "Name: value"; `body` is sent for any method when not empty.
Fetched Fetch(const std::string& url, const std::string& method = "GET",
              const std::vector<std::string>& headers = {}, const std::string& body = "",
              long timeoutSeconds = 30);

}  // namespace testing_server
