#pragma once
// The engine's debug log: printf-style lines kept in a ring buffer that tests can read, and echoed
// to stderr when verbose. Nothing is ever written to files.

#include <cstdarg>
#include <cstddef>
#include <string>
#include <vector>

namespace eng {

/// Appends one formatted line to the debug log. Safe to call from any thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logv(const char* format, std::va_list args);

namespace debuglog {
/// Echo every line to stderr (the desktop host's --verbose).
void setVerbose(bool verbose);
/// Lines kept; older lines are dropped first. Default 1024.
void setCapacity(std::size_t lines);
/// The kept lines, oldest first.
std::vector<std::string> lines();
/// Lines appended since the given sequence number, and the number to pass next time.
std::vector<std::string> linesSince(std::size_t& sequence);
/// Whether any kept line contains `text`.
bool contains(const std::string& text);
void clear();
}  // namespace debuglog

}  // namespace eng
