#pragma once
// printf-style texts for labels and boxes; the formats are the game's own fixed strings.

#include <string>

/// The text of `format` filled with the arguments (at most 255 bytes are kept).
[[nodiscard]] std::string HudText(const char* format, ...) __attribute__((format(printf, 1, 2)));
