#pragma once
// Event scenes by event code, for the lobby's event buttons and the headless runner's --event.

#include <memory>

#include "eng/Scene.h"
#include "framework/EventLayer.h"

/// A freshly built event of `code` (1 goal kick ... 6 heading); null for a code without an event
/// in this build or when the event's build fails.
[[nodiscard]] std::shared_ptr<EventLayer> CreateEventLayer(int code);
/// A new scene holding `layer`, as the lobby runs an event; null when the layer is null.
[[nodiscard]] std::shared_ptr<eng::Scene> MakeEventScene(std::shared_ptr<EventLayer> layer);
