/*
 * Runs HTTP requests side by side on one libcurl multi handle. start() sets up an easy handle and
 * adds it, and poll() moves the transfers on and appends the answers that are ready, so the owner
 * has to keep calling poll(). A transfer belongs to transfers_ until finish() turns it into a
 * response. A request that could not start waits in early_ for the next poll(), so failures reach
 * the caller the same way as replies.
 */
#include "eng/CurlTransport.h"

#include <curl/curl.h>

#include <csignal>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace eng {

namespace {

// Both steps affect the whole process, so they run once however many transports are made.
void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A peer closing a socket mid-write must fail that request, not end the game.
        std::signal(SIGPIPE, SIG_IGN);
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

// libcurl keeps pointers to this object and its error buffer while the transfer runs, so it must
// not move; transfers_ holds it by unique_ptr for that reason.
struct Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    std::vector<char> data;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Appends one piece of the body. The held data never exceeds maxBytes, so the subtraction in the
// limit test cannot wrap: with a limit of 100 and 90 bytes held, 10 more are taken and 11 are
// refused.
std::size_t writeReply(char* bytes, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    // Debian's libcurl does not stop a transfer of unknown length at a size limit, so it is
    // enforced here: returning less than given aborts the transfer.
    if (length > transfer->maxBytes - transfer->data.size()) {
        // libcurl reports the abort as a plain write error; the flag lets respond() name the real
        // cause.
        transfer->tooLarge = true;
        return 0;
    }
    transfer->data.insert(transfer->data.end(), bytes, bytes + length);
    return length;
}

class CurlTransport final : public HttpTransport {
  public:
    explicit CurlTransport(const CurlTransportOptions& options)
        : options_(options), multi_(curl_multi_init()) {}

    ~CurlTransport() override {
        // Easy handles have to leave the multi handle before it is cleaned up. Requests still
        // running are dropped without a response.
        for (auto& transfer : transfers_) release(*transfer);
        curl_multi_cleanup(multi_);
    }

    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void start(std::shared_ptr<HttpRequest> request) override {
        auto transfer = std::make_unique<Transfer>();
        transfer->request = std::move(request);
        transfer->maxBytes = options_.maxReplyBytes;
        transfer->easy = curl_easy_init();
        // The tests stop at the first failure, so a null handle is never configured and
        // failEarly() gets a handle that is not in the multi handle.
        if (!transfer->easy || !multi_ || !configure(*transfer) ||
            curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
            failEarly(std::move(transfer), "could not start the request");
            return;
        }
        transfers_.push_back(std::move(transfer));
    }

    void poll(std::vector<HttpResponse>& finished) override {
        // Comes before the empty check, since early failures must be delivered even when no
        // transfer is running.
        std::move(early_.begin(), early_.end(), std::back_inserter(finished));
        early_.clear();
        if (transfers_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            // finish() removes the easy handle, which invalidates the message, so its fields are
            // passed by value and it is not read again.
            finish(message->easy_handle, message->data.result, finished);
        }
    }

    // Early failures count too, as their responses have yet to be collected.
    std::size_t inFlight() const override { return transfers_.size() + early_.size(); }

  private:
    // Once one option fails the rest are skipped and the request is refused, so none runs without
    // its timeouts or protocol limit.
    bool configure(Transfer& t) {
        CURL* e = t.easy;
        const HttpRequest& r = *t.request;
        bool ok = curl_easy_setopt(e, CURLOPT_URL, r.url.c_str()) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
        // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
        ok = ok && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
        ok = ok &&
             curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeReply) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, &t) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_PRIVATE, &t) == CURLE_OK;
        if (r.method == HttpRequest::Method::Get) {
            return ok && curl_easy_setopt(e, CURLOPT_HTTPGET, 1L) == CURLE_OK;
        }
        // The size first, so a body with NUL bytes is copied whole.
        ok = ok && curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                    static_cast<curl_off_t>(r.body.size())) == CURLE_OK;
        // libcurl takes its own copy here and makes the request a POST. An empty body still needs
        // a non-null pointer, or libcurl would ask its read callback for the data.
        return ok && curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS,
                                      r.body.empty() ? "" : r.body.data()) == CURLE_OK;
    }

    void failEarly(std::unique_ptr<Transfer> transfer, const char* why) {
        HttpResponse response;
        response.request = std::move(transfer->request);
        response.error = why;
        if (transfer->easy) curl_easy_cleanup(transfer->easy);
        early_.push_back(std::move(response));
    }

    void finish(CURL* easy, CURLcode result, std::vector<HttpResponse>& finished) {
        Transfer* found = nullptr;
        // The pointer stored by configure() leads back to the transfer; it is only compared until
        // its owner is found in transfers_.
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &found);
        for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
            if (it->get() != found) continue;
            // The response is built first because it reads the status from the easy handle and the
            // text from the error buffer; release() and erase() then destroy both.
            finished.push_back(respond(**it, result));
            release(**it);
            transfers_.erase(it);
            return;
        }
    }

    HttpResponse respond(Transfer& t, CURLcode result) const {
        HttpResponse response;
        response.request = t.request;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &response.code);
        // The body is handed over on failure too, so an error status keeps its text.
        response.data = std::move(t.data);
        if (t.tooLarge) {
            response.error =
                "reply larger than " + std::to_string(options_.maxReplyBytes) + " bytes";
        } else if (result != CURLE_OK) {
            // The buffer starts empty and stays so when libcurl has no details; the general text
            // for the code is used then.
            response.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(result);
        } else if (response.code < 200 || response.code > 299) {
            // Redirects are not followed, so a 302 ends here as a failure.
            response.error = "HTTP status " + std::to_string(response.code);
        } else {
            response.succeeded = true;
        }
        return response;
    }

    void release(Transfer& t) {
        curl_multi_remove_handle(multi_, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    CurlTransportOptions options_;
    // May be null if libcurl could not create it; start() then refuses each request.
    CURLM* multi_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::vector<HttpResponse> early_;
};

}  // namespace

std::unique_ptr<HttpTransport> makeCurlTransport(const CurlTransportOptions& options) {
    // Must precede the constructor, which already calls libcurl.
    initialiseOnce();
    return std::make_unique<CurlTransport>(options);
}

}  // namespace eng
