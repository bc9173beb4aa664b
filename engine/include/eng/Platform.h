#pragma once
// Services of the device around the game. openURL hands a web address to the desktop; tests and
// the headless runner read what was asked for.

#include <functional>
#include <string>
#include <vector>

namespace eng::platform {

/// Actually opens a URL; returns whether it could be started.
using UrlOpener = std::function<bool(const std::string& url)>;

/// Records `url` and, when it is an http:// or https:// address without spaces or control
/// characters, passes it to the installed opener. Returns whether it was passed on and the opener
/// accepted it. Without an opener (tests, headless) nothing is opened.
bool openURL(const std::string& url);
/// Whether openURL would pass `url` on.
[[nodiscard]] bool isOpenableURL(const std::string& url);
/// Installs the opener (the desktop host: openWithXdgOpen); null removes it.
void setURLOpener(UrlOpener opener);
/// Runs `xdg-open url` as a child process with an argument vector, never through a shell, and
/// reaps it in the background. Refuses URLs isOpenableURL rejects.
bool openWithXdgOpen(const std::string& url);

/// Every URL given to openURL since the last clear, in order.
[[nodiscard]] std::vector<std::string> openedURLs();
void clearOpenedURLs();

}  // namespace eng::platform
