#include "WindowAutoplay.h"

namespace host {

WindowAutoplay::WindowAutoplay(int event, bool on) : player_(event, 1.0f / 60), on_(on) {
    SDL_AddEventWatch(&WindowAutoplay::watch, this);
}

WindowAutoplay::~WindowAutoplay() {
    SDL_DelEventWatch(&WindowAutoplay::watch, this);
}

// Runs while SDL pumps events, before the window hands them to the game: it only notes what
// happened, and the bot lets go at the next frame's end.
int WindowAutoplay::watch(void* self, SDL_Event* event) {
    auto& autoplay = *static_cast<WindowAutoplay*>(self);
    const bool f9 =
        event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_F9 && event->key.repeat == 0;
    const bool touch = event->type == SDL_MOUSEBUTTONDOWN || event->type == SDL_FINGERDOWN;
    if (f9) {
        autoplay.on_ = !autoplay.on_;
        if (!autoplay.on_) autoplay.stopPending_ = true;
    } else if (touch && autoplay.on_) {
        autoplay.on_ = false;
        autoplay.stopPending_ = true;
    }
    return 1;
}

void WindowAutoplay::afterFrame() {
    if (stopPending_) {
        stopPending_ = false;
        player_.stop();
    }
    if (on_) player_.frame();
}

}  // namespace host
