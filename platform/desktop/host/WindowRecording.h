#pragma once
// The window keeps a replay of its session as it plays: each frame's time rounded to the ticks
// the file keeps (so the game runs with exactly the times it records), the input, the store's
// results and the server's replies. F10 saves the session up to the end of the last finished
// game (the last frame its result panel showed) into the data folder's replays/; with the
// configuration's keepReplays every finished game is saved there once its panel closes; with
// --record FILE the whole session is written there at exit.

#include <SDL.h>

#include <memory>
#include <string>

#include "desktop/replay/FinishedGames.h"
#include "desktop/replay/ReplayCapture.h"
#include "desktop/replay/ReplayFile.h"

namespace eng::sdl {
class SdlRenderer;
}

namespace host {

class WindowRecording {
  public:
    /// `file`: --record (empty: none); `keepGames`: save each finished game; `folder`: where
    /// F10 and kept games go.
    WindowRecording(desktop::replay::Header header, std::string file, bool keepGames,
                    std::string folder, eng::sdl::SdlRenderer& renderer);

    /// Wraps the HTTP transport and starts listening: before the first scene is built.
    void attach();
    /// The window's frame driver: the measured time rounded to ticks, one frame, its hash.
    void runFrame(float seconds);
    /// F10; every other event goes on to the window.
    bool handleEvent(const SDL_Event& event);
    /// Writes --record FILE, if one was named; false after naming the problem on stderr.
    bool finish();

  private:
    void tell(const std::string& what, const std::optional<std::string>& file,
              const std::string& error);
    void show(const std::string& text);

    std::unique_ptr<desktop::replay::Recorder> recorder_;
    std::unique_ptr<desktop::replay::FinishedGames> games_;
    desktop::replay::FrameClock clock_;
    std::string file_;
    eng::sdl::SdlRenderer& renderer_;
    std::uint64_t bannerUntil_ = 0;
};

}  // namespace host
