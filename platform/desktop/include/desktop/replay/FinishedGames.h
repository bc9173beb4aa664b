#pragma once
// The games of a recorded session that were played to their end. A game begins in the first frame
// its event plays after the previous game's end, and is finished once its result panel shows; its
// replay is the session from its start to the last frame the panel showed (a replay cannot begin
// mid-session: the game's state there is not in the file), with the frame the game began in, for
// the window's playback to show it from there. F10 in the window saves the last one; with the
// configuration's keepReplays every one is saved once its panel closes.

#include <optional>
#include <string>

#include "desktop/replay/ReplayCapture.h"

namespace desktop::replay {

class FinishedGames {
  public:
    /// Saves into `folder`/replays; with `keepEach`, every game as its panel closes.
    FinishedGames(Recorder& recorder, std::string folder, bool keepEach);

    /// After each frame (the recorder has heard it). The file kept when a game's panel just
    /// closed with `keepEach`; empty otherwise, or with `error` set when the save failed.
    std::optional<std::string> afterFrame(std::string& error);
    /// Saves the session up to the end of the last finished game; the file, or empty with
    /// `error` naming why not (no game finished yet, or the write failed).
    std::optional<std::string> saveLast(std::string& error);

  private:
    Recorder& recorder_;
    std::string folder_;
    bool keepEach_;
    bool panelShown_ = false;
    const void* event_ = nullptr;  // the event whose game is under way
    std::uint64_t began_ = 0;      // the frame the game under way began in (0: none yet)
    std::uint64_t lastBegan_ = 0;  // the frame the last finished game began in
    bool lastSaved_ = true;        // the last finished game is in a file already (or there is none)
};

/// Whether the running event shows its result panel: its game is over.
[[nodiscard]] bool resultPanelShown();
/// Whether the running event is playing a game (not its menu, not its results).
[[nodiscard]] bool eventPlaying();

/// `folder`/replays/replay-YYYYmmdd-HHMMSS.replay, the folder made; never an existing file.
[[nodiscard]] std::string newReplayFile(const std::string& folder);

}  // namespace desktop::replay
