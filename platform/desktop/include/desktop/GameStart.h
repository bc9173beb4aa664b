#pragma once
// Starting the game on the desktop, the same way in the window and headless: the options that
// must be in place before anything is built, then the application delegate with the first scene.

#include <memory>
#include <ostream>
#include <string>

#include "PlatformServices.h"

#include "desktop/scenario/Headless.h"

namespace desktop {

/// Fresh globals, the data and asset folders, the configuration file with the --server
/// override, the network country and the event seed. Configuration problems are reported on
/// `err` and the defaults are used; false only when the options cannot be honoured.
bool prepareGame(const scenario::HeadlessOptions& options, std::ostream& err);

/// Launches the application delegate at the director's window size. Its first scene is event
/// `options.event` when one is asked for, else the start scene. False with `error` when that
/// scene cannot be built.
bool launchGame(const scenario::HeadlessOptions& options, std::string& error);

/// The desktop's game services and simulated store over the shared settings store and the
/// configuration prepareGame() installed; with `askPlayer` the store asks before each purchase.
[[nodiscard]] std::unique_ptr<PlatformServices> makeDesktopServices(bool askPlayer = false);

/// Drops the application delegate (at exit).
void shutdownGame();

}  // namespace desktop
