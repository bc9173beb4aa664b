/*
 * Passes sound calls on to an exchangeable backend and remembers what the game asked for: the
 * preloaded effects, the current music and the volumes. handOver() replays that record to a new
 * backend, so a call that changes any of it must update the record as well as the backend.
 * backend_ is set from construction on and setBackend() replaces null with a recording one, which
 * is why the calls go through it unchecked.
 */
#include "eng/AudioEngine.h"

#include <algorithm>

namespace eng {

namespace {
// NaN falls to silence rather than reaching a mixer.
float clampVolume(float volume) {
    return volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
}
}  // namespace

AudioEngine& AudioEngine::shared() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<RecordingAudioBackend>()) {}
AudioEngine::~AudioEngine() = default;

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    // Only a volume the game changed is handed on, so a fresh recording starts empty.
    if (effectsVolume_ != 1.0f) backend_->setEffectsVolume(effectsVolume_);
    if (musicVolume_ != 1.0f) backend_->setMusicVolume(musicVolume_);
}

// Null when the current backend is of another kind.
RecordingAudioBackend* AudioEngine::recording() {
    return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

// The pause comes after playMusic, since it needs a tune to act on. Effects already sounding are
// not carried over.
void AudioEngine::handOver(std::unique_ptr<AudioBackend> backend) {
    setBackend(std::move(backend));
    for (const std::string& file : preloaded_) backend_->preloadEffect(file);
    if (music_.file.empty()) return;
    backend_->playMusic(music_.file, music_.loop);
    if (music_.paused) backend_->pauseMusic();
}

void AudioEngine::preloadEffect(const std::string& file) {
    preloaded_.insert(file);
    backend_->preloadEffect(file);
}
unsigned AudioEngine::playEffect(const std::string& file) {
    return backend_->playEffect(file);
}
void AudioEngine::stopEffect(unsigned id) {
    backend_->stopEffect(id);
}
void AudioEngine::unloadEffect(const std::string& file) {
    // Forgotten here too, or a later handOver() would load the effect again.
    preloaded_.erase(file);
    backend_->unloadEffect(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = {file, loop, false};
    backend_->playMusic(file, loop);
}
void AudioEngine::pauseBackgroundMusic() {
    if (!music_.file.empty()) music_.paused = true;
    backend_->pauseMusic();
}
void AudioEngine::resumeBackgroundMusic() {
    music_.paused = false;
    backend_->resumeMusic();
}
void AudioEngine::rewindBackgroundMusic() {
    backend_->rewindMusic();
}
void AudioEngine::stopBackgroundMusic(bool release) {
    music_ = {};
    backend_->stopMusic(release);
}
bool AudioEngine::isBackgroundMusicPlaying() const {
    return backend_->isMusicPlaying();
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    backend_->setMusicVolume(musicVolume_);
}

// The volumes survive this, while the preloads and the music are forgotten, so a later handOver()
// has none to replay.
void AudioEngine::end() {
    preloaded_.clear();
    music_ = {};
    backend_->end();
}

}  // namespace eng
