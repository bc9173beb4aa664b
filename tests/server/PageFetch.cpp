/*
 * Runs one blocking libcurl transfer per call on a handle of its own, while two callbacks append
 * the body and gather the headers straight into the Fetched that is returned. A transport failure
 * fills error and leaves status at 0. An HTTP status such as 404 still counts as a completed
 * exchange, so callers must check status as well as error.
 */
#include "PageFetch.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace testing_server {

namespace {

size_t KeepBody(char* data, size_t size, size_t count, void* out) {
    // libcurl may deliver a body in several pieces, hence append; returning less than it handed
    // over would abort the transfer.
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// Called once per header line. "Content-Type: text/html\r\n" is stored as "content-type" with
// "text/html"; the status line and the closing blank line hold no colon and are dropped. A
// repeated name keeps its last value.
size_t KeepHeader(char* data, size_t size, size_t count, void* out) {
    const std::string line(data, size * count);
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
        (*static_cast<std::map<std::string, std::string>*>(out))[name] = value;
    }
    return size * count;
}

}  // namespace

Fetched Fetch(const std::string& url, const std::string& method,
              const std::vector<std::string>& headers, const std::string& body,
              long timeoutSeconds) {
    Fetched fetched;
    CURL* curl = curl_easy_init();
    if (!curl) {
        fetched.error = "curl_easy_init failed";
        return fetched;
    }
    curl_slist* list = nullptr;
    for (const std::string& header : headers) list = curl_slist_append(list, header.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    // Without NOBODY, libcurl would wait for a body that a HEAD reply never carries.
    if (method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    if (!body.empty() || method == "POST") {
        // libcurl keeps this pointer without copying, so body must live until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, KeepBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &fetched.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, KeepHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &fetched.headers);
    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &fetched.status);
    } else {
        fetched.error = curl_easy_strerror(rc);
    }
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return fetched;
}

}  // namespace testing_server
