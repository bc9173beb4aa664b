/*
 * Turns tab-separated manifest text into a flat list of entries. parseManifest takes one line at a
 * time: it splits the columns, checks size, recipe and parameters, expands a brace group in the
 * name and appends one entry per value. A rejected line adds an error and parsing goes on, so
 * callers must look at the errors as well as the entries. loadManifest feeds it the bytes of a
 * file.
 */
#include "Manifest.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace assetgen {

std::string Entry::param(const std::string& key, const std::string& fallback) const {
    auto it = params.find(key);
    // A key present with an empty value returns the empty string, not the fallback.
    return it == params.end() ? fallback : it->second;
}

double Entry::number(const std::string& key, double fallback) const {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    try {
        // stod reads a leading number and ignores the rest, so "12px" gives 12; text without a
        // number, or one out of range, throws and ends in the fallback.
        return std::stod(it->second);
    } catch (...) {
        return fallback;
    }
}

namespace {

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, sep)) out.push_back(cur);
    // getline yields no field after a final separator, so it is added here: "a," gives "a" and "".
    // A row that ends in a tab after its height thus has four columns and is reported as missing
    // its recipe.
    if (!s.empty() && s.back() == sep) out.emplace_back();
    return out;
}

std::optional<int> toInt(const std::string& s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string must be consumed, so "12px", " 3" and "" are refused. Negative numbers
    // pass; parseSize does its own range check.
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    // Stepping over the inserted text keeps a value that itself contains the pattern from being
    // expanded again. The pattern must not be empty.
    for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
        s.replace(pos, from.size(), to);
    return s;
}

std::optional<std::map<std::string, std::string>> parseParams(const std::string& text) {
    std::map<std::string, std::string> params;
    if (text.empty() || text == "-") return params;
    for (const auto& item : split(text, ';')) {
        if (item.empty()) continue;
        auto eq = item.find('=');
        // The first '=' divides key from value, so "a=b=c" stores "b=c" under a. A repeated key
        // keeps its last value.
        if (eq == std::string::npos || eq == 0) return std::nullopt;
        params[item.substr(0, eq)] = item.substr(eq + 1);
    }
    return params;
}

// A size column: a positive pixel count, or "-" for files that are not pictures.
std::optional<int> parseSize(const std::string& s) {
    if (s == "-") return 0;
    auto v = toInt(s);
    if (!v || *v <= 0) return std::nullopt;
    return v;
}

}  // namespace

std::vector<std::string> expandGroup(const std::string& group) {
    std::vector<std::string> values;
    auto dots = group.find("..");
    if (dots != std::string::npos) {
        auto lo = toInt(group.substr(0, dots));
        auto hi = toInt(group.substr(dots + 2));
        // Both ends must be whole numbers in rising order, so "3..1" and "1..3,5" are malformed;
        // "2..2" gives one value.
        if (!lo || !hi || *lo > *hi) return {};
        for (int i = *lo; i <= *hi; ++i) values.push_back(std::to_string(i));
        return values;
    }
    for (auto& v : split(group, ','))
        if (v.empty())
            return {};
        else
            values.push_back(v);
    return values;
}

Manifest parseManifest(const std::string& text) {
    Manifest m;
    std::istringstream in(text);
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto cols = split(line, '\t');
        auto fail = [&](const std::string& why) {
            m.errors.push_back("line " + std::to_string(lineNo) + ": " + why);
        };
        if (cols.size() < 4 || cols.size() > 5) {
            fail("expected 4 or 5 tab-separated columns");
            continue;
        }
        auto w = parseSize(cols[1]);
        auto h = parseSize(cols[2]);
        auto params = parseParams(cols.size() == 5 ? cols[4] : "");
        // Either both sizes are pixel counts or both are "-"; a picture with one dimension is
        // refused.
        if (!w || !h || (*w == 0) != (*h == 0)) {
            fail("bad size '" + cols[1] + "' x '" + cols[2] + "'");
            continue;
        }
        if (cols[3].empty()) {
            fail("missing recipe");
            continue;
        }
        if (!params) {
            fail("parameters must be key=value pairs separated by ';'");
            continue;
        }
        const std::string& name = cols[0];
        auto open = name.find('{');
        auto close = name.find('}', open == std::string::npos ? 0 : open);
        // A name without braces gets one empty value, so the loop below still makes one entry.
        std::vector<std::string> values{""};
        if (open != std::string::npos) {
            if (close == std::string::npos || name.find('{', open + 1) < close) {
                fail("unbalanced brace group in '" + name + "'");
                continue;
            }
            values = expandGroup(name.substr(open + 1, close - open - 1));
            if (values.empty()) {
                fail("bad brace group in '" + name + "'");
                continue;
            }
        }
        for (const auto& v : values) {
            Entry e;
            // With "ball{1..3}.png" the value 2 gives "ball2.png", and a parameter "label=$n"
            // becomes "2".
            e.name = open == std::string::npos ? name
                                               : name.substr(0, open) + v + name.substr(close + 1);
            e.width = *w;
            e.height = *h;
            e.recipe = cols[3];
            for (const auto& [k, val] : *params) e.params[k] = replaceAll(val, "$n", v);
            m.entries.push_back(std::move(e));
        }
    }
    return m;
}

std::optional<Manifest> loadManifest(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream ss;
    ss << f.rdbuf();
    return parseManifest(ss.str());
}

}  // namespace assetgen
