#pragma once
// Where the game's files (pictures, sounds, fonts, plists) are found, and which ones were asked
// for and not found (the headless runner's --strict-assets reports them).

#include <string>
#include <vector>

namespace eng::assets {

/// The folder asset names are resolved against. Defaults to the build's generated asset tree.
void setRoot(const std::string& folder);
[[nodiscard]] const std::string& root();

/// The full path of an asset name such as "Image/ball.png". An absolute path is returned as is.
[[nodiscard]] std::string resolve(const std::string& name);
[[nodiscard]] bool exists(const std::string& name);

/// Loaders call this when a file they were asked for is missing or unreadable.
void noteMissing(const std::string& name);
/// Every distinct name noted missing since the last clear, in first-noted order.
[[nodiscard]] std::vector<std::string> missing();
void clearMissing();

}  // namespace eng::assets
