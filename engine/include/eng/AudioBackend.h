#pragma once
// What plays sound: the SDL host implements this over its mixer; tests and the headless runner use
// RecordingAudioBackend, which plays nothing and writes every call down in order.

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

/// File names are asset names (see Assets.h); the backend resolves them. Volumes are 0..1,
/// already clamped by the engine. Every call comes from the main thread.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual void preloadEffect(const std::string& file) = 0;
    /// Starts the effect once and returns a non-zero id for stopEffect, or 0 when it cannot play.
    virtual unsigned playEffect(const std::string& file) = 0;
    /// Ignores ids that have finished or never existed.
    virtual void stopEffect(unsigned id) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    virtual void setEffectsVolume(float volume) = 0;

    /// Replaces any music playing. `loop` repeats it forever.
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    /// Restarts the current music from its beginning and plays it.
    virtual void rewindMusic() = 0;
    /// `release` also frees the loaded track.
    virtual void stopMusic(bool release) = 0;
    [[nodiscard]] virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    /// Stops everything and frees every loaded sound.
    virtual void end() = 0;
};

/// Plays nothing; keeps one line per call, e.g. "preload Sounds/button.ogg", "play
/// Sounds/button.ogg", "stop 3", "unload Sounds/button.ogg", "effects volume 0.50", "music play
/// Sounds/bgm.ogg loop" (or "once"), "music pause", "music resume", "music rewind", "music stop",
/// "music stop release", "music volume 0.25", "end". Sound names not found among the assets are
/// also noted as missing assets.
class RecordingAudioBackend final : public AudioBackend {
  public:
    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file) override;
    void stopEffect(unsigned id) override;
    void unloadEffect(const std::string& file) override;
    void setEffectsVolume(float volume) override;
    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    void stopMusic(bool release) override;
    [[nodiscard]] bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    void end() override;

    /// Every call so far, oldest first.
    [[nodiscard]] const std::vector<std::string>& calls() const { return calls_; }
    /// Calls recorded since `sequence` (a count of calls), and the count to pass next time.
    [[nodiscard]] std::vector<std::string> callsSince(std::size_t& sequence) const;
    void clear() { calls_.clear(); }

  private:
    void record(std::string line) { calls_.push_back(std::move(line)); }

    std::vector<std::string> calls_;
    std::string music_;  // the loaded track, empty when none
    bool musicPlaying_ = false;
    unsigned nextId_ = 1;
};

}  // namespace eng
