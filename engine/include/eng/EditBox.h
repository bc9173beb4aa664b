#pragma once
// A one-line text input over a nine-slice background picture. The model lives here; a host
// (window or headless) drives it through beginEditing()/insertText()/deleteBackward()/
// endEditing(). A touch that begins and ends on a visible edit box of the running scene is claimed
// like a menu touch and starts editing; a touch beginning elsewhere ends it (focus loss).
// The delegate hears "text changed" once per editing session, when editing ends, with the final
// text. Anchor (0.5, 0.5).

#include <cstddef>
#include <memory>
#include <string>

#include "eng/Node.h"
#include "eng/Texture.h"

namespace eng {

class EditBox;

/// Told about an edit box's editing sessions. Borrowed by the box: it must outlive it or be
/// cleared with setDelegate(nullptr).
class EditBoxDelegate {
  public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* /*box*/) {}
    virtual void editBoxEditingDidEnd(EditBox* /*box*/) {}
    /// Once per session, when editing ends, with the final text.
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) = 0;
    /// The return key ended the session (after editBoxTextChanged).
    virtual void editBoxReturn(EditBox* /*box*/) {}
};

enum class ReturnKey { Default, Done, Send, Search, Go };
enum class InputFlag { Text, Password };

class EditBox : public Node {
  public:
    /// An edit box of `size` points over the nine-slice picture `background` (its centre third
    /// stretches, corners keep their size). Null when the picture is missing.
    [[nodiscard]] static std::shared_ptr<EditBox> create(Size size, const std::string& background);

    /// A box without a background; prefer create().
    EditBox();
    ~EditBox() override;

    /// Replaces the text (cut to the maximum length); reports nothing.
    void setText(const std::string& text);
    [[nodiscard]] const std::string& text() const { return text_; }
    /// Shown (in the placeholder colour) while the text is empty.
    void setPlaceholder(const std::string& text) { placeholder_ = text; }
    [[nodiscard]] const std::string& placeholder() const { return placeholder_; }
    /// Font name or ".ttf" asset, chosen as for labels (Hangul text uses the Korean font).
    void setFontName(const std::string& font) { font_ = font; }
    [[nodiscard]] const std::string& fontName() const { return font_; }
    /// Points.
    void setFontSize(float size) { fontSize_ = size; }
    [[nodiscard]] float fontSize() const { return fontSize_; }
    /// Colour of the text (and of the placeholder, separately).
    void setFontColor(Color3 color) { fontColor_ = color; }
    [[nodiscard]] Color3 fontColor() const { return fontColor_; }
    void setPlaceholderFontColor(Color3 color) { placeholderColor_ = color; }
    [[nodiscard]] Color3 placeholderFontColor() const { return placeholderColor_; }
    /// Characters (UTF-8 code points) kept at most; 0 = no limit.
    void setMaxLength(std::size_t length);
    [[nodiscard]] std::size_t maxLength() const { return maxLength_; }
    /// Password mode shows dots; the text itself is kept as typed.
    void setInputFlag(InputFlag flag) { inputFlag_ = flag; }
    [[nodiscard]] InputFlag inputFlag() const { return inputFlag_; }
    /// The label of the keyboard's return key (hosts with a soft keyboard show it).
    void setReturnType(ReturnKey key) { returnKey_ = key; }
    [[nodiscard]] ReturnKey returnType() const { return returnKey_; }
    /// Borrowed; see EditBoxDelegate.
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    [[nodiscard]] EditBoxDelegate* delegate() const { return delegate_; }
    /// What is shown: the text (one dot per character in password mode) or, when the text is
    /// empty, the placeholder.
    [[nodiscard]] std::string displayText() const;
    [[nodiscard]] bool isShowingPlaceholder() const { return text_.empty(); }
    /// The nine-slice picture.
    [[nodiscard]] const std::shared_ptr<Texture>& background() const { return background_; }

    // ---- host hooks ----
    /// Starts a session (focus). The director remembers the focused box; beginning one ends any
    /// other session first. No effect while already editing.
    void beginEditing();
    /// Appends UTF-8 text at the end, up to the maximum length. Only while editing.
    void insertText(const std::string& utf8);
    /// Removes the last character. Only while editing.
    void deleteBackward();
    /// Ends the session: reports the final text once. `byReturnKey` also reports the return key.
    /// No effect when not editing.
    void endEditing(bool byReturnKey = false);
    [[nodiscard]] bool isEditing() const { return editing_; }
    /// Whether a window point lies on the box.
    [[nodiscard]] bool containsWorldPoint(Vec2 worldPoint) const;

    void draw(Renderer& renderer, const DrawState& state) override;
    void onExit() override;

  private:
    std::string text_;
    std::string placeholder_;
    std::string font_ = "Arial";
    float fontSize_ = 20;
    Color3 fontColor_ = kWhite;
    Color3 placeholderColor_{128, 128, 128};
    std::size_t maxLength_ = 0;
    InputFlag inputFlag_ = InputFlag::Text;
    ReturnKey returnKey_ = ReturnKey::Default;
    EditBoxDelegate* delegate_ = nullptr;
    std::shared_ptr<Texture> background_;
    bool editing_ = false;
    // The font file for what was last drawn; looked up again only when the shown text changes.
    std::string drawnText_;
    std::string drawnFontFile_;
    std::string drawnFont_;
};

}  // namespace eng
