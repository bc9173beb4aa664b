#pragma once
// The game's sound API: effects and one background music track, over a replaceable backend.

#include <memory>
#include <set>
#include <string>

#include "eng/AudioBackend.h"

namespace eng {

class AudioEngine {
  public:
    /// The process-wide engine; starts with a RecordingAudioBackend.
    static AudioEngine& shared();

    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    /// Replaces the backend (the desktop host at start-up, tests). The current volumes are handed
    /// to the new one. Null installs a fresh RecordingAudioBackend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    /// Replaces the backend while the game runs (a sound device opened after the first frame):
    /// besides the volumes, the effects preloaded so far are preloaded again and the music track
    /// started and not stopped is started on the new backend, paused if it was paused.
    void handOver(std::unique_ptr<AudioBackend> backend);
    /// Borrowed; valid until the next setBackend().
    [[nodiscard]] AudioBackend& backend() { return *backend_; }
    /// The backend when it is the recording one, else null.
    [[nodiscard]] RecordingAudioBackend* recording();

    /// `file` is an asset name such as "Sounds/button.ogg".
    void preloadEffect(const std::string& file);
    /// Returns an id for stopEffect(), 0 when the effect could not start.
    unsigned playEffect(const std::string& file);
    /// Stops one playing effect; an id that has finished or was never given is ignored.
    void stopEffect(unsigned id);
    /// Frees the loaded effect; playing it later loads it again.
    void unloadEffect(const std::string& file);

    /// Starts `file` as the one music track, replacing the current one.
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    /// Plays the current track again from its start.
    void rewindBackgroundMusic();
    /// `release` also frees the track.
    void stopBackgroundMusic(bool release = false);
    [[nodiscard]] bool isBackgroundMusicPlaying() const;

    /// Volumes are 0..1; values outside are clamped. Both start at 1.
    void setEffectsVolume(float volume);
    [[nodiscard]] float effectsVolume() const { return effectsVolume_; }
    void setBackgroundMusicVolume(float volume);
    [[nodiscard]] float backgroundMusicVolume() const { return musicVolume_; }

    /// Stops and frees everything. The engine stays usable afterwards.
    void end();

  private:
    struct Music {
        std::string file;  ///< empty: no track started
        bool loop = true;
        bool paused = false;
    };

    std::unique_ptr<AudioBackend> backend_;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    std::set<std::string> preloaded_;
    Music music_;
};

}  // namespace eng
