/*
 * Exercises a transport wrapper that notes HTTP traffic as JSON while passing it on to another
 * transport. A request is noted when it starts and its completion when a poll delivers it, both
 * into a recorder shared with the test, which drains the notes through takeEntries. The inner
 * transport is a stub that answers without a network, or is absent. The tests also pin down what
 * the notes leave out: the host of the URL and the value of a password field.
 */
#include "desktop/scenario/HttpRecorder.h"

#include <gtest/gtest.h>

namespace desktop::scenario {
namespace {

using nlohmann::json;

// Finishes every request on the next poll with a fixed reply.
class EchoTransport : public eng::HttpTransport {
  public:
    // Only queues the request, so a test can look at the in-flight count and the request's note
    // before any reply exists.
    void start(std::shared_ptr<eng::HttpRequest> request) override {
        started_.push_back(std::move(request));
    }
    void poll(std::vector<eng::HttpResponse>& finished) override {
        for (auto& request : started_) {
            eng::HttpResponse response;
            response.request = request;
            response.succeeded = true;
            response.code = 200;
            const std::string reply = "<result>ok</result>";
            response.data.assign(reply.begin(), reply.end());
            finished.push_back(std::move(response));
        }
        // Without this the next poll would answer the same requests again and inFlight would never
        // drop back to zero.
        started_.clear();
    }
    std::size_t inFlight() const override { return started_.size(); }

  private:
    std::vector<std::shared_ptr<eng::HttpRequest>> started_;
};

std::shared_ptr<eng::HttpRequest> request(const std::string& url, const std::string& tag) {
    auto made = std::make_shared<eng::HttpRequest>();
    made->url = url;
    made->tag = tag;
    made->setBody("nickname=a%20b&gamecode=1");
    return made;
}

TEST(HttpRecorder, NotesRequestsAndCompletionsOnceEach) {
    auto recorder = std::make_shared<HttpRecorder>();
    RecordingTransport transport(std::make_unique<EchoTransport>(), recorder);
    transport.start(request("http://127.0.0.1:9000/Tesa2/login.php", "LOGIN"));
    EXPECT_EQ(transport.inFlight(), 1u);

    EXPECT_EQ(recorder->takeEntries(), json::parse(R"([{"request": {"path": "/Tesa2/login.php",
        "tag": "LOGIN", "body": "nickname=a%20b&gamecode=1"}}])"));
    // Taking the entries empties the recorder, so the later check sees the completion alone.
    EXPECT_EQ(recorder->takeEntries(), json::array());

    std::vector<eng::HttpResponse> finished;
    transport.poll(finished);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].text(), "<result>ok</result>") << "the response passes through unchanged";
    EXPECT_EQ(recorder->takeEntries(),
              json::parse(R"([{"completion": {"tag": "LOGIN", "succeeded": true, "code": 200,
                              "reply": "<result>ok</result>"}}])"));
}

TEST(HttpRecorder, WithoutATransportRequestsFailOnTheNextPoll) {
    auto recorder = std::make_shared<HttpRecorder>();
    // With no inner transport the wrapper itself holds the request as in flight until the poll,
    // then reports it as failed, so the caller still gets one response for it.
    RecordingTransport transport(nullptr, recorder);
    transport.start(request("http://h/Tesa2/notice.php", "POST1"));
    EXPECT_EQ(transport.inFlight(), 1u);
    std::vector<eng::HttpResponse> finished;
    transport.poll(finished);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_FALSE(finished[0].succeeded);
    EXPECT_EQ(transport.inFlight(), 0u);
    const json entries = recorder->takeEntries();
    // The failure is noted like a normal exchange: entry 0 is the request, entry 1 its completion.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1]["completion"]["error"], "no HTTP transport");
    EXPECT_EQ(entries[1]["completion"]["succeeded"], false);
}

TEST(HttpRecorder, PasswordsNeverReachTheDump) {
    // Only a field whose whole name is password is masked. The word as another field's value, or
    // as the start of the name passwords, stays as it is, and an empty password still shows the
    // stars.
    const struct {
        const char* body;
        const char* shown;
    } cases[] = {
        {"nickname=kim&password=pw%201&coins=0", "nickname=kim&password=***&coins=0"},
        {"password=x", "password=***"},
        {"nickname=password&passwords=1", "nickname=password&passwords=1"},
        {"nickname=a&password=", "nickname=a&password=***"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(HidePasswords(c.body), c.shown) << c.body;

    auto recorder = std::make_shared<HttpRecorder>();
    RecordingTransport transport(std::make_unique<EchoTransport>(), recorder);
    auto login = request("http://127.0.0.1:9000/Tesa2/nicknamecheck.php", "LOGIN");
    login->setBody("nickname=kim&password=secret&coins=5");
    transport.start(login);
    EXPECT_EQ(recorder->takeEntries()[0]["request"]["body"], "nickname=kim&password=***&coins=5");
    // Masking has to work on a copy, since the request's own body is what goes to the server.
    EXPECT_EQ(std::string(login->body.begin(), login->body.end()),
              "nickname=kim&password=secret&coins=5")
        << "only the record is changed";
}

TEST(HttpRecorder, UrlPathKeepsPathAndQuery) {
    // A URL with no path gives a single slash, and text that is already a path comes back
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8080/Tesa2/a.php", "/Tesa2/a.php"},
        {"https://host/Tesa2/a.php?x=1", "/Tesa2/a.php?x=1"},
        {"http://host", "/"},
        {"/Tesa2/b.php", "/Tesa2/b.php"},
    };
    for (const auto& [url, path] : cases) EXPECT_EQ(urlPath(url), path) << url;
}

}  // namespace
}  // namespace desktop::scenario
