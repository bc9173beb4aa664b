/*
 * Builds the game's configuration from defaults, an optional JSON file and a list of key/value
 * overrides, in that order, so a later source wins. A table pairs each setting's key with a reader
 * for JSON values and one for plain text; the file goes through the first and the overrides
 * through the second. A reader that rejects a value leaves its target as it was, so one bad entry
 * costs only itself. Problems are logged and returned as text rather than thrown, and the finished
 * configuration replaces the shared one in a single step at the end.
 */
#include "desktop/ConfigFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "eng/Log.h"

namespace desktop {
namespace {

using nlohmann::json;

// A key's reader returns an empty string on success, else what was wrong with the value.
using JsonReader = std::function<std::string(GameConfig&, const json&)>;
using TextReader = std::function<std::string(GameConfig&, const std::string&)>;

// One row of the table. fromText may be empty, which marks a setting that cannot be overridden as
// a single text value; callers test it first, since calling an empty std::function throws.
struct Setting {
    const char* key;
    JsonReader fromJson;
    TextReader fromText;
};

std::string ReadString(std::string& target, const json& value) {
    if (!value.is_string()) return "expected a string";
    target = value.get<std::string>();
    return {};
}

// Stricter than TextToBool: a JSON 1 or "true" is refused here, while the text form takes "1" and
// "0" as well.
std::string ReadBool(bool& target, const json& value) {
    if (!value.is_boolean()) return "expected true or false";
    target = value.get<bool>();
    return {};
}

std::string ReadDelay(double& target, const json& value) {
    // The type test has to come first, because get<double>() throws on a value that is not a
    // number.
    if (!value.is_number() || value.get<double>() < 0) return "expected a number of seconds >= 0";
    target = value.get<double>();
    return {};
}

std::string ReadCodes(std::vector<std::string>& target, const json& value) {
    if (!value.is_array()) return "expected an array of strings";
    // Collected aside so that a bad element late in the array leaves the target untouched instead
    // of half replaced.
    std::vector<std::string> codes;
    for (const auto& code : value) {
        if (!code.is_string()) return "expected an array of strings";
        codes.push_back(code.get<std::string>());
    }
    target = std::move(codes);
    return {};
}

// Only the symbols the game uses can be remapped; other names are ignored like unknown keys.
std::string ReadServiceIds(std::map<std::string, std::string>& target, const json& value) {
    if (!value.is_object()) return "expected an object of symbol to id";
    // The first pass only checks and the second assigns, so one id of the wrong type rejects the
    // whole object with no id changed. Unknown symbols are skipped before their type is looked at.
    for (const auto& [symbol, id] : value.items()) {
        if (!target.count(symbol)) continue;
        if (!id.is_string()) return "the id of " + symbol + " must be a string";
    }
    for (const auto& [symbol, id] : value.items())
        if (target.count(symbol)) target[symbol] = id.get<std::string>();
    return {};
}

std::string TextToBool(bool& target, const std::string& text) {
    if (text == "true" || text == "1") {
        target = true;
    } else if (text == "false" || text == "0") {
        target = false;
    } else {
        return "expected true or false";
    }
    return {};
}

std::string TextToDelay(double& target, const std::string& text) {
    // strtod reports overflow only through errno and never clears it, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // Each test catches a different input: "" parses as 0 with end already on the terminator,
    // "1.5s" stops at the s, and "1e999" sets errno. Writing !(v >= 0) rather than v < 0 also
    // refuses "nan", for which both comparisons are false.
    if (text.empty() || *end != '\0' || errno != 0 || !(v >= 0)) {
        return "expected a number of seconds >= 0";
    }
    target = v;
    return {};
}

std::string TextToStoreAnswer(GameConfig::StoreAnswer& target, const std::string& text) {
    static const std::pair<const char*, GameConfig::StoreAnswer> kAnswers[] = {
        {"approve", GameConfig::StoreAnswer::Approve},
        {"error", GameConfig::StoreAnswer::Error},
        {"never", GameConfig::StoreAnswer::Never},
    };
    for (const auto& [name, answer] : kAnswers) {
        if (text == name) {
            target = answer;
            return {};
        }
    }
    return "expected \"approve\", \"error\" or \"never\"";
}

// The older boolean can express two answers only; Never has to be set through storeAnswer.
GameConfig::StoreAnswer StoreAnswerFor(bool deliversError) {
    return deliversError ? GameConfig::StoreAnswer::Error : GameConfig::StoreAnswer::Approve;
}

// Empty parts are dropped and spaces are kept: "a,, b," gives "a" and " b". An empty text gives an
// empty list, which clears the setting.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// Built on first use and not changed afterwards, so the pointers FindSetting returns into it stay
// valid.
const std::vector<Setting>& Settings() {
    static const std::vector<Setting> settings = {
        {"serverBaseUrl",
         [](GameConfig& c, const json& v) { return ReadString(c.serverBaseUrl, v); },
         [](GameConfig& c, const std::string& t) {
             c.serverBaseUrl = t;
             return std::string();
         }},
        {"storePageUrl", [](GameConfig& c, const json& v) { return ReadString(c.storePageUrl, v); },
         [](GameConfig& c, const std::string& t) {
             c.storePageUrl = t;
             return std::string();
         }},
        {"gameServiceIds",
         [](GameConfig& c, const json& v) { return ReadServiceIds(c.gameServiceIds, v); }, nullptr},
        {"testFieldAccessCodes",
         [](GameConfig& c, const json& v) { return ReadCodes(c.testFieldAccessCodes, v); },
         [](GameConfig& c, const std::string& t) {
             c.testFieldAccessCodes = SplitCommas(t);
             return std::string();
         }},
        {"storeAnswer",
         [](GameConfig& c, const json& v) {
             return v.is_string() ? TextToStoreAnswer(c.storeAnswer, v.get<std::string>())
                                  : std::string("expected \"approve\", \"error\" or \"never\"");
         },
         [](GameConfig& c, const std::string& t) { return TextToStoreAnswer(c.storeAnswer, t); }},
        // The older form of storeAnswer, still read from existing files.
        {"storeDeliversError",
         [](GameConfig& c, const json& v) {
             bool error = false;
             std::string problem = ReadBool(error, v);
             if (problem.empty()) c.storeAnswer = StoreAnswerFor(error);
             return problem;
         },
         [](GameConfig& c, const std::string& t) {
             bool error = false;
             std::string problem = TextToBool(error, t);
             if (problem.empty()) c.storeAnswer = StoreAnswerFor(error);
             return problem;
         }},
        {"storeDelaySeconds",
         [](GameConfig& c, const json& v) { return ReadDelay(c.storeDelaySeconds, v); },
         [](GameConfig& c, const std::string& t) { return TextToDelay(c.storeDelaySeconds, t); }},
        {"keepReplays", [](GameConfig& c, const json& v) { return ReadBool(c.keepReplays, v); },
         [](GameConfig& c, const std::string& t) { return TextToBool(c.keepReplays, t); }},
    };
    return settings;
}

const Setting* FindSetting(const std::string& key) {
    for (const auto& s : Settings())
        if (key == s.key) return &s;
    return nullptr;
}

// Logs before the move, which leaves the string unspecified.
void Report(ConfigLoadResult& result, std::string problem) {
    eng::log("config: %s", problem.c_str());
    result.problems.push_back(std::move(problem));
}

const char kServiceIdPrefix[] = "gameServiceIds.";

// Takes "gameServiceIds.SYMBOL" as well as the plain keys of the table. Unlike the file, an
// unknown key or symbol is a problem here.
std::string ApplyOne(GameConfig& config, const std::string& key, const std::string& value) {
    if (key.rfind(kServiceIdPrefix, 0) == 0) {
        // sizeof counts the terminating zero, so 16 - 1 = 15 characters are cut off.
        std::string symbol = key.substr(sizeof kServiceIdPrefix - 1);
        auto it = config.gameServiceIds.find(symbol);
        if (it == config.gameServiceIds.end()) return "unknown game-service symbol " + symbol;
        it->second = value;
        return {};
    }
    const Setting* setting = FindSetting(key);
    if (setting == nullptr || !setting->fromText) return "unknown setting";
    return setting->fromText(config, value);
}

}  // namespace

// Returns an empty path when neither variable holds anything; ConfigureGame then reads no file.
std::string DefaultConfigPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg != nullptr && *xdg != '\0') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::string(home) + "/.config";
    } else {
        return {};
    }
    return base + "/tumblewick/config.json";
}

ConfigLoadResult ParseConfigText(const std::string& text, const std::string& source) {
    ConfigLoadResult result;
    result.fileFound = true;
    // With exceptions off, a syntax error gives a discarded value instead of a throw.
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        Report(result, source + " is not valid JSON; using the default configuration");
        return result;
    }
    if (!doc.is_object()) {
        Report(result, source + " must hold a JSON object; using the default configuration");
        return result;
    }
    // Unknown keys pass silently, and a rejected value does not stop the settings after it.
    for (const auto& [key, value] : doc.items()) {
        const Setting* setting = FindSetting(key);
        if (setting == nullptr) continue;
        std::string problem = setting->fromJson(result.config, value);
        if (!problem.empty())
            Report(result, source + ": \"" + key + "\" " + problem + "; keeping its default");
    }
    return result;
}

ConfigLoadResult LoadConfigFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ConfigLoadResult result;
        // A file that does not exist is the normal case of a player without one, so it yields the
        // defaults with no problem reported.
        if (errno != ENOENT) {
            Report(result, "cannot read " + path + " (" + std::strerror(errno) +
                               "); using the default configuration");
        }
        return result;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseConfigText(text.str(), path);
}

// Applied in list order, so the last override of a repeated key wins. It only returns the
// problems; logging them is left to ConfigureGame.
std::vector<std::string> ApplyConfigOverrides(
    GameConfig& config, const std::vector<std::pair<std::string, std::string>>& overrides) {
    std::vector<std::string> problems;
    for (const auto& [key, value] : overrides) {
        std::string problem = ApplyOne(config, key, value);
        if (!problem.empty()) problems.push_back("override " + key + ": " + problem);
    }
    return problems;
}

// With readFile false, neither the environment nor the disk is consulted, and only defaults and
// overrides count.
std::vector<std::string> ConfigureGame(
    const std::vector<std::pair<std::string, std::string>>& overrides, bool readFile) {
    const std::string path = readFile ? DefaultConfigPath() : std::string();
    ConfigLoadResult loaded = path.empty() ? ConfigLoadResult{} : LoadConfigFile(path);
    std::vector<std::string> problems = std::move(loaded.problems);
    for (auto& problem : ApplyConfigOverrides(loaded.config, overrides)) {
        // Only override problems are logged here, as Report has already logged those of the file.
        eng::log("config: %s", problem.c_str());
        problems.push_back(std::move(problem));
    }
    // Assigned last, so the shared configuration never holds file values still waiting for their
    // overrides.
    gameConfig() = std::move(loaded.config);
    return problems;
}

}  // namespace desktop
