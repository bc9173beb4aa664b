/*
 * Checks the audio engine through its recording backend, which keeps each call it receives as a
 * line of text. A new AudioEngine starts with such a backend, so a test makes calls and compares
 * the lines, or asks the engine for state such as the volumes and whether music is playing. Later
 * tests replace the backend with setBackend() or handOver() and look at what the new one is told.
 * recording() gives the backend in use, so it has to be asked again after each replacement.
 */
#include "eng/AudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "eng/Assets.h"

namespace {

using eng::AudioEngine;
using eng::RecordingAudioBackend;
using Calls = std::vector<std::string>;

TEST(AudioEngine, StartsWithARecordingBackendThatKeepsEveryCallInOrder) {
    AudioEngine audio;
    RecordingAudioBackend* rec = audio.recording();
    ASSERT_NE(rec, nullptr);

    audio.preloadEffect("Sounds/button.ogg");
    const unsigned first = audio.playEffect("Sounds/button.ogg");
    const unsigned second = audio.playEffect("Sounds/goal.ogg");
    audio.stopEffect(first);
    audio.unloadEffect("Sounds/button.ogg");
    audio.playBackgroundMusic("Sounds/bgm.ogg", true);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.rewindBackgroundMusic();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("Sounds/result.ogg", false);
    audio.stopBackgroundMusic(true);
    audio.setEffectsVolume(0.5f);
    audio.setBackgroundMusicVolume(0.25f);
    audio.end();

    // An effect's id is not zero, and it differs from one play to the next so that stopEffect()
    // can tell them apart.
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    // Effects are stopped by id but unloaded by name, so the stop line is built from the id handed
    // out above. Volumes are written with two decimals.
    EXPECT_EQ(rec->calls(),
              (Calls{"preload Sounds/button.ogg", "play Sounds/button.ogg", "play Sounds/goal.ogg",
                     "stop " + std::to_string(first), "unload Sounds/button.ogg",
                     "music play Sounds/bgm.ogg loop", "music pause", "music resume",
                     "music rewind", "music stop", "music play Sounds/result.ogg once",
                     "music stop release", "effects volume 0.50", "music volume 0.25", "end"}));
}

TEST(AudioEngine, CallsSinceGivesOnlyTheNewCalls) {
    AudioEngine audio;
    RecordingAudioBackend& rec = *audio.recording();
    // A read position owned by the caller: callsSince() moves it past what it returns, which is
    // why asking again at once gives nothing.
    std::size_t seen = 0;
    audio.playEffect("Sounds/a.ogg");
    EXPECT_EQ(rec.callsSince(seen), (Calls{"play Sounds/a.ogg"}));
    EXPECT_EQ(rec.callsSince(seen), Calls{});
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_EQ(rec.callsSince(seen), (Calls{"music pause", "music resume"}));
    // `seen` has reached 3 by now and the list is empty again. The next call must still be
    // reported, although its index is below the old position.
    rec.clear();
    audio.rewindBackgroundMusic();
    EXPECT_EQ(rec.callsSince(seen), (Calls{"music rewind"}));
}

// Music state after a sequence of calls, as the background/foreground handlers rely on it.
struct MusicStep {
    const char* what;
    std::vector<int> steps;  // see run()
    bool playing;
};

class AudioMusicState : public testing::TestWithParam<MusicStep> {};

TEST_P(AudioMusicState, IsBackgroundMusicPlaying) {
    AudioEngine audio;
    for (int step : GetParam().steps) {
        // The numbers in the table stand for these calls; the values used are 0 to 6.
        switch (step) {
            case 0:
                audio.playBackgroundMusic("Sounds/bgm.ogg");
                break;
            case 1:
                audio.pauseBackgroundMusic();
                break;
            case 2:
                audio.resumeBackgroundMusic();
                break;
            case 3:
                audio.rewindBackgroundMusic();
                break;
            case 4:
                audio.stopBackgroundMusic();
                break;
            case 5:
                audio.stopBackgroundMusic(true);
                break;
            case 6:
                audio.end();
                break;
        }
    }
    EXPECT_EQ(audio.isBackgroundMusicPlaying(), GetParam().playing) << GetParam().what;
}

// Pausing or stopping leaves the track loaded, so a rewind starts it again. After a stop with
// release there is nothing to rewind, and after end() nothing to resume, so the answer stays
// false.
INSTANTIATE_TEST_SUITE_P(Cases, AudioMusicState,
                         testing::Values(MusicStep{"nothing played", {}, false},
                                         MusicStep{"played", {0}, true},
                                         MusicStep{"paused", {0, 1}, false},
                                         MusicStep{"resumed", {0, 1, 2}, true},
                                         MusicStep{"rewound after pause", {0, 1, 3}, true},
                                         MusicStep{"stopped", {0, 4}, false},
                                         MusicStep{"rewound after stop", {0, 4, 3}, true},
                                         MusicStep{"rewound after release", {0, 5, 3}, false},
                                         MusicStep{"resumed with nothing loaded", {2}, false},
                                         MusicStep{"resumed after end", {0, 6, 2}, false}));

struct VolumeCase {
    float given;
    float kept;
};

class AudioVolume : public testing::TestWithParam<VolumeCase> {};

TEST_P(AudioVolume, IsClampedToZeroToOne) {
    AudioEngine audio;
    audio.setEffectsVolume(GetParam().given);
    audio.setBackgroundMusicVolume(GetParam().given);
    // The comparison can be exact because values already within range are kept unchanged.
    EXPECT_EQ(audio.effectsVolume(), GetParam().kept);
    EXPECT_EQ(audio.backgroundMusicVolume(), GetParam().kept);
}

// NaN needs care: comparisons with it are false, so a plain range check can let it through. It is
// expected to become 0, while infinity is cut to 1 like any value that is too large.
INSTANTIATE_TEST_SUITE_P(Cases, AudioVolume,
                         testing::Values(VolumeCase{0.3f, 0.3f}, VolumeCase{0.0f, 0.0f},
                                         VolumeCase{1.0f, 1.0f}, VolumeCase{1.7f, 1.0f},
                                         VolumeCase{-0.2f, 0.0f},
                                         VolumeCase{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                         VolumeCase{std::numeric_limits<float>::infinity(), 1.0f}));

TEST(AudioEngine, NewBackendGetsTheVolumesTheGameChanged) {
    AudioEngine audio;
    audio.setEffectsVolume(0.4f);
    audio.setBackend(std::make_unique<RecordingAudioBackend>());
    // The music volume was not touched, so it is not sent. An engine with no changes sends nothing
    // at all, which leaves the new backend at its own defaults.
    EXPECT_EQ(audio.recording()->calls(), (Calls{"effects volume 0.40"}));

    AudioEngine fresh;
    fresh.setBackend(std::make_unique<RecordingAudioBackend>());
    EXPECT_EQ(fresh.recording()->calls(), Calls{});
}

// `before` is a plain function pointer, so the lambdas in the table cannot capture anything.
// `carried` lists what the second backend should receive after the volume line.
struct HandOverCase {
    const char* name;
    void (*before)(AudioEngine&);
    Calls carried;
};

class AudioHandOver : public ::testing::TestWithParam<HandOverCase> {};

// A device opened after the game has started: what the game asked of the first backend and still
// holds must reach the second.
TEST_P(AudioHandOver, CarriesPreloadsAndTheCurrentTrack) {
    AudioEngine audio;
    audio.setBackgroundMusicVolume(0.5f);
    GetParam().before(audio);
    audio.handOver(std::make_unique<RecordingAudioBackend>());
    // The volume comes first, before a track is started, so the music does not begin at the wrong
    // level.
    Calls expected{"music volume 0.50"};
    expected.insert(expected.end(), GetParam().carried.begin(), GetParam().carried.end());
    EXPECT_EQ(audio.recording()->calls(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioHandOver,
    ::testing::Values(HandOverCase{"nothing", [](AudioEngine&) {}, {}},
                      HandOverCase{"preloadsOnce",
                                   [](AudioEngine& a) {
                                       // Preloads are handed over once each and sorted by name: b
                                       // is asked for first and twice, yet the result is a, then
                                       // b. A sound unloaded in the meantime is left out.
                                       a.preloadEffect("Sounds/b.ogg");
                                       a.preloadEffect("Sounds/a.ogg");
                                       a.preloadEffect("Sounds/b.ogg");
                                       a.preloadEffect("Sounds/gone.ogg");
                                       a.unloadEffect("Sounds/gone.ogg");
                                   },
                                   {"preload Sounds/a.ogg", "preload Sounds/b.ogg"}},
                      HandOverCase{"playingTrack",
                                   [](AudioEngine& a) {
                                       // Only the latest track counts, together with its own loop
                                       // setting.
                                       a.playBackgroundMusic("Sounds/bgm.ogg", true);
                                       a.playBackgroundMusic("Sounds/result.ogg", false);
                                   },
                                   {"music play Sounds/result.ogg once"}},
                      HandOverCase{"pausedTrack",
                                   [](AudioEngine& a) {
                                       // The track is started and then paused, so that a later
                                       // resume on the new backend has something to continue.
                                       a.playBackgroundMusic("Sounds/bgm.ogg", true);
                                       a.pauseBackgroundMusic();
                                   },
                                   {"music play Sounds/bgm.ogg loop", "music pause"}},
                      HandOverCase{"resumedTrack",
                                   [](AudioEngine& a) {
                                       a.playBackgroundMusic("Sounds/bgm.ogg", true);
                                       a.pauseBackgroundMusic();
                                       a.resumeBackgroundMusic();
                                   },
                                   {"music play Sounds/bgm.ogg loop"}},
                      HandOverCase{"stoppedTrack",
                                   [](AudioEngine& a) {
                                       // A stopped track is not carried over, even though a rewind
                                       // on the same backend could still restart it.
                                       a.playBackgroundMusic("Sounds/bgm.ogg", true);
                                       a.stopBackgroundMusic();
                                   },
                                   {}},
                      HandOverCase{"afterEnd",
                                   [](AudioEngine& a) {
                                       // end() forgets both the preload and the track, but the
                                       // volume set before it is still handed over.
                                       a.preloadEffect("Sounds/a.ogg");
                                       a.playBackgroundMusic("Sounds/bgm.ogg", true);
                                       a.end();
                                   },
                                   {}}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The engine is not left without a backend, so calls made after passing null still have somewhere
// to go.
TEST(AudioEngine, NullBackendInstallsARecordingOne) {
    AudioEngine audio;
    audio.setBackend(nullptr);
    ASSERT_NE(audio.recording(), nullptr);
    audio.playEffect("Sounds/button.ogg");
    EXPECT_EQ(audio.recording()->calls().size(), 1u);
}

TEST(AudioEngine, SoundsMissingFromTheAssetsAreNoted) {
    AudioEngine audio;
    // The list of missing files is shared by the process. It is cleared here so that old entries
    // cannot satisfy the checks, and again at the end so that these two names do not reach other
    // tests.
    eng::assets::clearMissing();
    audio.playEffect("Sounds/no-such-sound.ogg");
    audio.playBackgroundMusic("Sounds/no-such-music.ogg");
    const auto missing = eng::assets::missing();
    // The names are noted even though the recording backend plays nothing, so missing sounds can
    // be found without an audio device.
    EXPECT_NE(std::find(missing.begin(), missing.end(), "Sounds/no-such-sound.ogg"), missing.end());
    EXPECT_NE(std::find(missing.begin(), missing.end(), "Sounds/no-such-music.ogg"), missing.end());
    eng::assets::clearMissing();
}

}  // namespace
