/*
 * Finds the folder for the player's data, from a set override or else from the environment, and
 * creates it on request.
 */
#include "eng/DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "eng/Log.h"

namespace eng::datadir {
namespace {

std::mutex& mutex() {
    static std::mutex m;
    return m;
}

std::string& override() {
    static std::string folder;
    return folder;
}

std::string fromEnvironment() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // XDG says a relative value is invalid and must be ignored.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tumblewick";
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/.local/share/tumblewick";
}

}  // namespace

void set(const std::string& folder) {
    std::lock_guard lock(mutex());
    override() = folder;
}

// Reads the environment on each call while no override is set, and setting an empty one returns to
// that. It takes the lock, so callers must not hold it.
std::string path() {
    std::lock_guard lock(mutex());
    return override().empty() ? fromEnvironment() : override();
}

bool ensure() {
    namespace fs = std::filesystem;
    const fs::path folder = path();
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    // Permissions are changed just for a folder made here; one found in place keeps its own. A
    // failure to set them is ignored, as the folder exists by then.
    if (fs::create_directories(folder, ec)) {
        // Only the player's account reads these files.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
        return true;
    }
    log("data folder %s cannot be created: %s", folder.c_str(),
        ec ? ec.message().c_str() : "a file of that name is in the way");
    return false;
}

std::string file(const std::string& name) {
    return path() + "/" + name;
}

}  // namespace eng::datadir
