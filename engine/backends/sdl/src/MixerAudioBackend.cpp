/*
 * Plays effects and one music track through the function table in `mix`. Effects are decoded into
 * chunks_ on first use, and channelIds_ links each mixer channel to the id handed out for the
 * sound started there. Music has its own slot, replaced when another file is asked for. Files that
 * fail to load go into one set shared by effects and music, and are not tried again.
 */
#include "eng/sdl/MixerAudioBackend.h"

#if __has_include("eng/AudioBackend.h")
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "MixerLibrary.h"
#include "eng/Assets.h"
#include "eng/Log.h"

namespace eng::sdl {
namespace {

// Set by the first open(); every other member runs only on a backend that open() made.
const MixerLibrary* mix = nullptr;

constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 64;

// Values outside 0 to 1 are clamped first; with a maximum of 128, 0.5 gives 64 and 1.7 gives 128.
int mixVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& error) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    mix = mixerLibrary(error);
    if (!mix) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->Init(MIX_INIT_OGG);
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend);
    // Sized by the number of channels the mixer actually granted, since channel numbers index this
    // vector.
    backend->channelIds_.assign(std::size_t(mix->AllocateChannels(kFirstChannels)), 0);
    return backend;
}

// end() must come first: chunks and music are freed while the mixer is still open.
MixerAudioBackend::~MixerAudioBackend() {
    end();
    mix->CloseAudio();
    mix->Quit();
}

void MixerAudioBackend::noteUnloadable(const std::string& file, const char* what) {
    if (unloadable_.insert(file).second) {
        log("Audio: cannot load %s %s: %s", what, file.c_str(), SDL_GetError());
        assets::noteMissing(file);
    }
}

Mix_Chunk* MixerAudioBackend::chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    if (unloadable_.count(file)) return nullptr;
    // The final 1 makes the mixer close the file stream itself.
    Mix_Chunk* c = mix->LoadWAV_RW(SDL_RWFromFile(assets::resolve(file).c_str(), "rb"), 1);
    if (!c) {
        noteUnloadable(file, "effect");
        return nullptr;
    }
    chunks_[file] = c;
    return c;
}

void MixerAudioBackend::preloadEffect(const std::string& file) {
    (void)chunk(file);
}

unsigned MixerAudioBackend::playEffect(const std::string& file) {
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    // Takes the first free channel, with no repeats and no time limit.
    int channel = mix->PlayChannelTimed(-1, c, 0, -1);
    if (channel < 0 && int(channelIds_.size()) < kMostChannels) {
        // Every channel busy: open more rather than drop the sound.
        int count = mix->AllocateChannels(std::min(kMostChannels, int(channelIds_.size()) * 2));
        channelIds_.resize(std::size_t(count), 0);
        mix->Volume(-1, volume_);
        channel = mix->PlayChannelTimed(-1, c, 0, -1);
    }
    if (channel < 0) return 0;
    mix->Volume(channel, volume_);
    unsigned id = nextId_++;
    // 0 means that nothing was played, so it is skipped when the counter wraps.
    if (nextId_ == 0) nextId_ = 1;
    // Overwrites the id of the effect that used this channel before, so stopping that older id
    // cannot cut off the new sound.
    channelIds_[std::size_t(channel)] = id;
    return id;
}

void MixerAudioBackend::stopEffect(unsigned id) {
    if (id == 0) return;
    for (std::size_t ch = 0; ch < channelIds_.size(); ++ch)
        if (channelIds_[ch] == id) {
            // The effect may have finished by itself, in which case only the id is cleared.
            if (mix->Playing(int(ch))) mix->HaltChannel(int(ch));
            channelIds_[ch] = 0;
        }
}

void MixerAudioBackend::unloadEffect(const std::string& file) {
    auto it = chunks_.find(file);
    if (it == chunks_.end()) return;
    // A chunk still playing must not be freed under the mixer.
    for (int ch = 0; ch < int(channelIds_.size()); ++ch)
        if (mix->GetChunk(ch) == it->second) mix->HaltChannel(ch);
    mix->FreeChunk(it->second);
    chunks_.erase(it);
}

void MixerAudioBackend::setEffectsVolume(float volume) {
    // Remembered as well as applied, because playEffect() sets it again on the channel it uses.
    volume_ = mixVolume(volume);
    mix->Volume(-1, volume_);
}

void MixerAudioBackend::freeMusic() {
    mix->HaltMusic();
    if (music_) mix->FreeMusic(music_);
    music_ = nullptr;
    musicFile_.clear();
    musicPaused_ = false;
}

void MixerAudioBackend::playMusic(const std::string& file, bool loop) {
    // Asking for the loaded file again skips the load and restarts it from the beginning.
    if (file != musicFile_ || !music_) {
        freeMusic();
        // By now the previous track is gone, so a file known to be bad leaves silence.
        if (unloadable_.count(file)) return;
        music_ = mix->LoadMUS(assets::resolve(file).c_str());
        if (!music_) {
            noteUnloadable(file, "music");
            return;
        }
        musicFile_ = file;
    }
    musicLoop_ = loop;
    musicPaused_ = false;
    mix->HaltMusic();
    if (mix->PlayMusic(music_, loop ? -1 : 1) != 0)
        log("Audio: cannot play %s: %s", file.c_str(), SDL_GetError());
}

void MixerAudioBackend::pauseMusic() {
    if (!music_ || !mix->PlayingMusic()) return;
    mix->PauseMusic();
    musicPaused_ = true;
}

void MixerAudioBackend::resumeMusic() {
    if (!music_ || !musicPaused_) return;
    mix->ResumeMusic();
    musicPaused_ = false;
}

// Also starts a track that was stopped but not released, with the loop setting of the last
// playMusic().
void MixerAudioBackend::rewindMusic() {
    if (!music_) return;
    musicPaused_ = false;
    mix->HaltMusic();
    mix->PlayMusic(music_, musicLoop_ ? -1 : 1);
}

void MixerAudioBackend::stopMusic(bool release) {
    if (release) {
        freeMusic();
        return;
    }
    // The track stays loaded, so playing it again needs no file access.
    mix->HaltMusic();
    musicPaused_ = false;
}

bool MixerAudioBackend::isMusicPlaying() const {
    // The mixer counts paused music as playing, hence the separate flag.
    return music_ && mix->PlayingMusic() && !musicPaused_;
}

void MixerAudioBackend::setMusicVolume(float volume) {
    mix->VolumeMusic(mixVolume(volume));
}

// Leaves the device open and the members empty, so a second call, such as the destructor's, frees
// nothing twice. Channels are halted before their chunks are freed.
void MixerAudioBackend::end() {
    mix->HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0u);
    freeMusic();
    for (auto& [file, c] : chunks_) mix->FreeChunk(c);
    chunks_.clear();
}

}  // namespace eng::sdl
#endif
