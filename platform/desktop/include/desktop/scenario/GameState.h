#pragma once
// The game's own dump sections: the shared globals and what the platform was asked to do.

#include <memory>
#include <nlohmann/json.hpp>

#include "desktop/scenario/Dump.h"

class RecordingPlatformServices;

namespace desktop::scenario {

/// Every shared global by its name, arrays as arrays, the notice as text.
[[nodiscard]] nlohmann::json collectGlobals();

/// A collector of the game-service and store calls recorded by `services` and the URLs handed
/// to openURL, each since its previous call. `services` is borrowed: it must outlive the
/// collector's use.
[[nodiscard]] SectionCollector platformCollector(const RecordingPlatformServices& services);

/// A collector of the audio calls since its previous call; null while the audio engine does not
/// record.
[[nodiscard]] SectionCollector audioCollector();

}  // namespace desktop::scenario
