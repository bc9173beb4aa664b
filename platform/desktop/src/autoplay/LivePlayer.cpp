/*
 * Plays a running event by looking at the game's state and answering it with touches. Script lines
 * from the bot and from the helpers for boxes, results, shop and items are turned into a queue of
 * closures, one for each frame. While the queue holds anything, a frame only runs the next
 * closure. Once it is empty, a new dump is taken and the first helper with an answer fills it
 * again, so a plan runs to its end before the game is looked at again.
 */
#include "desktop/autoplay/LivePlayer.h"

#include <algorithm>
#include <cmath>

#include "Boxes.h"
#include "desktop/autoplay/Items.h"
#include "desktop/scenario/Dump.h"
#include "desktop/scenario/GameState.h"
#include "desktop/scenario/SceneQuery.h"
#include "eng/Director.h"

namespace desktop::autoplay {
namespace {

eng::Vec2 point(const Lines& at) {
    return {at[0].get<float>(), at[1].get<float>()};
}

void queue(eng::TouchPhase phase, int id, eng::Vec2 at) {
    eng::Director::shared().queueTouch(phase, id, at);
}

}  // namespace

void FrameSteps::add(const Lines& lines) {
    for (const auto& line : lines) addLine(line);
}

void FrameSteps::addLine(const Lines& line) {
    auto idle = [] {};
    const int id = line.contains("id") ? line["id"].get<int>() : 0;
    if (line.contains("frames")) {
        for (int i = 0; i < line["frames"].get<int>(); ++i) frames_.push_back(idle);
    } else if (line.contains("wait")) {
        // Rounds up so that a wait is not cut short; the 1e-6 keeps a quotient a hair above a
        // whole number from costing another frame. With dt_ at 1/60, 0.05 s gives 3 frames and
        // 0.06 s gives 4.
        const int count = int(std::ceil(line["wait"].get<double>() / dt_ - 1e-6));
        for (int i = 0; i < count; ++i) frames_.push_back(idle);
    } else if (line.contains("tap") || line.contains("press")) {
        // A press finds its item when its frame comes, as the runner finds it when it runs.
        const Lines at = line.contains("tap") ? line["tap"] : Lines();
        const std::string picture = line.contains("press") ? line["press"].get<std::string>() : "";
        // Shared by the two closures: the finger lifts where it went down even if the item has
        // moved since, and an item that is not found leaves this empty, so neither frame sends a
        // touch.
        auto where = std::make_shared<std::optional<eng::Vec2>>();
        frames_.push_back([at, picture, where, id] {
            *where = picture.empty() ? std::optional(point(at)) : scenario::findPressable(picture);
            if (*where) queue(eng::TouchPhase::Began, id, **where);
        });
        frames_.push_back([where, id] {
            if (*where) queue(eng::TouchPhase::Ended, id, **where);
        });
    } else if (line.contains("swipe")) {
        const eng::Vec2 from = point(line["swipe"]["from"]), to = point(line["swipe"]["to"]);
        // At least one move, so that the division below never meets zero steps. With dt_ at 1/60,
        // a swipe of 0.1 s takes 8 frames: the touch, 6 moves and the lift.
        const long steps = std::max(1L, std::lround(line["swipe"]["seconds"].get<double>() / dt_));
        frames_.push_back([from, id] { queue(eng::TouchPhase::Began, id, from); });
        for (long i = 1; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            const eng::Vec2 at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            frames_.push_back([at, id] { queue(eng::TouchPhase::Moved, id, at); });
        }
        frames_.push_back([to, id] { queue(eng::TouchPhase::Ended, id, to); });
    } else {
        constexpr std::pair<const char*, eng::TouchPhase> kPhases[] = {
            {"down", eng::TouchPhase::Began},
            {"move", eng::TouchPhase::Moved},
            {"up", eng::TouchPhase::Ended}};
        for (const auto& [name, phase] : kPhases) {
            // A line may hold several of these keys; each then takes a frame of its own, in the
            // table's order.
            if (!line.contains(name)) continue;
            const eng::Vec2 at = point(line[name]);
            frames_.push_back([phase, id, at] { queue(phase, id, at); });
        }
    }
}

bool FrameSteps::step() {
    if (frames_.empty()) return false;
    auto next = std::move(frames_.front());
    frames_.pop_front();
    next();
    return true;
}

Dump liveDump() {
    const auto& director = eng::Director::shared();
    Dump dump;
    dump["frame"] = director.frameCount();
    dump["time"] = director.time();
    dump["event"] = scenario::collectEvent();
    dump["bodies"] = scenario::collectEventBodies();
    dump["boxes"] = scenario::collectBoxes();
    dump["menus"] = scenario::collectMenus();
    // What else is drawn: the golf bot reads the hole, the golfer and the score line from them.
    dump["labels"] = scenario::collectLabels();
    dump["layout"] = scenario::collectLayout();
    return dump;
}

// An event without a bot leaves bot_ null, and frame() then does nothing. shop_ is built from
// bot_, so bot_ must stay declared before it.
LivePlayer::LivePlayer(int event, float dt)
    : bot_(makeEventBot(event)),
      steps_(dt),
      shop_(bot_ ? bot_->itemStock() : std::vector<ItemStock>{}) {}

void LivePlayer::frame() {
    if (!bot_) return;
    if (steps_.step()) return;
    const Dump dump = liveDump();
    if (!dump["event"].is_object()) return;
    // The order is the priority: an open box comes before anything else, and the bot's own play
    // comes last. Where release() is queued, it goes in first, so the bot's lines for letting go
    // run before the tap.
    if (auto answer = answerBoxes(dump)) {
        steps_.add(bot_->release());
        steps_.add(answer->lines);
    } else if (auto results = closeResults(dump)) {
        steps_.add(bot_->release());
        steps_.add(*results);
    } else if (auto touches = shop_.step(dump)) {
        steps_.add(*touches);
    } else if (const auto card = itemToUse(*bot_, dump)) {
        steps_.add(bot_->release());
        steps_.add(tapAt(card->x, card->y));
    } else {
        steps_.add(bot_->play(dump));
    }
    // Runs the first of the lines just queued in this same frame, so that looking costs no frame
    // of its own.
    steps_.step();
}

// Drops what is left of the plan and runs the bot's release lines all in this call instead of one
// a frame.
void LivePlayer::stop() {
    steps_.clear();
    steps_.add(bot_ ? bot_->release() : Lines::array());
    while (steps_.step()) {
    }
}

}  // namespace desktop::autoplay
