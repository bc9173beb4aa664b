#pragma once
// The server's log: one event per line of key=value pairs, so a log collector can split any line
// without knowing its event: `time=... level=... instance=... event=... key=value ...`. A value
// with a space, a quote, '=' or a control byte is quoted and escaped, so request text can never
// start a line or a key of its own.

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LogSink.h"

namespace server {

enum class LogLevel { Info, Warn, Error };

struct LogField {
    std::string_view key;
    std::string value;
};

/// One line, without its newline: time (UTC, milliseconds), level, instance, event, then `fields`.
std::string FormatLogLine(std::chrono::system_clock::time_point at, LogLevel level,
                          std::string_view instance, std::string_view event,
                          const std::vector<LogField>& fields);

/// `value` as a logfmt value: bare when it is made of safe characters only, else quoted.
std::string LogValue(std::string_view value);

class StructuredLog {
  public:
    /// `out` must outlive the log; each line is written whole with one call.
    StructuredLog(std::FILE* out, std::string instance);

    void write(LogLevel level, std::string_view event, const std::vector<LogField>& fields);
    /// Named once the listening port is known, so instances on one host tell apart.
    void setInstance(std::string instance);

    /// A sink for free-text lines of the server's parts, each an event `event` with `msg`.
    LogSink sink(LogLevel level, std::string event);

  private:
    std::FILE* out_;
    std::mutex mutex_;
    std::string instance_;
};

}  // namespace server
