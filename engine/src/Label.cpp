/*
 * Picks a font file for a text, measures the text with it and keeps one positioned entry per line
 * for drawing. A change of text, font, size or alignment runs relayout() again, which refreshes
 * the font file, line positions and content size together. draw() measures nothing: it hands those
 * stored results to the renderer.
 */
#include "eng/Label.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "FontMeasure.h"
#include "eng/Assets.h"
#include "eng/Log.h"
#include "eng/Renderer.h"

namespace eng {
namespace {

constexpr const char* kSansFile = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
constexpr const char* kKoreanFile = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

bool endsWithTtf(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return tail == ".ttf";
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string resolveFontFile(const std::string& font, const std::string& text) {
    // Hangul is tested before the requested font, so Korean text gets the Korean face even when
    // the caller named another .ttf. Without that face on disk the normal choice below applies.
    if (fonts::containsHangul(text) && fileExists(kKoreanFile)) return kKoreanFile;
    if (endsWithTtf(font)) {
        std::string path = assets::resolve(font);
        if (fileExists(path)) return path;
        // A missing font file still gives readable text in the default face.
        assets::noteMissing(font);
    }
    return fileExists(kSansFile) ? kSansFile : std::string{};
}

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

std::shared_ptr<Label> Label::create(const std::string& text, const std::string& font,
                                     float fontSize) {
    auto label = std::make_shared<Label>();
    label->text_ = text;
    label->font_ = font;
    label->fontSize_ = fontSize;
    if (!label->relayout()) return nullptr;
    return label;
}

bool Label::relayout() {
    std::string file = resolveFontFile(font_, text_);
    fonts::TextMetrics metrics;
    // No layout field has been written yet at this point, so a failed measurement leaves the
    // previous layout in place.
    if (file.empty() || !fonts::measure(file, fontSize_, text_, metrics)) {
        log("Label: no usable font for \"%s\"", font_.c_str());
        return false;
    }
    fontFile_ = std::move(file);
    lineHeight_ = metrics.lineHeight;
    float width = 0;
    for (const auto& line : metrics.lines) width = std::max(width, line.width);
    width = std::ceil(width);
    // With ascender 20, descender 5, lineHeight 28 and two lines the height is 20 + 5 + 28 = 53.
    // The lines then get y = 33 and y = 5, so the last one sits one descender above the bottom
    // edge.
    float height = std::ceil(metrics.ascender + metrics.descender +
                             metrics.lineHeight * float(metrics.lines.size() - 1));
    lines_.clear();
    for (std::size_t i = 0; i < metrics.lines.size(); ++i) {
        const auto& m = metrics.lines[i];
        float x = align_ == TextAlign::Left     ? 0
                  : align_ == TextAlign::Center ? (width - m.width) / 2
                                                : width - m.width;
        lines_.push_back(
            {m.text, x, height - metrics.ascender - metrics.lineHeight * float(i), m.width});
    }
    setContentSize({width, height});
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

bool Label::setFontName(const std::string& font) {
    std::string previous = font_;
    font_ = font;
    if (relayout()) return true;
    // The old name goes back before the second relayout(), so that font_ and the layout agree
    // again.
    font_ = previous;
    relayout();
    return false;
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void Label::setAlignment(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    relayout();
}

void Label::draw(Renderer& renderer, const DrawState& state) {
    if (text_.empty() || state.opacity == 0 || fontFile_.empty()) return;
    LabelCommand command;
    command.state = state;
    // The command borrows text_ and fontFile_ by address, so it must not outlive this label.
    command.text = &text_;
    command.fontFile = &fontFile_;
    command.fontSize = fontSize_;
    command.size = contentSize();
    command.lines = lines_;
    renderer.drawLabel(command);
}

}  // namespace eng
