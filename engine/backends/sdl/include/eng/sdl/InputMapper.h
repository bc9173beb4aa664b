#pragma once
// SDL events to engine input: the left mouse button is touch 0 (moves only while held), fingers
// are touches with small ids of their own, Esc / Android back / Backspace outside an edit box are
// the back key, and typing goes to the focused edit box through SDL text input (input-method
// composition included). Everything is queued on the director and dispatched next frame.

#include <cstdint>
#include <map>
#include <string>

#include "eng/Geometry.h"

union SDL_Event;

namespace eng {
class Director;
}

namespace eng::sdl {

class InputMapper {
  public:
    /// Borrows `director`. Points are converted for a window of `logicalSize` points.
    InputMapper(Director& director, Size logicalSize);

    void setLogicalSize(Size size) { size_ = size; }
    /// Handles one event; false when it is not input this mapper knows.
    bool handle(const SDL_Event& event);
    /// Starts SDL text input while an edit box has focus and stops it after; call once a frame.
    void syncTextInput();
    /// Text the input method is composing (not yet committed), for the renderer.
    [[nodiscard]] const std::string& composition() const { return composition_; }

  private:
    bool handleKey(const SDL_Event& event);
    int touchIdFor(std::int64_t finger, bool allocate);

    Director& director_;
    Size size_;
    bool mouseDown_ = false;
    bool textInput_ = false;
    std::string composition_;
    std::map<std::int64_t, int> fingers_;  // SDL finger id -> engine touch id
};

}  // namespace eng::sdl
