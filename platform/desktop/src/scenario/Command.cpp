/*
 * Reads one line of a scenario script, such as {"tap": [10, 20], "id": 1}, into a typed Command or
 * an error text. parseLine checks the line as a whole, looks up its single command key in kKinds
 * and hands the value to that row's parser, together with the full line so that touch parsers can
 * read "id". Parsers return an empty string on success and assign the command only after their
 * checks have passed, so a refused value leaves it untouched.
 */
#include "desktop/scenario/Command.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace desktop::scenario {
namespace {

using nlohmann::json;

// A parser either fills the command or returns what is wrong with the value.
using Parser = std::string (*)(const json& value, const json& line, Command& out);

// A quoted number such as "5" is a string and is refused. NaN and infinity are refused too,
// because a caller's `< 0` test would let them through.
std::optional<double> finiteNumber(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

// The array must hold exactly two numbers, so [1, 2, 3] is refused rather than cut short.
std::optional<eng::Vec2> point(const json& value) {
    if (!value.is_array() || value.size() != 2) return std::nullopt;
    const auto x = finiteNumber(value[0]);
    const auto y = finiteNumber(value[1]);
    if (!x || !y) return std::nullopt;
    return eng::Vec2{static_cast<float>(*x), static_cast<float>(*y)};
}

// Only JSON integers pass: 3.0 is stored as a float and is refused although it is whole. The range
// is tested in long long, so 3000000000 is turned away instead of wrapping to a negative int.
std::optional<int> smallInt(const json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    const auto number = value.get<long long>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

// The touch id lives beside the command key; 0 when absent.
std::string touchId(const json& line, int& id) {
    id = 0;
    if (!line.contains("id")) return {};
    const auto value = smallInt(line["id"]);
    if (!value || *value < 0) return "\"id\" must be a non-negative integer";
    id = *value;
    return {};
}

// Zero seconds is allowed; only negative values and non-numbers fail.
std::string parseWait(const json& value, const json&, Command& out) {
    const auto seconds = finiteNumber(value);
    if (!seconds || *seconds < 0) return "\"wait\" must be a non-negative number of seconds";
    out = Wait{*seconds};
    return {};
}

std::string parseFrames(const json& value, const json&, Command& out) {
    const auto count = smallInt(value);
    if (!count || *count < 0) return "\"frames\" must be a non-negative integer";
    out = Frames{*count};
    return {};
}

std::string parseTap(const json& value, const json& line, Command& out) {
    const auto at = point(value);
    if (!at) return "\"tap\" must be a point [x, y]";
    Tap tap{*at, 0};
    if (auto error = touchId(line, tap.id); !error.empty()) return error;
    out = tap;
    return {};
}

// One body serves "down", "move" and "up". The phase is a template argument, so each instance is a
// plain function that fits the Parser pointer in kKinds.
template <eng::TouchPhase Phase>
std::string parseRawTouch(const json& value, const json& line, Command& out) {
    const auto at = point(value);
    if (!at) return "a touch must be a point [x, y]";
    RawTouch touch{Phase, *at, 0};
    if (auto error = touchId(line, touch.id); !error.empty()) return error;
    out = touch;
    return {};
}

std::string parseSwipe(const json& value, const json& line, Command& out) {
    if (!value.is_object()) return "\"swipe\" must be an object with \"from\", \"to\", \"seconds\"";
    // Unknown keys are refused before the required ones are looked for, so a misspelt "second" is
    // named instead of being reported as a missing "seconds".
    for (const auto& [key, unused] : value.items()) {
        if (key != "from" && key != "to" && key != "seconds")
            return "unknown key \"" + key + "\" in \"swipe\"";
    }
    // contains() has to come first: value is const, and indexing a const object with an absent key
    // is undefined.
    const auto from = value.contains("from") ? point(value["from"]) : std::nullopt;
    const auto to = value.contains("to") ? point(value["to"]) : std::nullopt;
    if (!from || !to) return "\"swipe\" needs points \"from\" and \"to\"";
    const auto seconds = value.contains("seconds") ? finiteNumber(value["seconds"]) : std::nullopt;
    if (!seconds || *seconds < 0) return "\"swipe\" needs a non-negative \"seconds\"";
    Swipe swipe{*from, *to, *seconds, 0};
    if (auto error = touchId(line, swipe.id); !error.empty()) return error;
    out = swipe;
    return {};
}

std::string parsePress(const json& value, const json&, Command& out) {
    // The type test must stay on the left, since get<std::string>() throws for other JSON types.
    if (!value.is_string() || value.get<std::string>().empty())
        return "\"press\" must be a picture file name";
    out = Press{value.get<std::string>()};
    return {};
}

std::string parseKey(const json& value, const json&, Command& out) {
    // Comparing with a literal is simply unequal for numbers, objects and other types, so no type
    // test is needed.
    if (value != "back") return "\"key\" must be \"back\"";
    out = BackKey{};
    return {};
}

std::string parseType(const json& value, const json&, Command& out) {
    if (!value.is_object() || !value.contains("text") || !value["text"].is_string())
        return "\"type\" must be an object with a string \"text\"";
    TypeText type;
    type.text = value["text"].get<std::string>();
    const bool hasTag = value.contains("tag");
    const bool hasPlaceholder = value.contains("placeholder");
    // Equal flags mean that both selectors are present or neither is; either way the target field
    // would be unclear.
    if (hasTag == hasPlaceholder)
        return "\"type\" needs exactly one of \"tag\" and \"placeholder\"";
    // "text" and exactly one selector are known to be present by now, so a size other than 2 means
    // a stray key.
    if (value.size() != 2) return "\"type\" holds only \"text\" and \"tag\" or \"placeholder\"";
    if (hasTag) {
        const auto tag = smallInt(value["tag"]);
        if (!tag) return "\"tag\" must be an integer";
        type.tag = *tag;
    } else {
        if (!value["placeholder"].is_string()) return "\"placeholder\" must be a string";
        // Only this branch changes byTag; the tag branch relies on its default.
        type.byTag = false;
        type.placeholder = value["placeholder"].get<std::string>();
    }
    out = type;
    return {};
}

std::string parseNotify(const json& value, const json&, Command& out) {
    if (!value.is_string()) return "\"notify\" must be a string";
    out = Notify{value.get<std::string>()};
    return {};
}

std::string parseBackground(const json& value, const json&, Command& out) {
    // The comparison is strict about type, so 1 and "true" are refused as well.
    if (value != true) return "\"background\" must be true";
    out = Background{};
    return {};
}

std::string parseForeground(const json& value, const json&, Command& out) {
    if (value != true) return "\"foreground\" must be true";
    out = Foreground{};
    return {};
}

std::string parseCountry(const json& value, const json&, Command& out) {
    if (!value.is_string()) return "\"country\" must be a string";
    out = Country{value.get<std::string>()};
    return {};
}

std::string parsePurchase(const json& value, const json&, Command& out) {
    // A size of 2 with both keys present leaves no room for extra keys, and the contains() tests
    // guard the indexing after them.
    if (!value.is_object() || value.size() != 2 || !value.contains("data") ||
        !value.contains("signature") || !value["data"].is_string() ||
        !value["signature"].is_string())
        return "\"purchase\" must be an object with strings \"data\" and \"signature\"";
    out = Purchase{value["data"].get<std::string>(), value["signature"].get<std::string>()};
    return {};
}

std::string parseDump(const json& value, const json&, Command& out) {
    if (value != "state") return "\"dump\" must be \"state\"";
    out = Dump{};
    return {};
}

std::string parseScreenshot(const json& value, const json&, Command& out) {
    if (!value.is_string() || value.get<std::string>().empty())
        return "\"screenshot\" must be a file name";
    out = Screenshot{value.get<std::string>()};
    return {};
}

// One row of the command table: the key that names the command, the parser for its value, and
// whether "id" may stand beside it.
struct Kind {
    std::string_view key;
    Parser parse;
    bool takesId;
};

// A new command needs a row here. Keys must be unique because findKind returns the first match,
// and takesId must be true for a parser that calls touchId, or parseLine refuses the "id" before
// the parser runs.
constexpr Kind kKinds[] = {
    {"wait", parseWait, false},
    {"frames", parseFrames, false},
    {"tap", parseTap, true},
    {"down", parseRawTouch<eng::TouchPhase::Began>, true},
    {"move", parseRawTouch<eng::TouchPhase::Moved>, true},
    {"up", parseRawTouch<eng::TouchPhase::Ended>, true},
    {"swipe", parseSwipe, true},
    {"press", parsePress, false},
    {"key", parseKey, false},
    {"type", parseType, false},
    {"notify", parseNotify, false},
    {"background", parseBackground, false},
    {"foreground", parseForeground, false},
    {"country", parseCountry, false},
    {"purchase", parsePurchase, false},
    {"dump", parseDump, false},
    {"screenshot", parseScreenshot, false},
};

// The pointer refers to the static table and stays valid; null means the key is unknown.
const Kind* findKind(std::string_view key) {
    for (const auto& kind : kKinds) {
        if (kind.key == key) return &kind;
    }
    return nullptr;
}

// An empty line counts as blank too, since nothing is found in it.
bool isBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

ParsedLine parseLine(std::string_view line) {
    // Blank with an empty error is a success. The failures below also carry Blank, so a caller
    // must look at the error to tell them apart.
    if (isBlank(line)) return {Blank{}, {}};
    // The final false turns exceptions off; malformed text comes back as a discarded value
    // instead.
    const json parsed = json::parse(line.begin(), line.end(), nullptr, false);
    if (parsed.is_discarded()) return {Blank{}, "not valid JSON"};
    if (!parsed.is_object()) return {Blank{}, "a line must be a JSON object"};

    const Kind* kind = nullptr;
    // Finds the one command key, whatever its place beside "id". {"tap": [1, 2], "wait": 1} fails
    // on the second known key, while {"id": 1} leaves kind null and is reported after the loop.
    for (const auto& [key, unused] : parsed.items()) {
        if (key == "id") continue;
        const Kind* found = findKind(key);
        if (!found) return {Blank{}, "unknown command \"" + key + "\""};
        if (kind) return {Blank{}, "more than one command in a line"};
        kind = found;
    }
    if (!kind) return {Blank{}, "no command in the line"};
    // This has to wait until the loop is done, because "id" may be met before the command that
    // decides whether it is allowed.
    if (parsed.contains("id") && !kind->takesId) return {Blank{}, "\"id\" only goes with touches"};

    ParsedLine result;
    // The key came from this object, so the const lookup finds it. On failure result.command keeps
    // its default value.
    result.error = kind->parse(parsed[std::string(kind->key)], parsed, result.command);
    return result;
}

}  // namespace desktop::scenario
