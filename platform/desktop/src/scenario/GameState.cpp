/*
 * Collectors that turn the game's state into JSON for the dump. Globals, event, bodies and boxes
 * are read afresh on each call, while platformCollector and audioCollector return functions that
 * hold a position between calls. Where a section has no source, such as an event when none is
 * running, the result is null rather than an empty value.
 */
#include "desktop/scenario/GameState.h"

#include <variant>

#include "EventRegistry.h"
#include "GameItem.h"
#include "RecordingPlatformServices.h"
#include "TesaMessageBox.h"
#include "desktop/scenario/Bodies.h"
#include "eng/AudioEngine.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Platform.h"
#include "eng/Scene.h"
#include "framework/EventLayer.h"
#include "framework/EventState.h"
#include "shared/GlobalsSnapshot.h"

namespace desktop::scenario {

using nlohmann::json;

nlohmann::ordered_json collectGlobals() {
    auto globals = nlohmann::ordered_json::object();
    // Each global holds a variant; visiting it stores the value under its own JSON type instead of
    // as text.
    for (const NamedGlobal& global : SnapshotGlobals())
        std::visit([&](const auto& value) { globals[global.name] = value; }, global.value);
    return globals;
}

nlohmann::ordered_json collectEvent() {
    const EventLayer* event = RunningEventLayer();
    if (!event) return nullptr;
    auto state = nlohmann::ordered_json::object();
    for (const EventStateEntry& entry : EventState(*event))
        std::visit([&](auto value) { state[entry.name] = value; }, entry.value);
    return state;
}

json collectEventBodies() {
    const EventLayer* event = RunningEventLayer();
    // Null means no event is running; an event without a world gives [] through collectBodies.
    return event ? collectBodies(event->World()) : json(nullptr);
}

json collectBoxes() {
    json boxes = json::array();
    for (const TesaMessageBox* box : TesaMessageBox::LiveBoxes()) {
        // A box nobody has built yet has no type or text to show.
        if (!box->GetBoxSprite()) continue;
        boxes.push_back({{"box", "message"},
                         {"type", box->GetBoxType()},
                         {"open", box->TesaBoxIsOpen()},
                         {"text", box->GetText()}});
    }
    // Cards follow the messages in the same array, told apart by "box", and are skipped under the
    // same sprite rule.
    for (const GameItem* card : GameItem::LiveCards()) {
        if (!card->GetBoxSprite()) continue;
        const eng::Label* label = card->GetBoxLabel();
        boxes.push_back({{"box", "item"},
                         {"type", card->GetIndex()},
                         {"open", card->BoxIsOpen()},
                         {"text", label ? label->string() : card->GetDescription()}});
    }
    return boxes;
}

// The returned function keeps a reference to services, which must therefore outlive it.
SectionCollector platformCollector(const RecordingPlatformServices& services) {
    // How many entries of each list have already been reported.
    struct Seen {
        std::size_t calls = 0;
        std::size_t urls = 0;
    };
    auto seen = std::make_shared<Seen>();
    return [&services, seen] {
        json calls = json::array();
        const auto& recorded = services.calls();
        // A clear() by someone else restarts the record; start over with it.
        if (seen->calls > recorded.size()) seen->calls = 0;
        // With 3 seen and 5 recorded, entries 3 and 4 are returned and the next call starts at 5.
        // If the record then shrinks to 2, counting restarts at 0 and both are returned.
        for (; seen->calls < recorded.size(); ++seen->calls) calls.push_back(recorded[seen->calls]);
        const auto urls = eng::platform::openedURLs();
        // URLs are counted separately and appended after the calls, so the order between the two
        // lists is not kept.
        if (seen->urls > urls.size()) seen->urls = 0;
        for (; seen->urls < urls.size(); ++seen->urls)
            calls.push_back("openURL " + urls[seen->urls]);
        return calls;
    };
}

SectionCollector audioCollector() {
    auto sequence = std::make_shared<std::size_t>(0);
    return [sequence]() -> json {
        const eng::RecordingAudioBackend* recording = eng::AudioEngine::shared().recording();
        // Null says there is no recording backend, while [] says it has no calls to report.
        if (!recording) return nullptr;
        json calls = json::array();
        for (auto& call : recording->callsSince(*sequence)) calls.push_back(std::move(call));
        return calls;
    };
}

}  // namespace desktop::scenario
