/*
 * Opens the SDL_mixer shared library at run time and fills a table with the addresses of its
 * functions. mixerLibrary() runs load() once through a static initialiser, and load() hands each
 * symbol to find(). One missing symbol fails the whole load, so callers get either a complete
 * table or null.
 */
#include "MixerLibrary.h"

#include <SDL.h>

namespace eng::sdl {
namespace {

constexpr const char* kLibraryFile = "libSDL2_mixer-2.0.so.0";

// The pointer type comes from the table's field, and the cast does not check it against the
// symbol. `error` must start empty: it keeps the first missing name, and later misses leave it
// alone.
template <class Function>
bool find(void* library, const char* name, Function& out, std::string& error) {
    out = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    if (!out && error.empty()) error = std::string(kLibraryFile) + " has no " + name;
    return out != nullptr;
}

bool load(MixerLibrary& m, std::string& error) {
    void* library = SDL_LoadObject(kLibraryFile);
    if (!library) {
        error = std::string("cannot load ") + kLibraryFile + ": " + SDL_GetError();
        return false;
    }
    // Every function is looked up, so a missing one is named whatever its place in the list.
    bool ok = find(library, "Mix_Init", m.Init, error);
    // `&=` still evaluates its right side after a failure, where `&&` would skip the remaining
    // lookups.
    ok &= find(library, "Mix_Quit", m.Quit, error);
    ok &= find(library, "Mix_OpenAudio", m.OpenAudio, error);
    ok &= find(library, "Mix_CloseAudio", m.CloseAudio, error);
    ok &= find(library, "Mix_AllocateChannels", m.AllocateChannels, error);
    ok &= find(library, "Mix_LoadWAV_RW", m.LoadWAV_RW, error);
    ok &= find(library, "Mix_FreeChunk", m.FreeChunk, error);
    ok &= find(library, "Mix_PlayChannelTimed", m.PlayChannelTimed, error);
    ok &= find(library, "Mix_Playing", m.Playing, error);
    ok &= find(library, "Mix_HaltChannel", m.HaltChannel, error);
    ok &= find(library, "Mix_GetChunk", m.GetChunk, error);
    ok &= find(library, "Mix_Volume", m.Volume, error);
    ok &= find(library, "Mix_LoadMUS", m.LoadMUS, error);
    ok &= find(library, "Mix_FreeMusic", m.FreeMusic, error);
    ok &= find(library, "Mix_PlayMusic", m.PlayMusic, error);
    ok &= find(library, "Mix_HaltMusic", m.HaltMusic, error);
    ok &= find(library, "Mix_PauseMusic", m.PauseMusic, error);
    ok &= find(library, "Mix_ResumeMusic", m.ResumeMusic, error);
    ok &= find(library, "Mix_PlayingMusic", m.PlayingMusic, error);
    ok &= find(library, "Mix_VolumeMusic", m.VolumeMusic, error);
    // The library stays loaded for the process: chunks and music may outlive any one backend.
    return ok;
}

}  // namespace

const MixerLibrary* mixerLibrary(std::string& error) {
    static MixerLibrary library;
    static std::string loadError;
    // Runs after the two statics above because it fills them. A failed load is not retried: later
    // calls report the stored reason again. On success `error` is left untouched.
    static const bool loaded = load(library, loadError);
    if (!loaded) error = loadError;
    return loaded ? &library : nullptr;
}

}  // namespace eng::sdl
