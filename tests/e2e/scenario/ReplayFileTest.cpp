// The replay file's own rules: every entry kind reads back as written (floats exactly, a drag's
// moves on one line), bad lines are named by number, and the capture and playback of HTTP
// traffic give the game the same replies at the same frames without a network.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ProbeScene.h"
#include "desktop/replay/ReplayCapture.h"
#include "desktop/replay/ReplayFile.h"
#include "desktop/replay/ReplayPlayback.h"
#include "eng/Assets.h"
#include "eng/Director.h"
#include "eng/MemoryHttpTransport.h"
#include "eng/testing/Harness.h"

namespace desktop::replay {
namespace {

using eng::TouchPhase;

// One replay with an entry of each kind under test. The reading test picks entries by position,
// such as 8 for the edit text and 11 for the reply, so a new entry belongs at the end or those
// indexes must move too.
Replay Sample() {
    Replay replay;
    replay.header.event = 3;
    replay.header.mode = 2;
    replay.header.seed = 42;
    replay.header.country = "KR";
    replay.header.startRound = 4;
    replay.header.startPoint = 120;
    replay.header.saved = {{"GameMoney", 1500}, {"NickName", "한글 이름"}};
    // Frame numbers may repeat but never go down, since the reader refuses an entry whose frame
    // goes back.
    replay.entries = {
        {1, TouchInput{TouchPhase::Began, 0, {893.35098f, 0.1f}}},
        {2, TouchInput{TouchPhase::Moved, 0, {1e-3f, 719.99994f}}},
        {3, TouchInput{TouchPhase::Moved, 0, {2.5f, 3.25f}}},
        // Another finger, then a gap of a frame: neither joins the drag's line.
        {3, TouchInput{TouchPhase::Moved, 1, {7, 8}}},
        {5, TouchInput{TouchPhase::Moved, 0, {9, 10}}},
        {5, TouchInput{TouchPhase::Cancelled, 1, {7, 8}}},
        {6, TouchInput{TouchPhase::Ended, 0, {9, 10}}},
        {7, BackKeyInput{}},
        {8, EditText{12, "이름", "player\n\"1\"", true}},
        {9, PurchaseTaken{"{\"orderId\":\"7\"}", "c2ln"}},
        {9, HttpRequestMade{"/Tesa2/gameover.php", "0123456789abcdef"}},
        {11, HttpReply{0, false, 0, "", "Couldn't connect"}},
        {60, FrameCheck{"fedcba9876543210"}},
        {61, Notification{"notification", "1"}},
        {61, LifeCycle{true}},
        {61, LifeCycle{false}},
        {61, CountryChange{"ko"}},
        {61, EditTyped{20, "Input nickname", "kim"}},
    };
    // The run's length matches the frame of the last entries, 61.
    replay.frames = 61;
    replay.runHash = "00ff00ff00ff00ff";
    return replay;
}

TEST(ReplayFileTest, EveryEntryKindReadsBackAsWritten) {
    const Replay written = Sample();
    const std::string text = writeReplay(written);
    Replay read;
    std::string error;
    ASSERT_TRUE(readReplay(text, read, error)) << error;

    EXPECT_EQ(read.header.event, 3);
    EXPECT_EQ(read.header.mode, 2);
    EXPECT_EQ(read.header.seed, 42);
    EXPECT_EQ(read.header.country, "KR");
    EXPECT_EQ(read.header.startRound, 4);
    EXPECT_EQ(read.header.startPoint, 120);
    EXPECT_EQ(read.header.dt, written.header.dt);
    EXPECT_EQ(read.header.saved, written.header.saved);
    EXPECT_EQ(read.frames, 61u);
    EXPECT_EQ(read.runHash, "00ff00ff00ff00ff");
    ASSERT_EQ(read.entries.size(), written.entries.size());
    for (std::size_t i = 0; i < read.entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.entries[i].frame, written.entries[i].frame);
        // Must stop the test on a mismatch: std::get below throws when the variant holds another
        // kind.
        ASSERT_EQ(read.entries[i].value.index(), written.entries[i].value.index());
        if (const auto* touch = std::get_if<TouchInput>(&written.entries[i].value)) {
            const auto& back = std::get<TouchInput>(read.entries[i].value);
            EXPECT_EQ(back.phase, touch->phase);
            EXPECT_EQ(back.id, touch->id);
            // Bit for bit: a touch a float off may hit another target.
            EXPECT_EQ(back.point.x, touch->point.x);
            EXPECT_EQ(back.point.y, touch->point.y);
        }
    }
    // Quotes, a line break and Korean text must survive the JSON escaping, since an entry has to
    // stay on one line of the file.
    const auto& text2 = std::get<EditText>(read.entries[8].value);
    EXPECT_EQ(text2.placeholder, "이름");
    EXPECT_EQ(text2.text, "player\n\"1\"");
    EXPECT_TRUE(text2.byReturnKey);
    EXPECT_EQ(std::get<PurchaseTaken>(read.entries[9].value).data, "{\"orderId\":\"7\"}");
    EXPECT_EQ(std::get<HttpReply>(read.entries[11].value).error, "Couldn't connect");
    EXPECT_EQ(std::get<Notification>(read.entries[13].value).text, "1");
    EXPECT_TRUE(std::get<LifeCycle>(read.entries[14].value).away);
    EXPECT_FALSE(std::get<LifeCycle>(read.entries[15].value).away);
    EXPECT_EQ(std::get<CountryChange>(read.entries[16].value).code, "ko");
    EXPECT_EQ(std::get<EditTyped>(read.entries[17].value).text, "kim");
    // The drag's two moves on frames 2 and 3 share a line; nothing else does.
    EXPECT_NE(text.find("[2,\"m\",0,0.001,719.99994,2.5,3.25]"), std::string::npos) << text;
    // Writing what was read gives the same file.
    EXPECT_EQ(writeReplay(read), text);
}

struct BadLine {
    const char* name;
    const char* line;  ///< put in as the third line, before the end line is sealed
    const char* message;
};

// Messages are looked for as part of the error, so some hold only its beginning. In FrameGoesBack
// the entry before is on frame 1, which makes frame 0 a step back, while the other lines use
// frames that are in order and fail for their shape, kind or missing header setting.
const BadLine kBadLines[] = {
    {"NotAnArray", "{\"d\":1}", "line 3: an entry must be an array [frame, kind, ...]"},
    {"UnknownKind", "[4,\"z\"]", "line 3: unknown entry kind \"z\""},
    {"TouchWithText", "[4,\"d\",0,\"x\",1]",
     "line 3: a \"d\" entry must be [frame, \"d\", id, x, y]"},
    {"NegativeId", "[4,\"u\",-1,1,1]", "line 3: a \"u\" entry must be"},
    {"MovesWithHalfAPoint", "[4,\"m\",0,1,2,3]", "line 3: a \"m\" entry must be"},
    {"FrameGoesBack", "[0,\"b\"]", "line 3: frame 0 goes back"},
    {"ReplyWithoutRequest", "[4,\"r\",-2,true,200,\"\",\"\"]", "line 3: a \"r\" entry must be"},
    {"NotificationWithoutText", "[4,\"n\",\"notification\"]", "line 3: a \"n\" entry must be"},
    {"CountryNumber", "[4,\"cc\",82]", "line 3: a \"cc\" entry must be"},
    {"TicksWithoutHeader", "[2,\"f\",167]", "line 3: frame times in a replay whose header"},
};

TEST(ReplayFileTest, BadEntriesAreNamedByLineEvenInAWholeFile) {
    Replay replay;
    replay.entries = {{1, BackKeyInput{}}, {2, BackKeyInput{}}};
    const std::string good = writeReplay(replay);
    for (const BadLine& bad : kBadLines) {
        SCOPED_TRACE(bad.name);
        // Put the line in place of the second entry; the checksum is not reached first.
        std::string text = good;
        // The text searched for is the second entry as the writer puts it, seven characters long,
        // which is the length replaced on the next line.
        const auto second = text.find("[2,\"b\"]");
        text.replace(second, 7, bad.line);
        Replay read;
        std::string error;
        EXPECT_FALSE(readReplay(text, read, error));
        EXPECT_NE(error.find(bad.message), std::string::npos) << error;
    }
}

// A window's recording: 130 frames of their own times, each as the window rounded it.
Replay WindowSample() {
    // 130 frames is chosen to need three lines of times: two full ones of 60 and a last one of 10.
    Replay replay;
    replay.header.host = Host::Window;
    replay.header.frameTicks = true;
    replay.header.testFieldAccessCodes = std::vector<std::string>{"qa"};
    replay.header.watchFrom = 100;
    // One clock has to serve the whole recording, because it carries the rounding remainder from
    // frame to frame. With 166.7 ticks a frame the exact totals are 166.7, 333.4 and 500.1, and
    // the ticks given are 167, 166 and 167, which add up to 167, 333 and 500.
    FrameClock clock;
    for (int frame = 1; frame <= 130; ++frame)
        replay.frameTicks.push_back(clock.ticks(frame % 7 == 0 ? 0.0213f : 0.01667f));
    // The check on frame 65 falls inside the second line of times, which lets the test see that
    // the line starting at frame 61 is written before it.
    replay.entries = {{2, BackKeyInput{}}, {65, FrameCheck{"0123456789abcdef"}}};
    replay.frames = 130;
    return replay;
}

TEST(ReplayFileTest, AWindowRecordingKeepsEveryFramesTimeAndItsHost) {
    const Replay written = WindowSample();
    const std::string text = writeReplay(written);
    Replay read;
    std::string error;
    ASSERT_TRUE(readReplay(text, read, error)) << error;
    EXPECT_EQ(read.header.host, Host::Window);
    EXPECT_TRUE(read.header.frameTicks);
    EXPECT_EQ(read.header.testFieldAccessCodes, std::vector<std::string>{"qa"});
    EXPECT_EQ(read.header.watchFrom, 100u);
    EXPECT_EQ(read.frameTicks, written.frameTicks);
    // Frames count from 1 and the vector from 0, so frame 7 has its time at index 6.
    EXPECT_EQ(read.frameSeconds(7), tickSeconds(written.frameTicks[6]));
    EXPECT_EQ(writeReplay(read), text);
    // A line of times per 60 frames, each before the entries of the frames it covers.
    // 0.01667 s is 166.7 ticks: the carried remainder makes every third frame one tick shorter.
    EXPECT_NE(text.find("\n[1,\"f\",167,166,167,167,166,"), std::string::npos) << text;
    EXPECT_LT(text.find("[61,\"f\","), text.find("[65,\"h\","));
    EXPECT_NE(text.find("\n[121,\"f\","), std::string::npos);

    // The times must cover every frame, in order, within the cap.
    struct Broken {
        const char* name;
        std::string from, to;
        const char* message;
    };
    // Each case makes one change to a good file. An extra 500 in the last line gives 131 times for
    // 130 frames; a second line starting at 62 leaves frame 61 without a time; 10001 is one tick
    // over the cap; dropping the header's ticks makes the time lines themselves illegal; and
    // watching from 131 starts after the last frame, 130.
    const Broken broken[] = {
        {"AFrameMissing", "[121,\"f\",", "[121,\"f\",500,", "holds the times of 131 frames"},
        {"AGap", "[61,\"f\",", "[62,\"f\",", "frame times start at frame 62"},
        {"OverTheCap", "[1,\"f\",167,", "[1,\"f\",10001,", "at most 10000 ticks a frame"},
        {"NoTicks", ",\"ticks\":10000", "", "frame times in a replay whose header has no ticks"},
        {"GameAfterTheEnd", "\"from\":100", "\"from\":131", "shows the game from frame 131"},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.name);
        std::string changed = text;
        const auto at = changed.find(b.from);
        // Stops here if the writer's format has changed and the text to replace is gone; replace
        // would throw on npos.
        ASSERT_NE(at, std::string::npos);
        changed.replace(at, b.from.size(), b.to);
        // Resealed, so the check reached is the one named.
        const std::string body = changed.substr(0, changed.rfind("{\"end\""));
        nlohmann::json end = nlohmann::json::parse(changed.substr(body.size()));
        // The sum covers everything before the end line and not the end line itself, so it can be
        // worked out from the body and put in afterwards.
        end["end"]["sum"] = hashHex(body);
        EXPECT_FALSE(readReplay(body + end.dump() + "\n", read, error));
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
}

TEST(ReplayFileTest, AVersionOneFileStillReads) {
    std::string text = writeReplay(Sample());
    // Eleven characters is the whole key with its one-digit version. The header is part of the
    // summed text, so changing it calls for a new sum below.
    text.replace(text.find("\"version\":2"), 11, "\"version\":1");
    const std::string body = text.substr(0, text.rfind("{\"end\""));
    nlohmann::json end = nlohmann::json::parse(text.substr(body.size()));
    end["end"]["sum"] = hashHex(body);
    Replay read;
    std::string error;
    ASSERT_TRUE(readReplay(body + end.dump() + "\n", read, error)) << error;
    EXPECT_EQ(read.header.host, Host::Headless);
    EXPECT_FALSE(read.header.frameTicks);
    // Without recorded ticks, a frame's length is the fixed step from the header.
    EXPECT_EQ(read.frameSeconds(5), read.header.dt);
}

TEST(ReplayFileTest, RoundedFrameTimesAddUpToTheTimeThatPassed) {
    // The same clock must run through the loop: the test is about the running total, not single
    // frames. Rounding each frame alone could be off by up to half a tick every time, and over
    // 1000 frames that could add up to far more than the one tick allowed here.
    FrameClock clock;
    double measured = 0, recorded = 0;
    for (int frame = 0; frame < 1000; ++frame) {
        // Frames of a window without vsync: uneven, some longer than a tick's worth apart.
        const float seconds = 0.0161f + 0.00137f * float(frame % 5);
        measured += seconds;
        const std::uint32_t ticks = clock.ticks(seconds);
        recorded += tickSeconds(ticks);
        EXPECT_NEAR(recorded, measured, 1.0 / kTicksPerSecond) << "frame " << frame;
    }
    EXPECT_EQ(clock.ticks(-1), 0u) << "a clock that went back gives no time";
    // Five seconds would be 50000 ticks at 10000 a second, so the clock gives the most a frame may
    // have, the same cap the reader enforces.
    EXPECT_EQ(FrameClock().ticks(5), kMostFrameTicks);
}

TEST(ReplayFileTest, AnythingAfterTheEndLineIsRefused) {
    Replay read;
    std::string error;
    // The file is complete and its sum correct up to the end line; the added entry is refused for
    // its place alone.
    EXPECT_FALSE(readReplay(writeReplay(Sample()) + "[70,\"b\"]\n", read, error));
    EXPECT_NE(error.find("goes on after its end line"), std::string::npos) << error;
    EXPECT_FALSE(loadReplay("/nonexistent/x.replay", read, error));
    EXPECT_EQ(error, "cannot open replay file /nonexistent/x.replay");
}

TEST(ReplayFileTest, ThePasswordIsLeftOutOfARequestsDigest) {
    auto body = [](const std::string& text) { return std::vector<char>(text.begin(), text.end()); };
    // Only the password's value is left out of the digest. This lets a recording made with a real
    // password match a replay that sends an empty one, while a change in another field, such as
    // coins, still shows.
    EXPECT_EQ(bodyDigest(body("nickname=a&password=secret&coins=3")),
              bodyDigest(body("nickname=a&password=&coins=3")));
    EXPECT_NE(bodyDigest(body("nickname=a&password=secret&coins=3")),
              bodyDigest(body("nickname=a&password=secret&coins=4")));
    // Here password= is part of the nickname's value and not a field of its own, so it must still
    // count.
    EXPECT_NE(bodyDigest(body("nickname=password=x")), bodyDigest(body("nickname=")));
}

// ---- edit boxes ----

// The window types into a box between frames; a touch elsewhere ends the editing inside a frame.
TEST(ReplayEditTest, TextTypedBetweenFramesReachesTheBoxATouchElsewhereCloses) {
    // The asset root is shared by the whole test program, so it is put back at the end for the
    // tests that follow.
    const std::string previousAssets = eng::assets::root();
    eng::assets::setRoot(TW_TEST_FIXTURES);
    Replay replay;
    std::vector<std::string> recorded;
    {
        // The recorded game lives in its own block so that its harness and recorder are gone
        // before the second harness sets up the replayed one.
        eng::testing::Harness harness({1280, 720}, 1.0f / 60);
        ScenarioProbeLayer* probe = nullptr;
        eng::Director::shared().runWithScene(ScenarioProbeLayer::scene(probe));
        Recorder recorder{Header{}};
        recorder.attach(harness);
        // Hits the centre of the probe's edit box, which opens it for editing.
        harness.tap({640, 360});
        ASSERT_TRUE(probe->field->isEditing());
        // Text goes in directly and outside any frame, as a window's typing does, so the recorder
        // has to pick it up without a touch or key event to go by.
        probe->field->insertText("kim");
        // Far from the box and from both buttons, so the tap closes the editing without setting
        // off anything else.
        harness.tap({900, 600});
        harness.frames(2);
        replay = recorder.finish();
        // Copied out now, as the probe belongs to the scene of a game that ends with this block.
        recorded = probe->events;
    }
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "text 20 kim"), recorded.end());

    eng::testing::Harness harness({1280, 720}, 1.0f / 60);
    ScenarioProbeLayer* probe = nullptr;
    eng::Director::shared().runWithScene(ScenarioProbeLayer::scene(probe));
    const ReplayTransport transport(replay);
    Playback playback(replay, transport);
    std::string error;
    // Playback decides what to feed in and how long the frame is; the callback only runs the
    // director for that time. The loop ends at the first failing frame, since the assertion leaves
    // the test.
    while (!playback.finished())
        ASSERT_TRUE(
            playback.playFrame([](float dt) { eng::Director::shared().mainLoop(dt); }, error))
            << error;
    // Compares the whole list, so the touches around the typing must also come back in the same
    // order and at the same rounded points.
    EXPECT_EQ(probe->events, recorded);
    eng::assets::setRoot(previousAssets);
}

// ---- HTTP through capture and playback ----

struct Traffic {
    std::vector<std::string> seen;  ///< "frame: tag code body error" as the handler got them

    // The path doubles as the tag, so a line in seen tells which request it answers. The
    // completion handler keeps a pointer to this object, which must therefore outlive any request
    // still waiting for its reply.
    std::shared_ptr<eng::HttpRequest> Send(const std::string& path, const std::string& body) {
        auto request = std::make_shared<eng::HttpRequest>();
        request->url = "http://127.0.0.1:1" + path;
        request->setBody(body);
        request->tag = path;
        request->onComplete = [this](eng::HttpResponse& response) {
            // The director's frame count at delivery goes into the text, so comparing two lists
            // checks when a reply arrived as well as what it said.
            seen.push_back(std::to_string(eng::Director::shared().frameCount()) + ": " +
                           response.request->tag + " " + std::to_string(response.code) + " " +
                           response.text() + " " + response.error);
        };
        eng::HttpClient::shared().send(request);
        return request;
    }
};

class ReplayHttpTest : public ::testing::Test {
  protected:
    // The HTTP client is shared between tests, so a transport left in it would carry over into the
    // next one.
    void TearDown() override { eng::HttpClient::shared().setTransport(nullptr); }

    // Two requests answered out of order at frames 3 and 5, recorded.
    Replay RecordGame(Traffic& traffic) {
        eng::testing::Harness harness({1280, 720}, 1.0f / 60);
        auto memory = std::make_unique<eng::MemoryHttpTransport>();
        // Taken before the pointer is moved away. The move hands over ownership but leaves the
        // object where it is, so the test can still answer requests through this reference.
        eng::MemoryHttpTransport& server = *memory;
        Recorder recorder{Header{}};
        // The wrapped transport has to be in place before the first request is sent, or the
        // recorder would miss it.
        eng::HttpClient::shared().setTransport(recorder.wrap(std::move(memory)));
        recorder.attach(harness);
        const auto first = traffic.Send("/a.php", "nickname=n&password=p");
        const auto second = traffic.Send("/b.php", "x=1");
        harness.frames(2);
        // The second request is answered first and the first one fails a frame later, so a replay
        // that simply replied in the order of sending would not match.
        server.answer(second, 200, "ok-b");
        harness.frame();
        server.fail(first, "Couldn't connect");
        harness.frames(2);
        return recorder.finish();
    }
};

TEST_F(ReplayHttpTest, RepliesReachTheGameAtTheRecordedFramesWithoutTheNetwork) {
    Traffic recorded;
    const Replay replay = RecordGame(recorded);
    ASSERT_EQ(recorded.seen.size(), 2u);

    Traffic played;
    eng::testing::Harness harness({1280, 720}, 1.0f / 60);
    auto transport = std::make_unique<ReplayTransport>(replay);
    // Keeps a way to read the transport's error after ownership goes to the client.
    const ReplayTransport& answers = *transport;
    eng::HttpClient::shared().setTransport(std::move(transport));
    // Without its password, as a replay runs: the digest still matches.
    played.Send("/a.php", "nickname=n&password=");
    played.Send("/b.php", "x=1");
    // As many frames as the recording ran: two, one and two.
    harness.frames(5);
    EXPECT_EQ(answers.error(), "");
    EXPECT_EQ(played.seen, recorded.seen);
}

TEST_F(ReplayHttpTest, ARequestTheRecordingDoesNotHaveIsAReplayError) {
    Traffic recorded;
    const Replay replay = RecordGame(recorded);
    struct Case {
        const char* path;
        const char* body;
        const char* message;
    };
    // The first case has a path the recording lacks. The second has the right path but another
    // nickname, so only the body digest tells them apart.
    const Case cases[] = {
        {"/c.php", "x=1", "request 1 is /c.php with body digest"},
        {"/a.php", "nickname=other&password=", "request 1 is /a.php with body digest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Traffic played;
        eng::testing::Harness harness({1280, 720}, 1.0f / 60);
        auto transport = std::make_unique<ReplayTransport>(replay);
        const ReplayTransport& answers = *transport;
        eng::HttpClient::shared().setTransport(std::move(transport));
        played.Send(c.path, c.body);
        harness.frame();
        EXPECT_NE(answers.error().find(c.message), std::string::npos) << answers.error();
        ASSERT_EQ(played.seen.size(), 1u);
        // The game's own handler gets the mismatch as a failed reply too, so the request does not
        // hang without an answer.
        EXPECT_NE(played.seen[0].find("replay: "), std::string::npos) << played.seen[0];
    }
    // A third request: the recording has only two.
    Traffic played;
    eng::testing::Harness harness({1280, 720}, 1.0f / 60);
    auto transport = std::make_unique<ReplayTransport>(replay);
    const ReplayTransport& answers = *transport;
    eng::HttpClient::shared().setTransport(std::move(transport));
    // The first two requests match the recording, so the error can only come from the third, even
    // though it repeats the second exactly. No frame is run before the check: the transport notes
    // the error as soon as the request is sent.
    played.Send("/a.php", "nickname=n&password=");
    played.Send("/b.php", "x=1");
    played.Send("/b.php", "x=1");
    EXPECT_EQ(answers.error(), "the game made request 3 (/b.php) the recording does not have");
}

}  // namespace
}  // namespace desktop::replay
