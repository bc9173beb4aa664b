/*
 * Converts property list nodes to C++ values, strictly: a node of the wrong element type or with
 * malformed text gives an empty optional, not a default. value() finds an entry's node in a dict,
 * and the typed readers take it from there, so an absent key passes through them as an empty
 * result too.
 */
#include "Plist.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace eng::plist {

namespace {

bool isNamed(pugi::xml_node node, std::string_view name) {
    return node && std::string_view(node.name()) == name;
}

// The whole text must be the number: "12abc" is malformed, not 12.
std::optional<double> parseNumber(std::string_view text) {
    // strtod() needs a terminated string, which a string_view does not promise.
    std::string s(text);
    const char* begin = s.c_str();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(begin, &end);
    // strtod() also accepts "inf" and "nan", so the finite check is needed besides the range
    // check.
    if (end == begin || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end != '\0') return std::nullopt;
    return v;
}

}  // namespace

pugi::xml_node value(pugi::xml_node dict, std::string_view key) {
    pugi::xml_node found;
    forEachEntry(dict, [&](std::string_view k, pugi::xml_node v) {
        // When a key occurs twice, the first entry that has a value wins.
        if (!found && k == key) found = v;
    });
    return found;
}

std::optional<double> number(pugi::xml_node node) {
    if (!isNamed(node, "real") && !isNamed(node, "integer")) return std::nullopt;
    return parseNumber(node.child_value());
}

std::optional<long long> integer(pugi::xml_node node) {
    if (!isNamed(node, "integer")) return std::nullopt;
    const auto v = parseNumber(node.child_value());
    // The limit lies just below 2^53, about 9.007e15, up to which a double holds whole numbers
    // exactly. "12.0" passes as 12, while "12.5" is rejected.
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 9.0e15) return std::nullopt;
    return static_cast<long long>(*v);
}

std::optional<bool> boolean(pugi::xml_node node) {
    if (isNamed(node, "true")) return true;
    if (isNamed(node, "false")) return false;
    return std::nullopt;
}

std::optional<std::pair<double, double>> point(pugi::xml_node node) {
    if (!isNamed(node, "string")) return std::nullopt;
    std::string_view text = node.child_value();
    const auto open = text.find('{');
    const auto comma = text.find(',');
    const auto close = text.find('}');
    if (open == std::string_view::npos || comma == std::string_view::npos ||
        close == std::string_view::npos || !(open < comma && comma < close))
        return std::nullopt;
    // Only spaces may surround the braces.
    if (text.find_first_not_of(" \t") != open || text.find_last_not_of(" \t") != close)
        return std::nullopt;
    // For "{10, -2.5}" the marks are at 0, 3 and 9, giving "10" and " -2.5"; strtod() skips the
    // leading space. In "{1,2,3}" the second part is "2,3", which is refused.
    const auto x = parseNumber(text.substr(open + 1, comma - open - 1));
    const auto y = parseNumber(text.substr(comma + 1, close - comma - 1));
    if (!x || !y) return std::nullopt;
    return std::pair{*x, *y};
}

}  // namespace eng::plist
