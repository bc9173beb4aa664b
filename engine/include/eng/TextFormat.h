#pragma once
// A printf-style formatter for the handful of conversions the game's per-frame texts and log
// lines use, without vsnprintf's cost. Only a subset: callers fall back to vsnprintf when it
// declines.

#include <cstdarg>
#include <cstddef>

namespace eng {

/// Formats `format` with `args` into `out` (NUL-terminated, at most `size` - 1 characters) when
/// it holds no conversions but %d, %s, %% and %f with an optional 0 flag and precision ("%0.2f",
/// "%.1f"), and the text fits. Returns its length, or -1 (and `args` partly consumed) when it
/// declines; the text is then what vsnprintf would give in the C locale.
int formatSimple(char* out, std::size_t size, const char* format, std::va_list args);

}  // namespace eng
