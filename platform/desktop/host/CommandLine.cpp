/*
 * Turns the program's arguments into Options and builds the help text from the same flag tables.
 * parseCommandLine() tries the host's own switches first, then the shared flags, whose apply
 * functions store their values in options.run. Rules between flags are checked after the loop, so
 * their order on the command line does not matter. The first problem ends parsing with a message
 * in error, and options may by then be partly filled.
 */
#include "CommandLine.h"

#include <string_view>

namespace host {
namespace {

// The member pointer says which bool of Options the switch sets, so a new switch needs a table row
// and no parsing code.
struct HostFlag {
    std::string_view name;
    std::string_view help;
    bool Options::*field;
};

// Names must stay shorter than 24 characters, as usage() subtracts their length from 24 without a
// check.
constexpr HostFlag kHostFlags[] = {
    {"--fullscreen", "start fullscreen (F11 toggles)", &Options::fullscreen},
    {"--verbose", "echo the debug log to stderr", &Options::verbose},
    {"--headless", "no window: fixed frame time, scripts, PNG screenshots", &Options::headless},
    {"--help", "show this list", &Options::help},
    {"--print-store-key", "print the simulated store's public key (for the game server) and exit",
     &Options::printStoreKey},
};

// Matches the whole argument; null sends the caller on to the shared flags.
const HostFlag* findHostFlag(std::string_view name) {
    for (const HostFlag& flag : kHostFlags)
        if (flag.name == name) return &flag;
    return nullptr;
}

void listFlags(std::string& out, std::span<const desktop::scenario::FlagSpec> flags) {
    for (const auto& flag : flags) {
        std::string left = std::string(flag.name);
        if (!flag.valueName.empty()) left += " " + std::string(flag.valueName);
        // Help starts 24 characters after the indent: a left part of 10 gets 14 spaces, while one
        // of 24 or more gets a single space.
        out += "  " + left + std::string(left.size() < 24 ? 24 - left.size() : 1, ' ') +
               std::string(flag.help) + "\n";
    }
}

}  // namespace

namespace {

// A replay's event, seed and input come from its file alone.
bool checkReplayFlags(const Options& options, std::string& error) {
    const auto& run = options.run;
    // Event 0 counts as not given, here and in the --start check.
    if (run.frameHashes && run.replay.empty()) {
        error = "--frame-hashes goes with --replay FILE";
    } else if (!run.replay.empty() &&
               (!run.scenario.empty() || !run.record.empty() || run.event != 0 || run.seed)) {
        error =
            "--replay takes the event, seed and input from its file: no --scenario, "
            "--record, --event or --seed beside it";
    } else {
        return true;
    }
    return false;
}

}  // namespace

bool parseCommandLine(int argc, const char* const* argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (const HostFlag* flag = findHostFlag(arg)) {
            options.*(flag->field) = true;
            continue;
        }
        const auto* flag = desktop::scenario::findFlag(arg);
        if (!flag) {
            error = "unknown option " + std::string(arg);
            return false;
        }
        std::string_view value;
        if (!flag->valueName.empty()) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs " + std::string(flag->valueName);
                return false;
            }
            // The next argument is taken whatever it looks like, so a --help in this place becomes
            // the value, not a switch.
            value = argv[++i];
        }
        // An empty string means the flag was accepted; a flag that takes no value is handed an
        // empty one.
        if (std::string problem = flag->apply(options.run, value); !problem.empty()) {
            error = problem;
            return false;
        }
    }
    // Silently playing the start scene instead would look like a flag that does nothing.
    if (options.run.startMode != 0 && options.run.event == 0) {
        error = "--start needs --event N: the event to start the game in";
        return false;
    }
    return checkReplayFlags(options, error);
}

std::string usage() {
    std::string out = "usage: tumblewick [options]\n";
    for (const HostFlag& flag : kHostFlags) {
        std::string left(flag.name);
        out += "  " + left + std::string(24 - left.size(), ' ') + std::string(flag.help) + "\n";
    }
    listFlags(out, desktop::scenario::sharedFlags());
    listFlags(out, desktop::scenario::scenarioFlags());
    out +=
        "\nSettings, saves and the store's key are kept in --data-dir, by default\n"
        "$XDG_DATA_HOME/tumblewick (~/.local/share/tumblewick); F12 screenshots go there too.\n";
    return out;
}

}  // namespace host
