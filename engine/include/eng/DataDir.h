#pragma once
// Where the game keeps its files between runs (settings database, secret key): the host's
// --data-dir, else $XDG_DATA_HOME/tumblewick/, else ~/.local/share/tumblewick/.

#include <string>

namespace eng::datadir {

/// Overrides the folder (the desktop host's --data-dir). Call before Settings or SecureStore are
/// first used; an empty string returns to the XDG default.
void set(const std::string& folder);
/// The folder in use, without creating it.
[[nodiscard]] std::string path();
/// Creates the folder (and its parents) with mode 0700 when missing. Returns false and logs why
/// when it cannot be created or is not a folder.
[[nodiscard]] bool ensure();
/// `path()` joined with a file name.
[[nodiscard]] std::string file(const std::string& name);

}  // namespace eng::datadir
