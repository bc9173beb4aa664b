#pragma once
// Text measurement with FreeType, shared by labels and edit boxes. Faces are opened once per file.

#include <string>
#include <vector>

namespace eng::fonts {

struct LineMetrics {
    std::string text;
    float width = 0;
};

struct TextMetrics {
    std::vector<LineMetrics> lines;
    float ascender = 0;    ///< above the baseline, points
    float descender = 0;   ///< below the baseline, points (positive)
    float lineHeight = 0;  ///< baseline to baseline
};

/// Measures `text` (UTF-8, "\n" separated lines) at `size` points. False when the font file
/// cannot be opened.
bool measure(const std::string& fontFile, float size, const std::string& text, TextMetrics& out);

/// Whether the text holds any Hangul syllable or jamo.
bool containsHangul(const std::string& utf8);

/// Decodes one UTF-8 code point at `i`, advancing it; malformed bytes give U+FFFD.
char32_t nextCodePoint(const std::string& s, std::size_t& i);

}  // namespace eng::fonts
