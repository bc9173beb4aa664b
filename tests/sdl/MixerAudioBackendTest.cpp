// The SDL_mixer backend on SDL's dummy audio driver: real decoding and channels, no sound card.

#include "eng/sdl/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "eng/Assets.h"
#include "eng/Log.h"

namespace eng::sdl {
namespace {

// Plays a fixture tone through the backend's public calls and checks the result on the backend's
// own state or by asking SDL_mixer directly. Each test gets a newly opened backend, with the
// shared asset root, missing list and log set up beforehand. An effect id of 0 means that nothing
// was started; other ids can be passed to stopEffect().
class MixerAudioBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the backend opens audio, since SDL picks its driver then. A driver already
        // named in the environment is kept.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        assets::setRoot(TW_SDL_FIXTURES);
        // The missing list and the log outlive a single test, so entries from an earlier one would
        // upset the counts of logged lines.
        assets::clearMissing();
        debuglog::clear();
        std::string error;
        audio_ = MixerAudioBackend::open(error);
        // A fatal failure in SetUp skips the test body, so the tests can use audio_ without
        // checking it.
        ASSERT_TRUE(audio_) << error;
    }
    void TearDown() override {
        // The backend goes first, while the SDL audio subsystem it plays through is still running.
        audio_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::unique_ptr<MixerAudioBackend> audio_;
};

TEST_F(MixerAudioBackendTest, EffectsAreDecodedOncePerFile) {
    audio_->preloadEffect("tone.ogg");
    audio_->preloadEffect("tone.ogg");
    unsigned a = audio_->playEffect("tone.ogg");
    EXPECT_EQ(audio_->loadedEffectCount(), 1u);
    EXPECT_NE(a, 0u);
    // The tone started above lasts two seconds, so this unloads an effect that is still in use.
    audio_->unloadEffect("tone.ogg");
    EXPECT_EQ(audio_->loadedEffectCount(), 0u);
    EXPECT_NE(audio_->playEffect("tone.ogg"), 0u) << "an unloaded effect loads again";
}

TEST_F(MixerAudioBackendTest, ManyEffectsAtOnceEachGetAChannel) {
    // Two-second tones: all of them are still playing when the last one starts.
    std::set<unsigned> ids;
    // SDL_mixer opens 8 channels by default, so 24 overlapping tones need more than that.
    for (int i = 0; i < 24; ++i) ids.insert(audio_->playEffect("tone.ogg"));
    // The size check alone would miss a single failure: 23 distinct ids plus one 0 also make 24
    // entries.
    EXPECT_EQ(ids.count(0u), 0u) << "an effect found no free channel";
    EXPECT_EQ(ids.size(), 24u) << "ids repeat";
    audio_->stopEffect(*ids.begin());
    audio_->stopEffect(999999);  // never issued: ignored
    EXPECT_NE(audio_->playEffect("tone.ogg"), 0u);
}

TEST_F(MixerAudioBackendTest, MissingSoundIsLoggedOnceAndSilent) {
    EXPECT_EQ(audio_->playEffect("Sounds/none.ogg"), 0u);
    EXPECT_EQ(audio_->playEffect("Sounds/none.ogg"), 0u);
    audio_->preloadEffect("Sounds/none.ogg");
    audio_->playMusic("Sounds/none-bgm.ogg", true);
    audio_->playMusic("Sounds/none-bgm.ogg", true);
    EXPECT_FALSE(audio_->isMusicPlaying());
    auto lines = debuglog::lines();
    // Counts log lines in which the name is followed by a colon or a space, so a longer name that
    // merely begins the same way does not match.
    auto mentions = [&](const std::string& name) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(name + ":") != std::string::npos ||
                   l.find(name + " ") != std::string::npos;
        });
    };
    EXPECT_EQ(mentions("Sounds/none.ogg"), 1);
    EXPECT_EQ(mentions("Sounds/none-bgm.ogg"), 1);
    auto missing = assets::missing();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "Sounds/none.ogg"), missing.end());
}

TEST_F(MixerAudioBackendTest, MusicPlaysPausesResumesRewindsAndStops) {
    const struct {
        const char* step;
        // The lambdas capture nothing, so they convert to plain function pointers and take the
        // backend as an argument.
        void (*act)(MixerAudioBackend&);
        bool playing;
        bool loaded;
    } steps[] = {
        {"play looped", [](MixerAudioBackend& a) { a.playMusic("tone.ogg", true); }, true, true},
        {"pause", [](MixerAudioBackend& a) { a.pauseMusic(); }, false, true},
        {"resume", [](MixerAudioBackend& a) { a.resumeMusic(); }, true, true},
        {"rewind while paused plays",
         [](MixerAudioBackend& a) {
             a.pauseMusic();
             a.rewindMusic();
         },
         true, true},
        {"stop keeps the track", [](MixerAudioBackend& a) { a.stopMusic(false); }, false, true},
        {"resume after stop does nothing", [](MixerAudioBackend& a) { a.resumeMusic(); }, false,
         true},
        {"rewind after stop plays", [](MixerAudioBackend& a) { a.rewindMusic(); }, true, true},
        {"stop and free", [](MixerAudioBackend& a) { a.stopMusic(true); }, false, false},
        {"play again", [](MixerAudioBackend& a) { a.playMusic("tone.ogg", true); }, true, true},
        {"end", [](MixerAudioBackend& a) { a.end(); }, false, false},
    };
    // All steps act on one backend and each starts from the state the previous one left, so their
    // order matters. Rewinding after a stop plays again only because stopMusic(false) kept the
    // track loaded.
    for (const auto& s : steps) {
        s.act(*audio_);
        EXPECT_EQ(audio_->isMusicPlaying(), s.playing) << s.step;
        EXPECT_EQ(audio_->hasMusic(), s.loaded) << s.step;
    }
}

TEST_F(MixerAudioBackendTest, VolumesReachTheMixerIncludingChannelsOpenedLater) {
    // Volumes are limited to 0 through 1 and scaled to the mixer's maximum of 128: 0.5 gives 64,
    // -1 gives 0 and 2 gives 128.
    const struct {
        float volume;
        int mixer;
    } cases[] = {{1, MIX_MAX_VOLUME}, {0.5f, 64}, {0, 0}, {-1, 0}, {2, MIX_MAX_VOLUME}};
    for (const auto& c : cases) {
        audio_->setEffectsVolume(c.volume);
        audio_->setMusicVolume(c.volume);
        // Passing -1 asks for the current volume without changing it, here and in the music call.
        EXPECT_EQ(Mix_Volume(0, -1), c.mixer) << "effects at " << c.volume;
        EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer) << "music at " << c.volume;
    }
    audio_->setEffectsVolume(0.5f);
    for (int i = 0; i < 24; ++i) audio_->playEffect("tone.ogg");  // opens more channels
    // Called with -1, this returns the number of channels and changes nothing. More than 20 means
    // that channel 20, probed next, exists.
    ASSERT_GT(Mix_AllocateChannels(-1), 20);
    EXPECT_EQ(Mix_Volume(20, -1), 64) << "a channel opened later plays at the set volume";
}

TEST_F(MixerAudioBackendTest, EndFreesEveryEffect) {
    audio_->preloadEffect("tone.ogg");
    audio_->playEffect("tone.ogg");
    // The effect has only just started, so end() also has to cope with a channel that is still
    // playing.
    audio_->end();
    EXPECT_EQ(audio_->loadedEffectCount(), 0u);
    EXPECT_NE(audio_->playEffect("tone.ogg"), 0u) << "usable after end";
}

}  // namespace
}  // namespace eng::sdl
