#pragma once
// Reads the server's key=value log lines back in tests, with a reader written apart from the
// server's writer so that a quoting fault in one is not mirrored by the other.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_server {

using LogFields = std::map<std::string, std::string>;

/// The keys and values of one line; nullopt when the line does not split cleanly (a bare value
/// with a quote, a quoted one never closed, a key twice).
std::optional<LogFields> ParseLogLine(const std::string& line);

/// Every non-empty line of `text`; a line that does not split is kept as {"unreadable": line}.
std::vector<LogFields> LogLinesOf(const std::string& text);

}  // namespace testing_server
