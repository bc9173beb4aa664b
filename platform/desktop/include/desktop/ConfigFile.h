#pragma once
// The desktop reads the game's configuration from a JSON file, then applies command-line
// overrides. Unknown keys are ignored so that newer files still load in older builds.

#include <string>
#include <utility>
#include <vector>

#include "shared/GameConfig.h"

namespace desktop {

/// What loading a configuration produced. `config` is always usable: defaults wherever the file
/// said nothing usable.
struct ConfigLoadResult {
    GameConfig config;
    bool fileFound = false;
    /// One clear line per problem (file unreadable, malformed JSON, a key of the wrong type).
    std::vector<std::string> problems;
};

/// `$XDG_CONFIG_HOME/tumblewick/config.json`, with `~/.config` when XDG_CONFIG_HOME is unset or
/// empty. Empty when neither it nor HOME is set.
[[nodiscard]] std::string DefaultConfigPath();

/// Reads the file at `path`. A missing file is not a problem: the defaults are returned.
/// Malformed JSON, or a top level that is not an object, gives the defaults and one problem.
[[nodiscard]] ConfigLoadResult LoadConfigFile(const std::string& path);

/// The same for text already read; `source` names it in problem messages.
[[nodiscard]] ConfigLoadResult ParseConfigText(const std::string& text, const std::string& source);

/// Applies overrides such as {"serverBaseUrl", "http://127.0.0.1:9000"},
/// {"gameServiceIds.LB_EVENT1", "board1"}, {"testFieldAccessCodes", "a,b"},
/// {"storeAnswer", "never"}. Returns one message per override that was not applied.
[[nodiscard]] std::vector<std::string> ApplyConfigOverrides(
    GameConfig& config, const std::vector<std::pair<std::string, std::string>>& overrides);

/// What the host does at start: loads DefaultConfigPath(), applies `overrides` (the command
/// line) on top and installs the result as gameConfig(). Returns every problem met, each also
/// written to the debug log; the game runs on whatever could be applied. Without `readFile` the
/// overrides go on the defaults (a replay plays with what its file holds, not the player's file).
std::vector<std::string> ConfigureGame(
    const std::vector<std::pair<std::string, std::string>>& overrides, bool readFile = true);

}  // namespace desktop
