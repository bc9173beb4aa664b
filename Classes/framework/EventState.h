#pragma once
// The state vocabulary of an event scene by member name, in a fixed order, for the scenario
// runner's dumps and for tests that compare whole states.

#include <string>
#include <variant>
#include <vector>

class EventLayer;

using EventStateValue = std::variant<int, float, bool>;

struct EventStateEntry {
    const char* name;
    EventStateValue value;
};

/// Every shared state member with its current value.
[[nodiscard]] std::vector<EventStateEntry> EventState(const EventLayer& event);
