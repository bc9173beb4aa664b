#pragma once
// The desktop program's command line: one table of flags. The window's own rows live here; the
// headless and scenario rows come from the scenario runner's tables, so a flag added there is
// accepted here without touching this parser.

#include <string>

#include "desktop/scenario/Headless.h"

namespace host {

struct Options {
    /// Everything the headless run reads (also the window size and data folder of the window).
    desktop::scenario::HeadlessOptions run;
    bool fullscreen = false;
    bool verbose = false;
    bool headless = false;
    bool help = false;
    /// Print the simulated store's public key (made in the data folder when missing) and exit.
    bool printStoreKey = false;
};

/// Parses argv[1..]; false with `error` naming the flag and the problem.
[[nodiscard]] bool parseCommandLine(int argc, const char* const* argv, Options& options,
                                    std::string& error);
/// One line per flag, for --help and usage errors.
[[nodiscard]] std::string usage();

}  // namespace host
