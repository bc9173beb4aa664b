/*
 * Feeds scripts of one JSON object per line to a Runner and checks the exit code, the events a
 * probe scene recorded, the dumped state and the error text. A test starts from probeHooks(), adds
 * or replaces the hooks it cares about and passes them with a script to run(). That call builds a
 * runner, lets it play the script and leaves the results in the fixture's members for the test to
 * compare. The launch hook puts a scene on the shared director, so tests that need another
 * starting state replace it.
 */
#include "desktop/scenario/Runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "ProbeScene.h"
#include "eng/Assets.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Sprite.h"

namespace desktop::scenario {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The results describe the latest run(), so a test with several scripts checks each one before
// starting the next.
class RunnerTest : public ::testing::Test {
  protected:
    // The asset root and the debug log are shared by the whole process; without the clear, lines
    // logged by an earlier test could turn up in the first dump of this one.
    void SetUp() override {
        eng::assets::setRoot(TW_TEST_FIXTURES);
        eng::debuglog::clear();
    }

    // Sets the launch hook alone, which leaves the other hooks for a test to fill in. The lambda
    // writes through `this`, so the hooks must not outlive the fixture.
    GameHooks probeHooks() {
        GameHooks hooks;
        hooks.launch = [this](std::string&) {
            eng::Director::shared().runWithScene(ScenarioProbeLayer::scene(probe));
            return true;
        };
        return hooks;
    }

    /// Runs `script` and keeps the exit code, the dump lines and the error text.
    void run(const std::string& script, GameHooks hooks, RunnerSettings settings = {}) {
        // Declared outside the inner block because the runner writes to them and they are read
        // after it is gone.
        std::ostringstream out, err;
        {
            Runner runner(settings, std::move(hooks), out, err);
            runner.start();
            std::istringstream in(script);
            exitCode = runner.run(in);
            // Copied while the runner and its scene still exist. If launch made no probe scene,
            // `events` keeps the value of the run before.
            if (probe) events = probe->events;
        }
        // A later run may have a launch hook that sets no probe, and must not then read through
        // the pointer left by this one.
        probe = nullptr;
        errors = err.str();
        dumps.clear();
        orderedDumps.clear();
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            // Each output line has to be a complete JSON document; parse() throws on anything else
            // and so fails the test.
            dumps.push_back(json::parse(line));
            orderedDumps.push_back(nlohmann::ordered_json::parse(line));
        }
    }

    ScenarioProbeLayer* probe = nullptr;
    int exitCode = -1;
    std::vector<std::string> events;
    std::vector<json> dumps;
    // The same lines as `dumps`, index for index. The json type sorts its keys, so the order in
    // which they were written survives only here.
    std::vector<nlohmann::ordered_json> orderedDumps;
    std::string errors;
};

// Lines without an id use touch 0. The swipe lasts 0.05 s, which is 3 frames of 1/60, so x falls
// by 200 / 3 a frame: 533, 467 and 400 after rounding, with the release at the last point.
TEST_F(RunnerTest, TouchLinesReachTheLayerAtTheirPoints) {
    run(R"({"tap": [640, 600]}
{"down": [10, 20], "id": 1}
{"move": [15, 25], "id": 1}
{"up": [15, 25], "id": 1}
{"swipe": {"from": [600, 400], "to": [400, 400], "seconds": 0.05}}
{"key": "back"}
)",
        probeHooks());
    EXPECT_EQ(exitCode, kExitOk) << errors;
    EXPECT_THAT(events,
                ElementsAre("began 0 640,600", "ended 0 640,600", "began 1 10,20", "moved 1 15,25",
                            "ended 1 15,25", "began 0 600,400", "moved 0 533,400",
                            "moved 0 467,400", "moved 0 400,400", "ended 0 400,400", "back"));
}

// A wait is rounded up to whole frames: 0.51 s is 30.6 frames, so 31. Each case is a run of its
// own, and its count is expected to start from zero although the director is shared.
TEST_F(RunnerTest, WaitAndFramesAdvanceGameTimeByWholeFrames) {
    struct Case {
        const char* script;
        std::uint64_t frames;
    };
    const Case cases[] = {
        {R"({"frames": 10})", 10},  {R"({"frames": 0})", 0},
        {R"({"wait": 0.5})", 30},   // exactly 30 frames of 1/60, despite rounding
        {R"({"wait": 0.51})", 31},  // a part-frame is one more frame
        {R"({"wait": 0})", 0},      {R"({"tap": [1, 1]})", 2},  // down, frame, up, frame
        {R"({"down": [1, 1]})", 1},
    };
    for (const auto& c : cases) {
        run(std::string(c.script) + "\n{\"dump\": \"state\"}\n", probeHooks());
        // Stops here if there is no dump, since the next lines index into the list.
        ASSERT_EQ(dumps.size(), 1u) << c.script << errors;
        EXPECT_EQ(dumps[0]["frame"], c.frames) << c.script;
        EXPECT_NEAR(dumps[0]["time"].get<double>(), c.frames / 60.0, 1e-4) << c.script;
    }
}

// The events follow the order of the script, not that of the menu, where go comes before stop.
TEST_F(RunnerTest, PressTapsTheTopmostVisibleEnabledItemWithThatPicture) {
    run(R"({"press": "Button/stop.png"}
{"press": "Button/go.png"}
)",
        probeHooks());
    EXPECT_EQ(exitCode, kExitOk) << errors;
    EXPECT_THAT(events, ElementsAre("stop", "go"));
}

TEST_F(RunnerTest, PressOnAnItemNobodyCanTouchStopsTheRunWithTheLineNumber) {
    // The first two changes touch the item itself, the last two the menu and the layer above it. A
    // press must therefore look at the parents as well as at the item.
    const std::function<void(ScenarioProbeLayer&)> hide[] = {
        [](ScenarioProbeLayer& p) { p.go->setEnabled(false); },
        [](ScenarioProbeLayer& p) { p.go->setVisible(false); },
        [](ScenarioProbeLayer& p) { p.menu->setEnabled(false); },
        [](ScenarioProbeLayer& p) { p.setVisible(false); },
    };
    for (const auto& change : hide) {
        GameHooks hooks = probeHooks();
        // The change has to come after scene(), which is what fills in `probe`.
        hooks.launch = [this, change](std::string&) {
            eng::Director::shared().runWithScene(ScenarioProbeLayer::scene(probe));
            change(*probe);
            return true;
        };
        run("{\"frames\": 1}\n{\"press\": \"Button/go.png\"}\n{\"press\": \"Button/stop.png\"}\n",
            hooks);
        EXPECT_EQ(exitCode, kExitScriptError);
        EXPECT_THAT(errors, HasSubstr("line 2: no visible, enabled menu item with picture "
                                      "\"Button/go.png\""));
        // The list starts with go when that item can be pressed, so this text would appear if the
        // error still offered it.
        EXPECT_THAT(errors, ::testing::Not(HasSubstr("pressable now: Button/go.png")));
        EXPECT_THAT(events, ::testing::Not(::testing::Contains("stop")));
    }
}

TEST_F(RunnerTest, AFailedPressNamesWhatCouldBePressed) {
    run(R"({"press": "Button/gone.png"})", probeHooks());
    EXPECT_THAT(errors, HasSubstr("(pressable now: Button/go.png, Button/stop.png)"));
    GameHooks empty = probeHooks();
    // An empty scene has no menu items at all, and the list then reads "none" instead of being
    // left blank.
    empty.launch = [](std::string&) {
        eng::Director::shared().runWithScene(eng::Scene::create());
        return true;
    };
    run(R"({"press": "Button/gone.png"})", empty);
    EXPECT_THAT(errors, HasSubstr("(pressable now: none)"));
}

TEST_F(RunnerTest, MalformedLineStopsTheRunAndLaterLinesNeverRun) {
    run("{\"dump\": \"state\"}\n\n{\"tap\": [1, 2}\n{\"dump\": \"state\"}\n", probeHooks());
    EXPECT_EQ(exitCode, kExitScriptError);
    EXPECT_THAT(errors, HasSubstr("scenario line 3: not valid JSON"));
    EXPECT_EQ(dumps.size(), 1u);
}

// Ending the game is a normal way to finish: the exit code stays kExitOk and the remaining lines
// are dropped, but the error text still says which line it happened on.
TEST_F(RunnerTest, WhenTheGameEndsTheDirectorTheRunStopsCleanly) {
    GameHooks hooks = probeHooks();
    hooks.launch = [this](std::string&) {
        eng::Director::shared().runWithScene(ScenarioProbeLayer::scene(probe));
        probe->stop->setCallback([](eng::MenuItem*) { eng::Director::shared().end(); });
        return true;
    };
    run(R"({"dump": "state"}
{"press": "Button/stop.png"}
{"dump": "state"}
{"press": "Button/go.png"}
)",
        hooks);
    EXPECT_EQ(exitCode, kExitOk) << errors;
    EXPECT_EQ(dumps.size(), 1u) << "nothing runs after the line that ended the game";
    EXPECT_THAT(errors, HasSubstr("scenario line 2: the game ended"));
    EXPECT_THAT(events, ::testing::Not(::testing::Contains("go")));
}

TEST_F(RunnerTest, TypeSetsTheEditBoxFoundByTagOrPlaceholder) {
    run(R"({"type": {"tag": 20, "text": "7"}}
{"type": {"placeholder": "Input nickname", "text": "abc"}}
{"type": {"tag": 21, "text": "x"}}
)",
        probeHooks());
    EXPECT_THAT(events, ElementsAre("text 20 7", "text 20 abc"));
    EXPECT_EQ(exitCode, kExitScriptError);
    EXPECT_THAT(errors, HasSubstr("line 3: no edit box with tag 21"));

    run(R"({"type": {"placeholder": "Password", "text": "x"}})", probeHooks());
    EXPECT_THAT(errors, HasSubstr("line 1: no edit box with placeholder \"Password\""));
}

TEST_F(RunnerTest, CallbackLinesGoToTheGameHooks) {
    std::vector<std::string> calls;
    GameHooks hooks = probeHooks();
    hooks.country = [&](const std::string& code) { calls.push_back("country " + code); };
    hooks.notify = [&](const std::string& text) { calls.push_back("notify " + text); };
    // The data arrives as the text itself, with the JSON escapes of the script already resolved,
    // and not as a parsed object.
    hooks.purchase = [&](const std::string& data, const std::string& signature) {
        calls.push_back("purchase " + data + " " + signature);
    };
    hooks.screenshot = [&](const std::string& file, std::string&) {
        calls.push_back("screenshot " + file);
        return true;
    };
    run(R"({"country": "ko"}
{"notify": "1"}
{"purchase": {"data": "{\"id\":1}", "signature": "abc"}}
{"screenshot": "a.png"}
)",
        hooks);
    EXPECT_EQ(exitCode, kExitOk) << errors;
    EXPECT_THAT(calls, ElementsAre("country ko", "notify 1", "purchase {\"id\":1} abc",
                                   "screenshot a.png"));
}

// probeHooks() leaves these four hooks unset. A line that needs one is a script error that names
// its line, not a line passed over in silence.
TEST_F(RunnerTest, LinesNeedingAMissingPartOfTheGameFailClearly) {
    const char* lines[] = {R"({"country": "ko"})", R"({"notify": "2"})",
                           R"({"purchase": {"data": "d", "signature": "s"}})",
                           R"({"screenshot": "x.png"})"};
    for (const char* line : lines) {
        run(line, probeHooks());
        EXPECT_EQ(exitCode, kExitScriptError) << line;
        EXPECT_THAT(errors, HasSubstr("line 1: this build has no ")) << line;
    }
    GameHooks failing = probeHooks();
    // A hook that is present but returns false supplies the reason through its string argument,
    // and the runner puts the line number in front of it.
    failing.screenshot = [](const std::string&, std::string& error) {
        error = "cannot write x.png";
        return false;
    };
    run(R"({"screenshot": "x.png"})", failing);
    EXPECT_EQ(exitCode, kExitScriptError);
    EXPECT_THAT(errors, HasSubstr("line 1: cannot write x.png"));
}

TEST_F(RunnerTest, BackgroundAndForegroundCallTheApplicationHandlers) {
    std::vector<std::string> calls;
    GameHooks hooks = probeHooks();
    // No scene is started here, so the two lines must work with nothing but the handlers in place.
    hooks.launch = [&](std::string&) {
        eng::Director::shared().setApplicationHandlers([&] { calls.push_back("background"); },
                                                       [&] { calls.push_back("foreground"); });
        return true;
    };
    run("{\"background\": true}\n{\"foreground\": true}\n", hooks);
    EXPECT_EQ(exitCode, kExitOk) << errors;
    EXPECT_THAT(calls, ElementsAre("background", "foreground"));
}

TEST_F(RunnerTest, DumpShowsTheSceneWhatCanBePressedAndWhatIsWritten) {
    GameHooks hooks = probeHooks();
    hooks.sections.set("globals", [] { return json{{"g_iGameMoney", 7}}; });
    hooks.launch = [this](std::string&) {
        eng::Director::shared().runWithScene(ScenarioProbeLayer::scene(probe));
        // Runs during the single frame between the two dumps, so the first dump still sees both
        // nodes and the second sees neither.
        probe->schedule("hide", [this](float) {
            probe->stop->setVisible(false);
            probe->label->setVisible(false);
        });
        return true;
    };
    run(R"({"dump": "state"}
{"frames": 1}
{"dump": "state"}
)",
        hooks);
    ASSERT_EQ(dumps.size(), 2u) << errors;
    const json& first = dumps[0];
    std::vector<std::string> keys;
    // Taken from the ordered copy, as the keys of dumps[0] would come out in alphabetical order.
    for (const auto& [key, unused] : orderedDumps[0].items()) keys.push_back(key);
    EXPECT_THAT(keys, ElementsAre("frame", "time", "scene", "globals", "event", "bodies", "boxes",
                                  "menus", "labels", "layout", "log", "audio", "platform", "http"));
    EXPECT_EQ(first["scene"], "ScenarioProbeLayer");
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces.
    EXPECT_EQ(first["globals"], (json{{"g_iGameMoney", 7}}));
    EXPECT_TRUE(first["event"].is_null());
    EXPECT_EQ(first["menus"], (json::parse(R"([{"picture": "Button/go.png", "at": [100, 50]},
                                               {"picture": "Button/stop.png", "at": [300, 50]}])")));
    EXPECT_EQ(first["labels"], (json::parse(R"([{"text": "Score 0", "at": [640, 700]}])")));

    // Hidden items and labels are left out, not marked as hidden, and a section with nothing to
    // show is an empty array.
    EXPECT_EQ(dumps[1]["menus"],
              (json::parse(R"([{"picture": "Button/go.png", "at": [100, 50]}])")));
    EXPECT_EQ(dumps[1]["labels"], json::array());
}

TEST_F(RunnerTest, LogShowsOnlyTheLinesSinceThePreviousDump) {
    GameHooks hooks = probeHooks();
    hooks.launch = [](std::string&) {
        eng::log("Itembox : %d", 3);
        return true;
    };
    run(R"({"dump": "state"}
{"dump": "state"}
{"frames": 1}
{"dump": "state"}
)",
        hooks);
    ASSERT_EQ(dumps.size(), 3u) << errors;
    // Other start-up lines may share the first dump, so this one is looked for among them. The
    // second dump must have none, because the first has used them up.
    EXPECT_THAT(dumps[0]["log"], ::testing::Contains("Itembox : 3"));
    EXPECT_EQ(dumps[1]["log"], json::array());
}

TEST_F(RunnerTest, StrictAssetsNamesEveryFileTheGameCouldNotLoad) {
    GameHooks hooks = probeHooks();
    hooks.launch = [this](std::string&) {
        eng::Director::shared().runWithScene(ScenarioProbeLayer::scene(probe));
        (void)eng::Sprite::create("Image/nothere.png");
        (void)eng::Sprite::create("Button/go.png");
        return true;
    };
    RunnerSettings strict;
    strict.strictAssets = true;
    run(R"({"frames": 1})", hooks, strict);
    EXPECT_EQ(exitCode, kExitMissingAssets);
    EXPECT_THAT(errors, HasSubstr("missing asset: Image/nothere.png"));
    EXPECT_THAT(errors, ::testing::Not(HasSubstr("Button/go.png")));

    // The hooks were copied into the first run, so the same launch, with the same missing picture,
    // is repeated here without the strict setting.
    run(R"({"frames": 1})", hooks);
    EXPECT_EQ(exitCode, kExitOk) << "only the strict mode fails on missing files";

    GameHooks clean = probeHooks();
    // Strict again, after two runs that missed a file: the record must not carry over from one run
    // to the next.
    run(R"({"frames": 1})", clean, strict);
    EXPECT_EQ(exitCode, kExitOk) << errors;
}

}  // namespace
}  // namespace desktop::scenario
