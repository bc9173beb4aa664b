/*
 * Pins down what the director does within a frame and between scenes: the order of input, HTTP
 * completions, timers and scene switches, who receives touches and the back key, and what is
 * released when. Tests queue input or requests, step the harness by whole frames of 1/60 s, and
 * then read what a recording layer or a captured variable has collected. Two fake transports stand
 * in for the network, one answering on the next poll and one waiting for the test's word. Weak
 * pointers show when a scene or layer is really gone, so such tests must not keep strong
 * references of their own.
 */
#include "eng/Director.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "eng/Actions.h"
#include "eng/HttpClient.h"
#include "eng/Sprite.h"

namespace eng::test {
namespace {

// Answers every request on the poll after it was started.
class AnsweringTransport : public HttpTransport {
  public:
    void start(std::shared_ptr<HttpRequest> request) override { started_.push_back(request); }
    void poll(std::vector<HttpResponse>& finished) override {
        for (auto& r : started_) {
            HttpResponse response;
            response.request = r;
            response.succeeded = true;
            response.code = 200;
            response.data = {'o', 'k'};
            finished.push_back(std::move(response));
        }
        // Without this the same requests would be reported as finished again on the next poll.
        started_.clear();
    }
    std::size_t inFlight() const override { return started_.size(); }

  private:
    std::vector<std::shared_ptr<HttpRequest>> started_;
};

// Holds requests until the test releases them.
class HeldTransport : public HttpTransport {
  public:
    void start(std::shared_ptr<HttpRequest> request) override { held.push_back(request); }
    // Until release is set nothing finishes and the requests stay owned by held. After that each
    // one ends with the error text "held", and clearing the list drops this transport's share in
    // them.
    void poll(std::vector<HttpResponse>& finished) override {
        if (!release) return;
        for (auto& r : held) {
            HttpResponse response;
            response.request = r;
            response.error = "held";
            finished.push_back(std::move(response));
        }
        held.clear();
    }
    std::size_t inFlight() const override { return held.size(); }
    std::vector<std::shared_ptr<HttpRequest>> held;
    bool release = false;
};

// Keeps event names and touches in two separate lists. Their indices match only while each event
// carries one touch and no back key arrives, since the back key adds a name but no touch.
class RecordingLayer : public Layer {
  public:
    RecordingLayer() {
        setTouchEnabled(true);
        setBackKeyEnabled(true);
    }
    void onTouchesBegan(const TouchSet& t) override { log("began", t); }
    void onTouchesMoved(const TouchSet& t) override { log("moved", t); }
    void onTouchesEnded(const TouchSet& t) override { log("ended", t); }
    void onTouchesCancelled(const TouchSet& t) override { log("cancelled", t); }
    void onBackKey() override { events.push_back("back"); }

    std::vector<std::string> events;
    std::vector<Touch> touches;

  private:
    void log(const char* what, const TouchSet& set) {
        events.push_back(what);
        touches.insert(touches.end(), set.begin(), set.end());
    }
};

class DirectorTest : public CoreTest {
  protected:
    // Runs after the CoreTest constructor, and TearDown runs before its destructor, so the fake
    // transport is in place only while the harness exists.
    void SetUp() override {
        HttpClient::shared().setTransport(std::make_unique<AnsweringTransport>());
    }
    void TearDown() override { HttpClient::shared().setTransport(nullptr); }
};

// The timer needs 0.5 s and the move covers 60 units in 1 s. Pausing halfway to the first tick
// shows that both pick up where they stopped rather than jumping ahead by the paused time.
TEST_F(DirectorTest, PauseFreezesTimersAndActionsButInputAndHttpStillArrive) {
    auto* layer = runLayer<RecordingLayer>();
    auto node = Node::create();
    layer->addChild(node);
    int ticks = 0;
    layer->schedule(
        "t", [&](float) { ++ticks; }, 0.5f);
    node->runAction(MoveBy::create(1, {60, 0}));
    harness().frames(15);  // 0.25 s in
    float x = node->position().x;

    director().pause();
    int completions = 0;
    auto request = std::make_shared<HttpRequest>();
    request->onComplete = [&](HttpResponse& r) { completions += r.succeeded ? 1 : 0; };
    HttpClient::shared().send(request);
    harness().touchDown({10, 10});
    // Two seconds pass, enough for four ticks if the pause did not hold the timer.
    harness().frames(120);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(node->position().x, x);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began"}));

    director().resume();
    harness().frames(14);  // paused time does not count: 0.25 + 14/60 < 0.5
    EXPECT_EQ(ticks, 0);
    // This is the 30th unpaused frame: 15 before the pause and 15 after make 0.5 s, so the timer
    // fires and the move is at 60 * 0.5 = 30.
    harness().frames(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(node->position().x, 30, 0.1);
}

TEST_F(DirectorTest, HttpCompletionsArriveBeforeTheFramesTimers) {
    Layer* layer = runLayer();
    std::vector<std::string> order;
    // With no interval given, the timer fires on the very next frame, the same one in which the
    // transport answers.
    layer->schedule("t", [&](float) { order.push_back("timer"); });
    auto request = std::make_shared<HttpRequest>();
    request->onComplete = [&](HttpResponse&) { order.push_back("http"); };
    HttpClient::shared().send(request);
    harness().frame();
    EXPECT_EQ(order, (std::vector<std::string>{"http", "timer"}));
}

TEST_F(DirectorTest, RequestKeepsItsSenderAliveAfterTheSceneIsReplaced) {
    auto owned = std::make_unique<HeldTransport>();
    // The client takes ownership of the transport, so this plain pointer is kept to release the
    // request later.
    HeldTransport* transport = owned.get();
    HttpClient::shared().setTransport(std::move(owned));
    auto* layer = runLayer<RecordingLayer>();
    std::weak_ptr<Node> watch = layer->weak_from_this();
    auto request = std::make_shared<HttpRequest>();
    // This strong reference is what keeps the layer alive once its scene has gone, and so makes
    // the cast in onComplete valid.
    request->target = layer->shared_from_this();
    std::string seen;
    request->onComplete = [&seen](HttpResponse& r) {
        auto* sender = static_cast<RecordingLayer*>(r.request->target.get());
        sender->events.push_back("reply");
        seen = sender->events.back() + ":" + r.error;
    };
    // The request is moved away so that the test holds no share in it; otherwise the layer could
    // not expire at the end.
    HttpClient::shared().send(std::move(request));
    director().replaceScene(Scene::create());
    harness().frames(3);
    EXPECT_FALSE(watch.expired());  // out of the tree, held by the request
    // The layer pointer may still be used here because the request owns the layer. After the
    // release below it must not be touched.
    EXPECT_FALSE(layer->isRunning());
    transport->release = true;
    harness().frame();
    EXPECT_EQ(seen, "reply:held");
    EXPECT_TRUE(watch.expired());
}

TEST_F(DirectorTest, TouchesAreDispatchedAtTheStartOfTheNextFrame) {
    auto* layer = runLayer<RecordingLayer>();
    harness().touchDown({100, 200}, 3);
    EXPECT_TRUE(layer->events.empty());
    harness().frame();
    harness().touchMove({110, 190}, 3);
    // The move and the end are queued for one frame, yet both are delivered, in order and not
    // merged.
    harness().touchUp({120, 180}, 3);
    harness().frame();
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began", "moved", "ended"}));
    ASSERT_EQ(layer->touches.size(), 3u);
    // Each event carried one touch, so index 2 is the end. Its previous location comes from the
    // move, and its start location from the first touch a frame earlier.
    const Touch& up = layer->touches[2];
    EXPECT_EQ(up.id, 3);
    EXPECT_EQ(up.location, (Vec2{120, 180}));
    EXPECT_EQ(up.previousLocation, (Vec2{110, 190}));
    EXPECT_EQ(up.startLocation, (Vec2{100, 200}));
}

// The expected text holds the frame number, the event and how many events the layer had by then.
// In frame 4 the touch sees 1 and the back key sees 2, so observing and delivering alternate event
// by event instead of the whole queue being observed first.
TEST_F(DirectorTest, InputObserverHearsEachEventWithTheFrameThatDispatchesIt) {
    auto* layer = runLayer<RecordingLayer>();
    std::vector<std::string> heard;
    director().setInputObserver([&](std::uint64_t frame, const InputEvent& e) {
        // Heard before any target: the layer has not had this event yet.
        heard.push_back(std::to_string(frame) +
                        (e.kind == InputEvent::Kind::BackKey ? " back" : " touch ") +
                        (e.kind == InputEvent::Kind::BackKey ? "" : std::to_string(e.id)) +
                        " seen " + std::to_string(layer->events.size()));
    });
    harness().touchDown({100, 200}, 2);
    harness().frame();
    harness().frames(2);
    harness().touchUp({100, 200}, 2);
    director().queueBackKey();
    harness().frame();
    EXPECT_EQ(heard,
              (std::vector<std::string>{"1 touch 2 seen 0", "4 touch 2 seen 1", "4 back seen 2"}));
    // A reset drops it, as a fresh run must not report into the last one's recording.
    Director::resetShared();
    heard.clear();
    director().queueBackKey();
    harness().frame();
    EXPECT_TRUE(heard.empty());
}

TEST_F(DirectorTest, BackKeyGoesToTheTopmostLayerThatEnabledIt) {
    auto scene = Scene::create();
    auto lower = std::make_shared<RecordingLayer>();
    auto upper = std::make_shared<RecordingLayer>();
    auto top = std::make_shared<RecordingLayer>();
    top->setBackKeyEnabled(false);
    scene->addChild(lower, 0);
    // This layer has the highest order, 2, but has switched the back key off, so the key passes
    // down to order 1 and stops there without reaching order 0.
    scene->addChild(top, 2);
    scene->addChild(upper, 1);
    harness().run(scene);
    harness().backKey();
    EXPECT_TRUE(lower->events.empty());
    EXPECT_EQ(upper->events, (std::vector<std::string>{"back"}));
    EXPECT_TRUE(top->events.empty());
}

TEST_F(DirectorTest, AHostsBackKeyHandlerIsAskedFirstAndMayKeepTheKey) {
    auto scene = Scene::create();
    auto layer = std::make_shared<RecordingLayer>();
    scene->addChild(layer);
    harness().run(scene);
    bool keep = true;
    int asked = 0;
    // Returning true keeps the key from the layers and false lets it through. The flag is captured
    // by reference, so the test can change the answer between two presses.
    director().setBackKeyHandler([&] {
        ++asked;
        return keep;
    });
    harness().backKey();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(layer->events.empty()) << "kept by the host";
    keep = false;
    harness().backKey();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"back"}));
}

TEST_F(DirectorTest, SceneReplacedFromATimerSwitchesAfterTheFramesUpdates) {
    auto first = Scene::create();
    auto second = Scene::create();
    // The timer below looks at the first scene through this weak pointer, because a strong one
    // captured in the scene's own timer would keep the scene alive for good.
    std::weak_ptr<Scene> firstWatch = first;
    std::vector<std::string> log;
    Scene* secondRaw = second.get();
    first->schedule(
        "switch",
        [&, second](float) {
            log.push_back("first tick");
            director().replaceScene(second);
            EXPECT_EQ(director().runningScene(), firstWatch.lock().get());  // not yet
        },
        0.5f);
    // Ticks every frame but logs only while a switch is pending, which shows that the old scene's
    // remaining timers still run after the request.
    first->schedule("same frame", [&](float) {
        if (director().hasPendingScene()) log.push_back("first still ticking");
    });
    second->schedule("tick", [&](float) { log.push_back("second tick"); });
    harness().run(first);
    first.reset();
    second.reset();
    // The 30th frame brings the timer to 0.5 s. The second scene logs nothing in that frame; its
    // two ticks come from the two frames that follow.
    harness().frames(30);
    EXPECT_EQ(director().runningScene(), secondRaw);
    EXPECT_TRUE(firstWatch.expired());  // released at the end of the switching frame
    harness().frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first tick", "first still ticking", "second tick",
                                             "second tick"}));
}

TEST_F(DirectorTest, LastReplaceInAFrameWins) {
    Layer* layer = runLayer();
    auto a = Scene::create();
    auto b = Scene::create();
    Scene* braw = b.get();
    // Both requests come from one callback, so no frame ends between them and the first scene
    // never gets to run.
    layer->scheduleOnce(
        "go",
        [&, a, b](float) {
            director().replaceScene(a);
            director().replaceScene(b);
        },
        0);
    harness().frame();
    EXPECT_EQ(director().runningScene(), braw);
}

TEST_F(DirectorTest, RadialWipeRunsHalfASecondAndIgnoresTouchesMeanwhile) {
    auto* oldLayer = runLayer<RecordingLayer>();
    auto next = Scene::create();
    auto nextLayer = std::make_shared<RecordingLayer>();
    next->addChild(nextLayer);
    Scene* oldScene = director().runningScene();
    director().replaceScene(next, TransitionKind::RadialWipe);
    harness().frame();
    ASSERT_TRUE(director().transition().active);
    EXPECT_EQ(director().outgoingScene(), oldScene);
    EXPECT_FLOAT_EQ(director().transition().progress, 0);
    auto scenes = harness().renderer().ofKind(headless::DrawRecord::Kind::SceneBegin);
    // The incoming scene is drawn first and the outgoing one after it, so the old picture lies on
    // top while it is wiped away.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]->scene.role, SceneView::Role::Incoming);
    EXPECT_EQ(scenes[1]->scene.role, SceneView::Role::Outgoing);

    harness().tap({50, 50});  // two frames into the wipe
    EXPECT_TRUE(oldLayer->events.empty());
    EXPECT_TRUE(nextLayer->events.empty());
    // The tap took two frames, so these make 15 since progress was 0: 0.25 s of the 0.5 s wipe.
    // Another 15 finish it.
    harness().frames(13);
    EXPECT_NEAR(director().transition().progress, 0.5, 1e-4);
    harness().frames(15);
    EXPECT_FALSE(director().transition().active);
    EXPECT_EQ(director().outgoingScene(), nullptr);
    // The same layer that heard nothing during the wipe now gets the tap, so touches are held off
    // only while the transition is active.
    harness().tap({50, 50});
    EXPECT_EQ(nextLayer->events, (std::vector<std::string>{"began", "ended"}));
}

// A finger that went down in the old scene: the new scene never hears its moves or end, which
// would reach handlers that saw no beginning.
TEST_F(DirectorTest, FingerDownAcrossASceneSwitchIsNotHandedToTheNewScene) {
    runLayer<RecordingLayer>();
    auto next = Scene::create();
    auto layer = std::make_shared<RecordingLayer>();
    next->addChild(layer);
    // The frame after this lets the old scene see the finger go down before the switch is asked
    // for.
    harness().touchDown({100, 100});
    harness().frame();
    director().replaceScene(next);
    harness().frame();
    harness().touchMove({120, 100});
    harness().touchUp({140, 100});
    harness().frame();
    EXPECT_TRUE(layer->events.empty());
    // A new press after the switch is heard as usual, so only the finger from the old scene is
    // shut out, not the layer.
    harness().tap({10, 10});
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(DirectorTest, NewSwitchDuringAWipeCutsItShort) {
    runLayer();
    auto second = Scene::create();
    auto third = Scene::create();
    std::weak_ptr<Scene> secondWatch = second;
    Scene* thirdRaw = third.get();
    // Moved in so that the director becomes the owner and secondWatch can tell when it lets go.
    director().replaceScene(std::move(second), TransitionKind::RadialWipe);
    harness().frames(5);
    ASSERT_TRUE(director().transition().active);
    director().replaceScene(std::move(third), TransitionKind::RadialWipe);
    harness().frame();
    EXPECT_EQ(director().runningScene(), thirdRaw);
    EXPECT_TRUE(director().transition().active);
    // The second wipe starts over from 0, and the scene that was coming in is now the one going
    // out. The first scene no longer takes part.
    EXPECT_FLOAT_EQ(director().transition().progress, 0);
    EXPECT_EQ(director().outgoingScene(), secondWatch.lock().get());
    harness().advance(0.5);
    EXPECT_FALSE(director().transition().active);
    EXPECT_TRUE(secondWatch.expired());
}

TEST_F(DirectorTest, ApplicationHandlersAndEndFlagReachTheHost) {
    int background = 0, foreground = 0;
    director().setApplicationHandlers([&] { ++background; }, [&] { ++foreground; });
    harness().enterBackground();
    harness().enterForeground();
    // Called twice in a row on purpose: each call reaches the handler, even with no move to the
    // background in between.
    harness().enterForeground();
    EXPECT_EQ(background, 1);
    EXPECT_EQ(foreground, 2);
    EXPECT_FALSE(director().hasEnded());
    director().end();
    EXPECT_TRUE(director().hasEnded());
}

// A host that returns from main() with a scene still running: static destruction takes down the
// scene, its timers and actions in whatever order the statics go, and must not crash.
TEST_F(DirectorTest, ExitWithASceneStillRunningIsClean) {
    // In this style the child process runs the test binary afresh instead of carrying on from a
    // fork, so it builds and destroys its own statics.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Layer* layer = runLayer();
            auto box = Sprite::create("box40x20.png");
            box->runAction(RepeatForever::create(RotateBy::create(1, 90)));
            box->schedule("t", [](float) {});
            layer->addChild(box);
            harness().frames(2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DirectorTest, ResetDropsScenesTimersAndQueuedInput) {
    std::weak_ptr<Layer> watch;
    {
        Layer* layer = runLayer();
        // The cast result is a temporary that is gone after this line, so only the scene tree
        // keeps the layer alive.
        watch = std::static_pointer_cast<Layer>(layer->shared_from_this());
        layer->schedule("t", [](float) {});
    }
    // No frame runs before the reset, so this touch is still queued when the reset has to drop it.
    harness().touchDown({1, 1});
    // The new size differs from the 1280 x 720 of the fixture, so the size checks below cannot
    // pass on the old value.
    Director::resetShared({800, 600});
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(director().scheduler().timerCount(), 0u);
    EXPECT_EQ(director().queuedInputCount(), 0u);
    EXPECT_EQ(director().windowSize(), (Size{800, 600}));
    EXPECT_EQ(director().visibleSize(), (Size{800, 600}));
    EXPECT_EQ(director().runningScene(), nullptr);
}

}  // namespace
}  // namespace eng::test
