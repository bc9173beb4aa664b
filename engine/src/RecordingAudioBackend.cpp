/*
 * Plays no sound: each call is recorded as a line of text that callsSince() hands out. Beside the
 * record it keeps a music name and a playing flag, just enough to answer isMusicPlaying() as the
 * calls change it. Calls that start or preload a sound also report a missing file, but carry on
 * regardless.
 */
#include <cstdio>

#include "eng/Assets.h"
#include "eng/AudioBackend.h"

namespace eng {

namespace {

// Two decimals keep the record steady against float noise: 0.504 is written as 0.50.
std::string volumeText(const char* what, float volume) {
    char text[48];
    std::snprintf(text, sizeof text, "%s volume %.2f", what, static_cast<double>(volume));
    return text;
}

// The headless runner's --strict-assets must catch a misspelt sound as it does a picture.
void checkExists(const std::string& file) {
    if (!assets::exists(file)) assets::noteMissing(file);
}

}  // namespace

void RecordingAudioBackend::preloadEffect(const std::string& file) {
    checkExists(file);
    record("preload " + file);
}

unsigned RecordingAudioBackend::playEffect(const std::string& file) {
    checkExists(file);
    record("play " + file);
    // A new id is returned even for a missing file, so the caller's later stopEffect() is recorded
    // in the usual way.
    return nextId_++;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    record("stop " + std::to_string(id));
}

void RecordingAudioBackend::unloadEffect(const std::string& file) {
    record("unload " + file);
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    record(volumeText("effects", volume));
}

void RecordingAudioBackend::playMusic(const std::string& file, bool loop) {
    checkExists(file);
    record("music play " + file + (loop ? " loop" : " once"));
    music_ = file;
    musicPlaying_ = true;
}

void RecordingAudioBackend::pauseMusic() {
    record("music pause");
    musicPlaying_ = false;
}

void RecordingAudioBackend::resumeMusic() {
    record("music resume");
    // Without a music name there is nothing to resume. After stopMusic(false) the name is still
    // known, so this marks the music as playing again.
    musicPlaying_ = !music_.empty();
}

void RecordingAudioBackend::rewindMusic() {
    record("music rewind");
    // Rewinding also sets paused or stopped music playing, as long as it has not been released.
    musicPlaying_ = !music_.empty();
}

void RecordingAudioBackend::stopMusic(bool release) {
    record(release ? "music stop release" : "music stop");
    musicPlaying_ = false;
    if (release) music_.clear();
}

bool RecordingAudioBackend::isMusicPlaying() const {
    return musicPlaying_;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    record(volumeText("music", volume));
}

void RecordingAudioBackend::end() {
    record("end");
    music_.clear();
    musicPlaying_ = false;
}

// `sequence` is the caller's own read position, so several readers can follow the record
// independently. With 5 calls and a position of 3 it returns the fourth and fifth and moves the
// position to 5.
std::vector<std::string> RecordingAudioBackend::callsSince(std::size_t& sequence) const {
    if (sequence > calls_.size()) sequence = 0;  // cleared since the caller last looked
    std::vector<std::string> recent(calls_.begin() + static_cast<std::ptrdiff_t>(sequence),
                                    calls_.end());
    sequence = calls_.size();
    return recent;
}

}  // namespace eng
