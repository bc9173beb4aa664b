/*
 * Turns asset names into file paths under a settable root folder and collects the names reported
 * missing, both kept in one State that is created on first use.
 */
#include "eng/Assets.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

#ifndef TW_ASSET_DIR
#define TW_ASSET_DIR "assets"
#endif

namespace eng::assets {
namespace {

struct State {
    std::mutex mutex;
    std::string root = TW_ASSET_DIR;
    std::vector<std::string> missing;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void setRoot(const std::string& folder) {
    std::lock_guard lock(state().mutex);
    state().root = folder;
}

const std::string& root() {
    return state().root;
}

std::string resolve(const std::string& name) {
    if (!name.empty() && name.front() == '/') return name;
    std::lock_guard lock(state().mutex);
    return state().root + "/" + name;
}

// resolve() takes the lock itself and std::mutex is not recursive, so this must not be called with
// it held. The error_code form turns a failed lookup into false instead of an exception.
bool exists(const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(resolve(name), ec);
}

void noteMissing(const std::string& name) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (std::find(s.missing.begin(), s.missing.end(), name) == s.missing.end())
        s.missing.push_back(name);
}

std::vector<std::string> missing() {
    std::lock_guard lock(state().mutex);
    return state().missing;
}

void clearMissing() {
    std::lock_guard lock(state().mutex);
    state().missing.clear();
}

}  // namespace eng::assets
