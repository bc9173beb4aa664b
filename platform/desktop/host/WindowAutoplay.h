#pragma once
// The window's demo mode: the event's bot plays while it is on; F9 switches it on and off, and
// a real touch (a mouse button or a finger going down) hands the game back to the player.

#include <SDL.h>

#include <memory>

#include "desktop/autoplay/LivePlayer.h"

namespace host {

class WindowAutoplay {
  public:
    /// For event 1..6; `on` starts it playing at once (--autoplay).
    WindowAutoplay(int event, bool on);
    ~WindowAutoplay();
    WindowAutoplay(const WindowAutoplay&) = delete;
    WindowAutoplay& operator=(const WindowAutoplay&) = delete;

    /// After each frame: the bot's part of the next one, while it is on.
    void afterFrame();

  private:
    static int watch(void* self, SDL_Event* event);

    desktop::autoplay::LivePlayer player_;
    bool on_;
    bool stopPending_ = false;
};

}  // namespace host
