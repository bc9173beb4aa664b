/*
 * Checks a transport that holds HTTP requests in memory until a test, or a responder it installs,
 * decides how they end. A request goes from the client's send() into started() and pending();
 * answer() or fail() settles it and takes it off the pending list. Settling does not run the
 * handler: the reply waits until dispatchCompleted() polls for it, and may be told to wait several
 * polls more. The tests call dispatchCompleted() by hand, once for each frame they want to
 * imitate.
 */
#include "eng/MemoryHttpTransport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/HttpClient.h"

namespace {

using eng::HttpClient;
using eng::HttpRequest;
using eng::HttpResponse;
using eng::MemoryHttpTransport;

// A client over a memory transport, and every completion it delivered.
struct Fixture {
    HttpClient client;
    // The client owns the transport. This pointer is only for driving it and is good as long as
    // the client keeps it.
    MemoryHttpTransport* transport = nullptr;
    std::vector<HttpResponse> completed;

    Fixture() {
        auto t = std::make_unique<MemoryHttpTransport>();
        // The pointer has to be taken before the move, which leaves t empty.
        transport = t.get();
        client.setTransport(std::move(t));
    }
    std::shared_ptr<HttpRequest> send(const std::string& tag, const std::string& body = "a=1") {
        auto r = std::make_shared<HttpRequest>();
        r->url = "http://127.0.0.1:1/Tesa2/" + tag;
        r->tag = tag;
        r->setBody(body);
        // The handler refers to this fixture, so the fixture must stay where it is while requests
        // are open. A test that sets its own onComplete afterwards no longer gets an entry in
        // completed for that request.
        r->onComplete = [this](HttpResponse& response) { completed.push_back(response); };
        client.send(r);
        return r;
    }
};

TEST(MemoryHttpTransport, StartedRequestsWaitUntilATestAnswers) {
    Fixture f;
    auto r = f.send("POST1", "version=2");
    ASSERT_EQ(f.transport->pending().size(), 1u);
    EXPECT_EQ(f.transport->pending()[0], r);
    ASSERT_EQ(f.transport->started().size(), 1u);
    EXPECT_EQ(f.transport->started()[0].body, "version=2");
    EXPECT_EQ(f.transport->started()[0].tag, "POST1");

    // Polling alone must not complete anything: after five rounds the request is still open in the
    // client's count.
    for (int i = 0; i < 5; ++i) f.client.dispatchCompleted();
    EXPECT_TRUE(f.completed.empty());
    EXPECT_EQ(f.client.pending(), 1u);
}

TEST(MemoryHttpTransport, AnswerAndFailCompleteExactlyOnce) {
    Fixture f;
    auto ok = f.send("LOGIN");
    auto notFound = f.send("ITEM");
    auto broken = f.send("gamedata");
    EXPECT_TRUE(f.transport->answer(ok, 200, "<code>LI</code>"));
    EXPECT_TRUE(f.transport->answer(notFound, 404, "missing"));
    EXPECT_TRUE(f.transport->fail(broken, "Connection refused"));
    // A settled request cannot be settled again, even though its reply has not been delivered yet.
    EXPECT_FALSE(f.transport->answer(ok, 200, "again"));
    EXPECT_FALSE(f.transport->fail(broken, "again"));
    EXPECT_TRUE(f.transport->pending().empty());

    f.client.dispatchCompleted();
    // A second round would reveal a reply that is delivered twice.
    f.client.dispatchCompleted();

    ASSERT_EQ(f.completed.size(), 3u);
    EXPECT_EQ(f.completed[0].request, ok);
    EXPECT_TRUE(f.completed[0].succeeded);
    EXPECT_EQ(f.completed[0].code, 200);
    EXPECT_EQ(f.completed[0].text(), "<code>LI</code>");
    // A 404 is a real reply with a code and a body, yet it does not count as success. A failed
    // connection, checked below, has code 0, no data and only an error text.
    EXPECT_FALSE(f.completed[1].succeeded);
    EXPECT_EQ(f.completed[1].code, 404);
    EXPECT_EQ(f.completed[1].text(), "missing");
    EXPECT_FALSE(f.completed[2].succeeded);
    EXPECT_EQ(f.completed[2].code, 0);
    EXPECT_EQ(f.completed[2].error, "Connection refused");
    EXPECT_TRUE(f.completed[2].data.empty());
    EXPECT_FALSE(f.transport->answer(ok, 200, "after delivery"));
    EXPECT_EQ(f.client.pending(), 0u);
}

TEST(MemoryHttpTransport, RequestsNotStartedHereCannotBeAnswered) {
    Fixture f;
    auto stranger = std::make_shared<HttpRequest>();
    // This request was never sent through the client, so the transport has nothing to settle. A
    // null request is turned down in the same way.
    EXPECT_FALSE(f.transport->answer(stranger, 200, ""));
    EXPECT_FALSE(f.transport->answer(nullptr, 200, ""));
}

// A delay is the number of polls that pass before the reply is due, so it arrives on the dispatch
// after them: 3 polls mean the fourth dispatch. A negative delay counts as none, so -2 arrives on
// the first.
struct Delay {
    int afterPolls;
    int deliveredOnDispatch;  // 1-based
};

class MemoryHttpDelay : public testing::TestWithParam<Delay> {};

TEST_P(MemoryHttpDelay, ArrivesAfterThatManyPolls) {
    Fixture f;
    auto r = f.send("Gameover");
    ASSERT_TRUE(f.transport->answer(r, 200, "ok", GetParam().afterPolls));
    int deliveredOn = 0;
    for (int dispatch = 1; dispatch <= 10; ++dispatch) {
        f.client.dispatchCompleted();
        // Only the first arrival is noted. The loop still runs to the tenth dispatch so that the
        // count below would catch a repeat.
        if (!f.completed.empty() && deliveredOn == 0) deliveredOn = dispatch;
    }
    EXPECT_EQ(deliveredOn, GetParam().deliveredOnDispatch);
    EXPECT_EQ(f.completed.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryHttpDelay,
                         testing::Values(Delay{0, 1}, Delay{1, 2}, Delay{3, 4}, Delay{-2, 1}));

TEST(MemoryHttpTransport, RepliesDueTogetherArriveInStartOrder) {
    Fixture f;
    auto first = f.send("first");
    auto second = f.send("second");
    auto third = f.send("third");
    // Without a delay this reply arrives on the first dispatch, although its request was sent
    // last. The other two fall due together on the second dispatch and come in the order they were
    // sent.
    ASSERT_TRUE(f.transport->answer(third, 200, "3"));
    ASSERT_TRUE(f.transport->fail(first, "timeout", 1));
    ASSERT_TRUE(f.transport->answer(second, 200, "2", 1));
    f.client.dispatchCompleted();
    f.client.dispatchCompleted();
    ASSERT_EQ(f.completed.size(), 3u);
    EXPECT_EQ(f.completed[0].request->tag, "third");
    EXPECT_EQ(f.completed[1].request->tag, "first");
    EXPECT_EQ(f.completed[2].request->tag, "second");
}

TEST(MemoryHttpTransport, TargetLivesUntilItsCompletionThenIsReleased) {
    Fixture f;
    auto target = std::make_shared<int>(7);
    std::weak_ptr<int> watch = target;
    auto r = f.send("ITEM");
    r->target = std::move(target);
    bool aliveInHandler = false;
    r->onComplete = [&](HttpResponse&) { aliveInHandler = !watch.expired(); };
    // Drops the test's own hold on the request, which would otherwise keep the target alive too
    // and spoil the checks on watch.
    r.reset();

    f.client.dispatchCompleted();
    EXPECT_FALSE(watch.expired()) << "released before completion";
    ASSERT_TRUE(f.transport->answer(f.transport->pending().at(0), 200, "ok"));
    f.client.dispatchCompleted();
    EXPECT_TRUE(aliveInHandler);
    // The request is still listed in started() after its completion, but that record must not hold
    // on to the target.
    EXPECT_TRUE(watch.expired()) << "the transport's traffic log keeps the target alive";
    EXPECT_EQ(f.transport->started().size(), 1u);
}

TEST(MemoryHttpTransport, ResponderSettlesRequestsAsTheyStart) {
    Fixture f;
    // The responder is asked as each request starts. Returning nothing leaves the request pending;
    // a Reply gives code, body, error text and delay in polls, and code 0 with an error text makes
    // it a failure.
    f.transport->setResponder(
        [](const HttpRequest& r) -> std::optional<MemoryHttpTransport::Reply> {
            if (r.tag == "hold") return std::nullopt;
            if (r.tag == "down") return MemoryHttpTransport::Reply{0, "", "Could not resolve", 0};
            return MemoryHttpTransport::Reply{200, "echo " + r.tag, "", 1};
        });
    f.send("POST1");
    f.send("hold");
    f.send("down");
    // "down" has no delay and arrives now, ahead of "POST1", which was sent earlier but waits one
    // poll.
    f.client.dispatchCompleted();
    ASSERT_EQ(f.completed.size(), 1u);
    EXPECT_EQ(f.completed[0].error, "Could not resolve");
    f.client.dispatchCompleted();
    ASSERT_EQ(f.completed.size(), 2u);
    EXPECT_EQ(f.completed[1].text(), "echo POST1");
    ASSERT_EQ(f.transport->pending().size(), 1u);
    EXPECT_EQ(f.transport->pending()[0]->tag, "hold");
}

TEST(MemoryHttpTransport, AnsweringFromInsideACompletionHandlerIsDeliveredNextFrame) {
    Fixture f;
    auto first = f.send("first");
    // Replaces the handler set by send(), so "first" itself is never recorded and completed holds
    // only the chained request.
    first->onComplete = [&](HttpResponse&) {
        auto next = f.send("next");
        EXPECT_TRUE(f.transport->answer(next, 200, "chained"));
    };
    ASSERT_TRUE(f.transport->answer(first, 200, ""));
    f.client.dispatchCompleted();
    // The reply given inside the handler must wait for the next dispatch. Delivering it in the
    // same round would let a chain of requests run on within one frame.
    EXPECT_TRUE(f.completed.empty());
    f.client.dispatchCompleted();
    ASSERT_EQ(f.completed.size(), 1u);
    EXPECT_EQ(f.completed[0].text(), "chained");
}

}  // namespace
