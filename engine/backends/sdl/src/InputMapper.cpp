/*
 * Turns SDL events into touches and back keys queued on the director, while typed text and editing
 * keys go straight to the focused edit box. Button and finger state is kept between events, so
 * that each release matches its press and each finger keeps its id. syncTextInput() works apart
 * from the events: it compares the current focus with what SDL was last told and switches text
 * input on a change.
 */
#include "eng/sdl/InputMapper.h"

#include <SDL.h>

#include <algorithm>

#include "eng/Director.h"
#include "eng/EditBox.h"

namespace eng::sdl {
namespace {

constexpr SDL_Scancode kBackKeys[] = {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK};

bool isBackKey(SDL_Scancode code) {
    for (SDL_Scancode k : kBackKeys)
        if (k == code) return true;
    return false;
}

}  // namespace

InputMapper::InputMapper(Director& director, Size logicalSize)
    : director_(director), size_(logicalSize) {}

// Returns the finger's existing id, or -1 for an unknown finger when `allocate` is false, as for a
// move or lift whose press was not seen. With ids 1 and 3 in use, a new finger gets 2.
int InputMapper::touchIdFor(std::int64_t finger, bool allocate) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    // Touch 0 is the mouse; fingers take the lowest id not in use.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& entry) { return entry.second == id; }))
        ++id;
    fingers_[finger] = id;
    return id;
}

bool InputMapper::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touch screens also raise mouse events; the finger events already count.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // A second press without a release, or a release without a press, is swallowed so
            // touch 0 keeps alternating between began and ended.
            if (down == mouseDown_) return true;
            mouseDown_ = down;
            // SDL measures y down from the top and the engine up from the bottom: in a window 720
            // high, mouse y 100 becomes 620.
            Vec2 p{float(e.button.x), size_.height - float(e.button.y)};
            director_.queueTouch(down ? TouchPhase::Began : TouchPhase::Ended, 0, p);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
            director_.queueTouch(TouchPhase::Moved, 0,
                                 {float(e.motion.x), size_.height - float(e.motion.y)});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            bool began = e.type == SDL_FINGERDOWN;
            int id = touchIdFor(e.tfinger.fingerId, began);
            if (id < 0) return false;
            // Finger positions come as fractions of the window, so they are scaled first: (0.25,
            // 0.25) in 1280 by 720 becomes (320, 540).
            Vec2 p{e.tfinger.x * size_.width, (1 - e.tfinger.y) * size_.height};
            TouchPhase phase = began                        ? TouchPhase::Began
                               : e.type == SDL_FINGERMOTION ? TouchPhase::Moved
                                                            : TouchPhase::Ended;
            // `id` was read before this, so the final touch still carries it while the number
            // becomes free for the next finger.
            if (phase == TouchPhase::Ended) fingers_.erase(e.tfinger.fingerId);
            director_.queueTouch(phase, id, p);
            return true;
        }
        case SDL_KEYDOWN:
            return handleKey(e);
        case SDL_TEXTINPUT:
            // Committed text replaces whatever was being composed.
            composition_.clear();
            if (EditBox* box = director_.focusedEditBox()) box->insertText(e.text.text);
            return true;
        case SDL_TEXTEDITING:
            composition_ = e.edit.text;
            return true;
        default:
            return false;
    }
}

bool InputMapper::handleKey(const SDL_Event& e) {
    SDL_Scancode code = e.key.keysym.scancode;
    EditBox* box = director_.focusedEditBox();
    // Handled before the repeat test below, so holding Backspace goes on deleting.
    if (box) {
        if (code == SDL_SCANCODE_BACKSPACE) {
            // While composing, the input method owns Backspace.
            if (composition_.empty()) box->deleteBackward();
            return true;
        }
        if (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) {
            composition_.clear();
            box->endEditing(true);
            return true;
        }
    }
    // A held back key counts once.
    if (e.key.repeat) return false;
    if (isBackKey(code) || (!box && code == SDL_SCANCODE_BACKSPACE)) {
        director_.queueBackKey();
        return true;
    }
    return false;
}

void InputMapper::syncTextInput() {
    EditBox* box = director_.focusedEditBox();
    if (box && !textInput_) {
        Rect r = box->boundingBox();
        Vec2 world = box->parent() ? box->parent()->convertToWorldSpace(r.origin) : r.origin;
        // The SDL rectangle starts at its top edge, so the height is subtracted as well: with a
        // 720 high window, y 100 and height 40 give 580.
        SDL_Rect area{int(world.x), int(size_.height - world.y - r.size.height), int(r.size.width),
                      int(r.size.height)};
        SDL_SetTextInputRect(&area);
        SDL_StartTextInput();
        textInput_ = true;
    } else if (!box && textInput_) {
        SDL_StopTextInput();
        composition_.clear();
        textInput_ = false;
    }
}

}  // namespace eng::sdl
