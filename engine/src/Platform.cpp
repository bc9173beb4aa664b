/*
 * Opens web addresses through a replaceable opener and remembers what was asked for. openURL()
 * records the address, then checks it, then calls the opener given to setURLOpener();
 * openWithXdgOpen() does the real work by starting a child process. The record and the opener are
 * shared by all callers behind one mutex.
 */
#include "eng/Platform.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string_view>
#include <thread>

#include "eng/Log.h"

namespace eng::platform {

namespace {

struct State {
    std::mutex mutex;
    std::vector<std::string> opened;
    UrlOpener opener;
};

State& state() {
    static State s;
    return s;
}

bool startsWithNoCase(const std::string& text, std::string_view prefix) {
    return text.size() > prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char want, char got) {
               // Only the text is lowered, so the prefix must be given in lower case. The cast is
               // needed because tolower() is undefined for negative char values.
               return std::tolower(static_cast<unsigned char>(got)) == want;
           });
}

}  // namespace

bool isOpenableURL(const std::string& url) {
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) return false;
    // A space or control character could split the address or hide what is really opened.
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool openURL(const std::string& url) {
    UrlOpener opener;
    {
        std::lock_guard lock(state().mutex);
        state().opened.push_back(url);
        // The opener is copied so that it runs without the lock; one that called openedURLs()
        // under the lock would deadlock.
        opener = state().opener;
    }
    if (!isOpenableURL(url)) {
        log("openURL: refused \"%s\": only http and https addresses are opened", url.c_str());
        return false;
    }
    return opener && opener(url);
}

void setURLOpener(UrlOpener opener) {
    std::lock_guard lock(state().mutex);
    state().opener = std::move(opener);
}

bool openWithXdgOpen(const std::string& url) {
    // Checked again because this function can be called directly. It also means the argument
    // starts with http and cannot be taken for an option.
    if (!isOpenableURL(url)) return false;
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp() returns the error number instead of setting errno. Success means the program
    // was started, not that a page was shown.
    if (const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ);
        error != 0) {
        log("openURL: cannot start xdg-open: error %d", error);
        return false;
    }
    // xdg-open may run as long as the browser it starts; wait for it aside so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::vector<std::string> openedURLs() {
    std::lock_guard lock(state().mutex);
    return state().opened;
}

void clearOpenedURLs() {
    std::lock_guard lock(state().mutex);
    state().opened.clear();
}

}  // namespace eng::platform
