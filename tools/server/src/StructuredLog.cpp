/*
 * Builds each log line in memory and hands it whole to one stdio stream. FormatLogLine passes the
 * instance, the event and the field values through LogValue, while field keys are appended as
 * given. The mutex covers both the instance name and the stream, so a line carries either the old
 * or the new name and lines from different threads do not mix.
 */
#include "StructuredLog.h"

#include <array>
#include <ctime>

namespace server {

namespace {

// Indexed by the numeric value of LogLevel, so the order must follow the enumerators; a new level
// needs its name here at the same position.
constexpr std::array<std::string_view, 3> kLevelNames{"info", "warn", "error"};

bool IsBare(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-_.:/@+,[]").find(c) != std::string_view::npos;
}

std::string TimeText(std::chrono::system_clock::time_point at) {
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    // Fills the caller's struct instead of a shared static one, so threads may format times at
    // once without a lock.
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis % 1000));
    return text;
}

void AppendEscaped(std::string& out, char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Where char is signed, a UTF-8 byte such as 0xEA would be negative, pass the test against
    // 0x20 and index kHex below zero.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    // 0x1B is written as \x1b. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
    if (byte < 0x20 || byte == 0x7F) {
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
        return;
    }
    out += c;
}

}  // namespace

std::string LogValue(std::string_view value) {
    // An empty value is not bare: it is written as a pair of quotes, so the key still has a
    // visible value.
    bool bare = !value.empty();
    for (char c : value) bare = bare && IsBare(c);
    if (bare) return std::string(value);
    std::string out = "\"";
    for (char c : value) AppendEscaped(out, c);
    out += '"';
    return out;
}

std::string FormatLogLine(std::chrono::system_clock::time_point at, LogLevel level,
                          std::string_view instance, std::string_view event,
                          const std::vector<LogField>& fields) {
    std::string line = "time=" + TimeText(at);
    line += " level=";
    line += kLevelNames[static_cast<std::size_t>(level)];
    line += " instance=" + LogValue(instance);
    line += " event=" + LogValue(event);
    for (const LogField& field : fields) {
        line += ' ';
        line += field.key;
        line += '=';
        line += LogValue(field.value);
    }
    return line;
}

StructuredLog::StructuredLog(std::FILE* out, std::string instance)
    : out_(out), instance_(std::move(instance)) {}

void StructuredLog::write(LogLevel level, std::string_view event,
                          const std::vector<LogField>& fields) {
    // Taken before waiting for the mutex, so the stamp tells when the event happened; lines that
    // had to wait may stand slightly out of time order.
    const auto now = std::chrono::system_clock::now();
    std::lock_guard lock(mutex_);
    std::string line = FormatLogLine(now, level, instance_, event, fields);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fflush(out_);
}

void StructuredLog::setInstance(std::string instance) {
    std::lock_guard lock(mutex_);
    instance_ = std::move(instance);
}

LogSink StructuredLog::sink(LogLevel level, std::string event) {
    // The sink captures this log by pointer, so the log must outlive every copy of it; the event
    // name is owned by the sink.
    return [this, level, event = std::move(event)](const std::string& line) {
        write(level, event, {{"msg", line}});
    };
}

}  // namespace server
