#pragma once
// The six events by event code: the one place that knows every event class, above the framework
// and the events. The lobby's event buttons and the headless runner's --event start through it.

#include <memory>
#include <span>

#include "eng/Scene.h"
#include "framework/EventLayer.h"

/// One event: its code, its values table and how its scene layer is built.
struct RegisteredEvent {
    int code = 0;
    const EventValues& (*values)() = nullptr;
    /// Null while the event's class has not landed: CreateEventLayer then gives null.
    std::shared_ptr<EventLayer> (*create)() = nullptr;
};

/// Every event of this build, in code order.
[[nodiscard]] std::span<const RegisteredEvent> RegisteredEvents();
/// The values table of event `code`; null for a code without an event.
[[nodiscard]] const EventValues* EventValuesOf(int code);
/// A freshly built event of `code` (1 goal kick ... 6 heading); null for a code without an event
/// in this build or when the event's build fails.
[[nodiscard]] std::shared_ptr<EventLayer> CreateEventLayer(int code);
/// A new scene holding `layer`, as the lobby runs an event; null when the layer is null.
[[nodiscard]] std::shared_ptr<eng::Scene> MakeEventScene(std::shared_ptr<EventLayer> layer);
/// The event layer of the director's running scene (as MakeEventScene holds it); null when the
/// running scene is not an event's.
[[nodiscard]] EventLayer* RunningEventLayer();
