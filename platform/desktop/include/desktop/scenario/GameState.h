#pragma once
// The game's own dump sections: the shared globals and what the platform was asked to do.

#include <memory>
#include <nlohmann/json.hpp>

#include "desktop/scenario/Dump.h"

class RecordingPlatformServices;

namespace desktop::scenario {

/// Every shared global by its name in declaration order, arrays as arrays, the notice as text.
[[nodiscard]] nlohmann::ordered_json collectGlobals();

/// The running event's state vocabulary by member name, in the event's own order; null when no
/// event scene runs.
[[nodiscard]] nlohmann::ordered_json collectEvent();
/// The running event's physics bodies (see Bodies.h); null when no event scene runs.
[[nodiscard]] nlohmann::json collectEventBodies();
/// Every message box and item-card popup alive: {"box": "message" | "item", "type", "open",
/// "text"}; the type of an item card is its item index.
[[nodiscard]] nlohmann::json collectBoxes();

/// A collector of the game-service and store calls recorded by `services` and the URLs handed
/// to openURL, each since its previous call. `services` is borrowed: it must outlive the
/// collector's use.
[[nodiscard]] SectionCollector platformCollector(const RecordingPlatformServices& services);

/// A collector of the audio calls since its previous call; null while the audio engine does not
/// record.
[[nodiscard]] SectionCollector audioCollector();

}  // namespace desktop::scenario
