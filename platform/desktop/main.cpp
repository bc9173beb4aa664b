// tumblewick: the game in a window, or headless with --headless (see --help).

#include <SDL.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "desktop/StoreKey.h"
#include "eng/DataDir.h"
#include "eng/Log.h"
#include "host/CommandLine.h"
#include "host/HeadlessScreenshot.h"
#include "host/WindowHost.h"

namespace {

// What the game server is told to trust: the public half of the key the store signs with.
int printStoreKey() {
    std::string error;
    std::optional<desktop::StoreKey> key;
    if (eng::datadir::ensure())
        key = desktop::LoadOrCreateStoreKey(eng::datadir::file(desktop::kStoreKeyFile), error);
    if (!key) {
        std::fprintf(stderr, "tumblewick: no store key: %s\n",
                     error.empty() ? "the data folder cannot be made" : error.c_str());
        return 1;
    }
    std::printf("%s\n", desktop::PublicKeyHex(*key).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    host::Options options;
    std::string error;
    if (!host::parseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "tumblewick: %s\n%s", error.c_str(), host::usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(host::usage().c_str(), stdout);
        return 0;
    }
    eng::debuglog::setVerbose(options.verbose);
    if (!options.run.dataDir.empty()) eng::datadir::set(options.run.dataDir);
    if (options.printStoreKey) return printStoreKey();
    if (options.headless) {
        options.run.screenshotWriter = host::makeSoftwareScreenshotWriter();
        return desktop::scenario::runHeadless(options.run, std::cin, std::cout, std::cerr);
    }
    return host::runWindow(options);
}
