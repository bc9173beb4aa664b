#pragma once
// TrueType text. The content size and the line layout are measured with FreeType from the font
// file itself, so layout is the same with and without a window. Font choice: a name ending in
// ".ttf" is an asset file; "Arial" (and any other name) is Liberation Sans; text containing Hangul
// is set in Nanum Gothic whatever the name. Anchor (0.5, 0.5).

#include <memory>
#include <string>
#include <vector>

#include "eng/Node.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

/// One laid-out line, in the label's own points (origin at the lower left of its content).
struct TextLine {
    std::string text;    ///< UTF-8, without the newline
    float x = 0;         ///< left edge of the line's ink box origin (pen start)
    float baseline = 0;  ///< y of the baseline
    float width = 0;     ///< advance width of the line
};

class Label : public Node {
  public:
    /// A label with `text` (UTF-8, "\n" breaks lines) in `font` at `fontSize` points. Null when
    /// no font file can be opened (logged).
    [[nodiscard]] static std::shared_ptr<Label> create(const std::string& text,
                                                       const std::string& font, float fontSize);

    /// An empty label without a font; prefer create().
    Label();

    /// Re-measures only when the text differs.
    void setString(const std::string& text);
    [[nodiscard]] const std::string& string() const { return text_; }
    /// A font name or a ".ttf" asset path; false (font unchanged) when it cannot be opened.
    bool setFontName(const std::string& font);
    [[nodiscard]] const std::string& fontName() const { return font_; }
    void setFontSize(float size);
    [[nodiscard]] float fontSize() const { return fontSize_; }
    /// Horizontal alignment of the lines inside the content box (default centre).
    void setAlignment(TextAlign align);
    [[nodiscard]] TextAlign alignment() const { return align_; }

    /// The font file the current text is set in (full path); what renderers must rasterise with.
    [[nodiscard]] const std::string& fontFile() const { return fontFile_; }
    /// The lines as laid out for the content size.
    [[nodiscard]] const std::vector<TextLine>& lines() const { return lines_; }
    /// Distance between baselines, points.
    [[nodiscard]] float lineHeight() const { return lineHeight_; }

    void draw(Renderer& renderer, const DrawState& state) override;

  private:
    bool relayout();

    std::string text_;
    std::string font_;
    std::string fontFile_;
    float fontSize_ = 12;
    TextAlign align_ = TextAlign::Center;
    std::vector<TextLine> lines_;
    float lineHeight_ = 0;
};

/// The font file for a font name and a text (the rule above); empty when none exists.
[[nodiscard]] std::string resolveFontFile(const std::string& font, const std::string& text);

}  // namespace eng
