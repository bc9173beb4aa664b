/*
 * Formats log lines printf-style and keeps the newest ones in a bounded in-memory queue, echoing
 * them to stderr while verbose is on. One LogState behind one mutex serves both the writer and the
 * debuglog functions, and its running count lets a reader fetch just the lines added since its
 * last call.
 */
#include "eng/Log.h"

#include "eng/TextFormat.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    std::deque<std::string> lines;
    std::size_t capacity = 1024;
    std::size_t appended = 0;  // total lines ever appended: the sequence number of the next line
    bool verbose = false;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void logv(const char* format, std::va_list args) {
    // Game code logs on every finger move: the common conversions are filled in without
    // vsnprintf, and a line too long for the stack is formatted a second time.
    char buffer[256];
    std::va_list copy;
    // Formatting consumes a va_list, so the first two attempts work on copies and args stays
    // unread for the long-line pass.
    va_copy(copy, args);
    int n = formatSimple(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (n < 0) {
        va_copy(copy, args);
        n = std::vsnprintf(buffer, sizeof buffer, format, copy);
        va_end(copy);
    }
    std::string line;
    if (n > 0 && static_cast<std::size_t>(n) < sizeof buffer) {
        line.assign(buffer, static_cast<std::size_t>(n));
    } else if (n > 0) {
        // n excludes the terminator: a 300-character line resizes to 300 and vsnprintf is given
        // 301, its final zero landing on the string's own terminator.
        line.resize(static_cast<std::size_t>(n));
        std::vsnprintf(line.data(), line.size() + 1, format, args);
    }

    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.verbose) std::fprintf(stderr, "%s\n", line.c_str());
    s.lines.push_back(std::move(line));
    ++s.appended;
    while (s.lines.size() > s.capacity) s.lines.pop_front();
}

void log(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    logv(format, args);
    va_end(args);
}

namespace debuglog {

void setVerbose(bool verbose) {
    std::lock_guard lock(state().mutex);
    state().verbose = verbose;
}

void setCapacity(std::size_t lines) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.capacity = lines == 0 ? 1 : lines;
    while (s.lines.size() > s.capacity) s.lines.pop_front();
}

std::vector<std::string> lines() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return {s.lines.begin(), s.lines.end()};
}

std::vector<std::string> linesSince(std::size_t& sequence) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::size_t first = s.appended - s.lines.size();  // sequence number of the oldest kept line
    std::size_t from = sequence < first ? first : sequence;
    std::vector<std::string> out;
    for (std::size_t i = from; i < s.appended; ++i) out.push_back(s.lines[i - first]);
    sequence = s.appended;
    return out;
}

bool contains(const std::string& text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    for (const auto& line : s.lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

void clear() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // appended is left alone, so sequence numbers held by callers still work after clearing.
    s.lines.clear();
}

}  // namespace debuglog
}  // namespace eng
