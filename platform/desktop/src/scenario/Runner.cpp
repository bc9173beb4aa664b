/*
 * Plays a text script against the game inside a test harness. start() creates the harness that the
 * commands dereference, so it has to come before run(). run() then parses one line at a time and
 * execute() hands the command to Visitor, which drives the harness or calls a hook supplied by the
 * game. State dumps go to out_, messages to err_, and the first line that fails ends the run. The
 * exit code tells a script error from missing assets.
 */
#include "desktop/scenario/Runner.h"

#include <istream>
#include <ostream>

#include "desktop/scenario/SceneQuery.h"
#include "eng/Assets.h"
#include "eng/Director.h"
#include "eng/Menu.h"
#include "eng/testing/Harness.h"

namespace desktop::scenario {

using nlohmann::json;

// Carries out one command; std::visit picks the overload by the command's type, so a new command
// type needs an overload here. Returning false stops the script. The reason goes into error, which
// refers to the string owned by run(), so even these const methods can write it.
struct Runner::Visitor {
    Runner& runner;
    std::string& error;

    eng::testing::Harness& harness() const { return *runner.harness_; }

    bool missing(const char* what) const {
        // Assigned then appended: GCC 12 misreads the concatenated temporary as out of bounds.
        error = "this build has no ";
        error += what;
        return false;
    }

    bool operator()(const Blank&) const { return true; }
    bool operator()(const Wait& wait) const {
        harness().advance(wait.seconds);
        return true;
    }
    bool operator()(const Frames& frames) const {
        harness().frames(frames.count);
        return true;
    }
    bool operator()(const Tap& tap) const {
        harness().tap(tap.point, tap.id);
        return true;
    }
    bool operator()(const RawTouch& touch) const {
        // One frame per event, so that a down and an up on consecutive lines never land in the
        // same dispatch.
        eng::Director::shared().queueTouch(touch.phase, touch.id, touch.point);
        // Runs the frame that dispatches the touch just queued.
        harness().frame();
        return true;
    }
    bool operator()(const Swipe& swipe) const {
        harness().swipe(swipe.from, swipe.to, swipe.seconds, swipe.id);
        return true;
    }
    bool operator()(const Press& press) const {
        // The item is looked up at the moment of the press, so it must already be on screen; a
        // script has to wait out any transition first.
        const auto centre = findPressable(press.picture);
        if (!centre) {
            // Naming what could be pressed makes a stale script quick to mend.
            std::string offered;
            forEachPressableItem([&](eng::MenuItemImage& item, eng::Vec2) {
                offered += (offered.empty() ? "" : ", ") + item.normalFile();
            });
            error = "no visible, enabled menu item with picture \"" + press.picture +
                    "\" (pressable now: " + (offered.empty() ? "none" : offered) + ")";
            return false;
        }
        // Goes through an ordinary tap at the item's world position, not a direct call to the
        // item.
        harness().tap(*centre);
        return true;
    }
    bool operator()(const BackKey&) const {
        harness().backKey();
        return true;
    }
    bool operator()(const TypeText& type) const {
        eng::EditBox* box = type.byTag ? harness().findEditBoxByTag(type.tag)
                                       : harness().findEditBoxByPlaceholder(type.placeholder);
        if (!box) {
            error = type.byTag ? "no edit box with tag " + std::to_string(type.tag)
                               : "no edit box with placeholder \"" + type.placeholder + "\"";
            return false;
        }
        harness().setEditBoxText(box, type.text);
        return true;
    }
    bool operator()(const Notify& notify) const {
        // Hooks are optional. One that the game did not supply fails the line with a message and
        // is not called.
        if (!runner.hooks_.notify) return missing("notification centre");
        runner.hooks_.notify(notify.text);
        return true;
    }
    bool operator()(const Background&) const {
        harness().enterBackground();
        return true;
    }
    bool operator()(const Foreground&) const {
        harness().enterForeground();
        return true;
    }
    bool operator()(const Country& country) const {
        if (!runner.hooks_.country) return missing("network-country callback");
        runner.hooks_.country(country.code);
        return true;
    }
    bool operator()(const Purchase& purchase) const {
        if (!runner.hooks_.purchase) return missing("purchase-result callback");
        runner.hooks_.purchase(purchase.data, purchase.signature);
        return true;
    }
    bool operator()(const Dump&) const {
        // Invalid UTF-8 from a server reply must not make the line unreadable.
        runner.out_ << runner.dumpState().dump(-1, ' ', false,
                                               nlohmann::ordered_json::error_handler_t::replace)
                    << '\n';
        // Flushed at once, so a program reading the output through a pipe gets the dump before the
        // next command runs.
        runner.out_.flush();
        return true;
    }
    bool operator()(const Screenshot& shot) const {
        if (!runner.hooks_.screenshot) return missing("screenshot renderer");
        // The hook receives error itself and can fill in its own reason; if it fails and leaves it
        // empty, run() supplies a general message.
        return runner.hooks_.screenshot(shot.file, error);
    }
};

// logCollector() is called here and its result is the collector, while the other three entries are
// the collecting functions themselves.
Runner::Runner(RunnerSettings settings, GameHooks hooks, std::ostream& out, std::ostream& err)
    : settings_(settings), hooks_(std::move(hooks)), out_(out), err_(err) {
    // What the engine alone can tell; the game wiring may replace any of it.
    const std::pair<const char*, SectionCollector> engineSections[] = {{"menus", collectMenus},
                                                                       {"labels", collectLabels},
                                                                       {"layout", collectLayout},
                                                                       {"log", logCollector()}};
    for (const auto& [name, collector] : engineSections) {
        // Tests the member hooks_, since the parameter has been moved from. A section the game
        // registered under the same name is kept.
        if (!hooks_.sections.has(name)) hooks_.sections.set(name, collector);
    }
}

Runner::~Runner() {
    // Without a harness start() never ran, so there is nothing to end. After a failed launch the
    // hook still runs. Members are destroyed after this body, so the harness is still alive during
    // the call.
    if (harness_ && hooks_.ending) hooks_.ending();
}

bool Runner::start() {
    harness_ = std::make_unique<eng::testing::Harness>(settings_.windowSize, settings_.dt);
    // Dumps read the node tree, not draw calls: recording every frame would only cost time.
    harness_->setRecording(false);
    // Cleared before any game hook runs, so finish() reports only files found missing since this
    // start.
    eng::assets::clearMissing();
    if (hooks_.started) hooks_.started(*harness_);
    std::string error;
    // A game without a launch hook counts as launched.
    if (!hooks_.launch || hooks_.launch(error)) return true;
    err_ << "cannot start: " << error << '\n';
    err_.flush();
    return false;
}

bool Runner::execute(const Command& command, std::string& error) {
    return std::visit(Visitor{*this, error}, command);
}

int Runner::run(std::istream& script) {
    std::string line;
    // Counts from 1 and includes blank lines, so the number in a message matches the line in the
    // script file.
    for (long number = 1; std::getline(script, line); ++number) {
        const ParsedLine parsed = parseLine(line);
        std::string error = parsed.error;
        // A line that did not parse is not executed. A command that fails without a reason gets a
        // general one, because the check below looks only at the text and would otherwise let the
        // failure pass.
        if (parsed.ok() && !execute(parsed.command, error) && error.empty())
            error = "the line could not be carried out";
        if (!error.empty()) {
            err_ << "scenario line " << number << ": " << error << '\n';
            err_.flush();
            // Called only for its list of missing assets; its exit code is dropped, so a script
            // error takes precedence.
            finish();
            return kExitScriptError;
        }
        // The game quit (its quit button ends the director): nothing left to play, as in the
        // window, which closes then.
        if (eng::Director::shared().hasEnded()) {
            err_ << "scenario line " << number << ": the game ended\n";
            err_.flush();
            break;
        }
    }
    return finish();
}

int Runner::finish() {
    // Without strictAssets, missing files are neither listed nor counted as a failure.
    if (!settings_.strictAssets) return kExitOk;
    const auto missingFiles = eng::assets::missing();
    for (const auto& name : missingFiles) err_ << "missing asset: " << name << '\n';
    err_.flush();
    return missingFiles.empty() ? kExitOk : kExitMissingAssets;
}

nlohmann::ordered_json Runner::dumpState() const {
    const auto& director = eng::Director::shared();
    // ordered_json keeps insertion order, so frame, time and scene lead each dump. A section named
    // like one of these three would replace its value, as the loop below assigns by name.
    nlohmann::ordered_json state = {{"frame", director.frameCount()},
                                    {"time", director.time()},
                                    {"scene", nlohmann::ordered_json(runningSceneName())}};
    nlohmann::ordered_json sections = hooks_.sections.collect();
    for (auto& [name, value] : sections.items()) state[name] = std::move(value);
    return state;
}

}  // namespace desktop::scenario
