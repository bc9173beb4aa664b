#pragma once
// Every shared global by its name with its current value, for state dumps (the scenario runner)
// and bug reports. Reads only; main thread.

#include <string>
#include <variant>
#include <vector>

using GlobalValue = std::variant<bool, int, float, std::string, std::vector<int>>;

struct NamedGlobal {
    const char* name;
    GlobalValue value;
};

/// All shared globals in their declaration order.
[[nodiscard]] std::vector<NamedGlobal> SnapshotGlobals();
