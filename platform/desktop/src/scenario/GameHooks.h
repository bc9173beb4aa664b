#pragma once
// What the headless program plugs into the runner: the game's callbacks and its dump sections.
// Kept apart from the runner so the runner can drive any scene.

#include <memory>

#include "desktop/scenario/Headless.h"
#include "desktop/scenario/HttpRecorder.h"
#include "desktop/scenario/Runner.h"

namespace desktop::scenario {

/// The hooks for a run with `options`; HTTP traffic is read from `recorder`.
[[nodiscard]] GameHooks makeGameHooks(const HeadlessOptions& options,
                                      std::shared_ptr<HttpRecorder> recorder);

}  // namespace desktop::scenario
