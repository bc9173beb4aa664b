/*
 * Splits log lines into key and value pairs. LogLinesOf() cuts the text into lines and hands each
 * to ParseLogLine(), which walks it with one index and lets QuotedValue() move that index past a
 * quoted value. An empty optional from either helper rejects the whole line.
 */
#include "LogLines.h"

#include <algorithm>
#include <sstream>

namespace testing_server {

namespace {

// A quoted value from just after its opening quote; `i` ends past the closing one.
std::optional<std::string> QuotedValue(const std::string& line, std::size_t& i) {
    std::string value;
    for (; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\') {
            value += line[i];
            continue;
        }
        // A backslash at the very end has nothing to escape, so the value was never closed.
        if (++i == line.size()) return std::nullopt;
        const char e = line[i];
        if (e == 'x' && i + 2 < line.size()) {
            // Two hex digits make one byte: \x1b becomes the byte 27.
            value += static_cast<char>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            value += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
        }
    }
    if (i == line.size()) return std::nullopt;
    ++i;
    return value;
}

}  // namespace

std::optional<LogFields> ParseLogLine(const std::string& line) {
    LogFields fields;
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t equals = line.find('=', i);
        if (equals == std::string::npos) return std::nullopt;
        const std::string key = line.substr(i, equals - i);
        if (key.empty() || key.find(' ') != std::string::npos || fields.count(key)) {
            return std::nullopt;
        }
        i = equals + 1;
        std::optional<std::string> value;
        if (i < line.size() && line[i] == '"') {
            // The index is passed by reference, already moved past the opening quote.
            value = QuotedValue(line, ++i);
        } else {
            const std::size_t end = std::min(line.find(' ', i), line.size());
            value = line.substr(i, end - i);
            if (value->find('"') != std::string::npos) value.reset();
            i = end;
        }
        if (!value) return std::nullopt;
        fields[key] = *value;
        // After a value only a space may follow, and it is skipped here: in "a=1 b=2" the index
        // goes from 3 to 4.
        if (i < line.size() && line[i++] != ' ') return std::nullopt;
    }
    return fields;
}

std::vector<LogFields> LogLinesOf(const std::string& text) {
    std::vector<LogFields> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        lines.push_back(ParseLogLine(line).value_or(LogFields{{"unreadable", line}}));
    }
    return lines;
}

}  // namespace testing_server
