/*
 * Turns a finished request's record into one structured log line. The returned logger first
 * decides whether the request is a problem, drops it if only problems are wanted, and otherwise
 * formats its fields and hands them to the log.
 */
#include "RequestLogLine.h"

#include <cstdio>
#include <string>
#include <vector>

namespace server {

namespace {

std::string Milliseconds(std::chrono::microseconds duration) {
    char text[32];
    // Three decimals keep the full microsecond: 1234 becomes "1.234".
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(duration.count()) / 1000.0);
    return text;
}

// Long unknown paths are someone's probing, not worth a kilobyte of log each.
std::string RouteText(std::string_view path) {
    constexpr std::size_t kMax = 80;
    return path.size() <= kMax ? std::string(path) : std::string(path.substr(0, kMax)) + "...";
}

}  // namespace

RequestLogger RequestLogLines(StructuredLog& log, bool everyRequest) {
    return [&log, everyRequest](const RequestRecord& r) {
        // A note alone makes a problem, so a 200 reply with a note is still written, as a warning,
        // when everyRequest is false.
        const bool problem = r.status >= 400 || !r.notes.empty();
        if (!everyRequest && !problem) return;
        const LogLevel level = r.status >= 500 ? LogLevel::Error
                               : problem       ? LogLevel::Warn
                                               : LogLevel::Info;
        std::vector<LogField> fields{{"method", std::string(r.method)},
                                     {"route", RouteText(r.path)},
                                     {"status", std::to_string(r.status)},
                                     {"duration_ms", Milliseconds(r.duration)},
                                     {"client", std::string(r.client)}};
        // The field is left out, not written empty, when there are no notes.
        if (!r.notes.empty()) fields.push_back({"note", std::string(r.notes)});
        log.write(level, "request", fields);
    };
}

}  // namespace server
