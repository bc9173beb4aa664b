#pragma once
// Sound through SDL_mixer: effects are decoded once per file and played on free channels; one
// music track at a time. A file that cannot be loaded is logged once and then stays silent.

#if __has_include("eng/AudioBackend.h")
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "eng/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng::sdl {

class MixerAudioBackend final : public AudioBackend {
  public:
    /// Opens the audio device (SDL audio is initialised here if needed). Null when there is no
    /// device, in which case the caller keeps the recording backend.
    [[nodiscard]] static std::unique_ptr<MixerAudioBackend> open(std::string& error);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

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

    /// Effects decoded and kept (tests).
    [[nodiscard]] std::size_t loadedEffectCount() const { return chunks_.size(); }
    /// Whether a music track is loaded.
    [[nodiscard]] bool hasMusic() const { return music_ != nullptr; }

  private:
    MixerAudioBackend() = default;
    Mix_Chunk* chunk(const std::string& file);
    void noteUnloadable(const std::string& file, const char* what);
    void freeMusic();

    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> unloadable_;  // logged once each
    std::vector<unsigned> channelIds_;  // effect id playing on each channel, 0 = none
    unsigned nextId_ = 1;
    int volume_ = 128;
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    bool musicLoop_ = true;
    bool musicPaused_ = false;
};

}  // namespace eng::sdl
#endif
