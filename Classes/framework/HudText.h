#pragma once
// printf-style texts for labels and boxes; the formats are the game's own fixed strings.

#include <string>

namespace eng {
class Label;
}

/// The text of `format` filled with the arguments (at most 255 bytes are kept).
[[nodiscard]] std::string HudText(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Sets `label` (may be null) to the filled-in text. Labels refreshed every frame mostly show
/// the same text again: that case costs no allocation and no layout.
void SetHudText(eng::Label* label, const char* format, ...) __attribute__((format(printf, 2, 3)));
