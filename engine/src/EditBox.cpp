/*
 * Edits a line of UTF-8 text and reports the result to a delegate. Editing lasts from beginEditing
 * to endEditing, and the Director holds the focused box, so starting one box ends another.
 * insertText and deleteBackward act only in between, and the delegate hears of the new text once,
 * at the end. draw fills a command with the text to show, which may be bullets or the placeholder,
 * and the font file found for it.
 */
#include "eng/EditBox.h"

#include "FontMeasure.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Renderer.h"

namespace eng {
namespace {

// Cuts UTF-8 text after `limit` code points (0 = no limit).
std::string truncateCodePoints(const std::string& text, std::size_t limit) {
    if (limit == 0) return text;
    std::size_t i = 0, count = 0;
    while (i < text.size() && count < limit) {
        fonts::nextCodePoint(text, i);
        ++count;
    }
    // i stands on a code point boundary here, so no character is split: with limit 1, "é1" (three
    // bytes) keeps its first two bytes.
    return text.substr(0, i);
}

std::size_t countCodePoints(const std::string& text) {
    std::size_t i = 0, count = 0;
    while (i < text.size()) {
        fonts::nextCodePoint(text, i);
        ++count;
    }
    return count;
}

}  // namespace

EditBox::EditBox() {
    setInputRole(InputRole::Claimer);
    setAnchorPoint({0.5f, 0.5f});
}

EditBox::~EditBox() {
    if (Director* d = Director::current(); d && d->focusedEditBox() == this)
        d->setFocusedEditBox(nullptr);
}

std::shared_ptr<EditBox> EditBox::create(Size size, const std::string& background) {
    auto texture = TextureCache::shared().load(background);
    if (!texture) return nullptr;
    auto box = std::make_shared<EditBox>();
    box->background_ = std::move(texture);
    box->setContentSize(size);
    return box;
}

void EditBox::setText(const std::string& text) {
    text_ = truncateCodePoints(text, maxLength_);
}

void EditBox::setMaxLength(std::size_t length) {
    maxLength_ = length;
    text_ = truncateCodePoints(text_, maxLength_);
}

std::string EditBox::displayText() const {
    if (text_.empty()) return placeholder_;
    if (inputFlag_ == InputFlag::Password) {
        std::string dots;
        // One bullet per code point, not per byte, so "é1" shows two.
        for (std::size_t n = countCodePoints(text_); n > 0; --n) dots += "\u2022";
        return dots;
    }
    return text_;
}

bool EditBox::containsWorldPoint(Vec2 worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect{0, 0, contentSize().width, contentSize().height}.contains(local);
}

void EditBox::beginEditing() {
    if (editing_) return;
    Director& director = Director::shared();
    // The other box ends first, so its delegate's reports come before this box's begin report.
    if (EditBox* other = director.focusedEditBox(); other && other != this) other->endEditing();
    editing_ = true;
    director.setFocusedEditBox(this);
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::insertText(const std::string& utf8) {
    if (!editing_) return;
    // The limit applies to the joined text: with a maximum of 5, "abcd" plus "xyz" becomes
    // "abcdx".
    setText(text_ + utf8);
}

void EditBox::deleteBackward() {
    if (!editing_ || text_.empty()) return;
    // Steps back over continuation bytes to the lead byte, so "é" (C3 A9) is erased whole.
    std::size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
}

void EditBox::endEditing(bool byReturnKey) {
    if (!editing_) return;
    // Cleared before anyone is told, so an endEditing call from a handler returns at once instead
    // of reporting twice.
    editing_ = false;
    if (Director* d = Director::current(); d && d->focusedEditBox() == this)
        d->setFocusedEditBox(nullptr);
    if (Director* d = Director::current()) d->noteEditEnded(*this, text_, byReturnKey);
    // The delegate may remove this box; keep it alive until the reports are done.
    auto keep = weak_from_this().lock();
    EditBoxDelegate* delegate = delegate_;
    if (!delegate) return;
    // Copied so that a setText from the delegate cannot alter the value being reported.
    std::string finalText = text_;
    delegate->editBoxTextChanged(this, finalText);
    if (byReturnKey) delegate->editBoxReturn(this);
    delegate->editBoxEditingDidEnd(this);
}

void EditBox::onExit() {
    endEditing();
    Node::onExit();
}

void EditBox::draw(Renderer& renderer, const DrawState& state) {
    if (state.opacity == 0) return;
    EditBoxCommand command;
    command.state = state;
    command.size = contentSize();
    command.background = background_.get();
    command.text = displayText();
    command.placeholder = isShowingPlaceholder();
    // The font file is resolved again only when the shown text or the font differs from the last
    // draw, or none was found yet.
    if (command.text != drawnText_ || font_ != drawnFont_ || drawnFontFile_.empty()) {
        drawnFontFile_ = resolveFontFile(font_, command.text);
        drawnText_ = command.text;
        drawnFont_ = font_;
    }
    command.fontFile = &drawnFontFile_;
    command.fontSize = fontSize_;
    command.textColor = command.placeholder ? placeholderColor_ : fontColor_;
    command.editing = editing_;
    renderer.drawEditBox(command);
}

}  // namespace eng
