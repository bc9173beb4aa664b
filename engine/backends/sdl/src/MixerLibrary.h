#pragma once
// SDL_mixer, loaded when the sound device is first opened instead of with the program: its
// decoders bring some sixty libraries with them, whose loading every headless run and every
// window's first frame would otherwise pay for without ever playing a sound.

#include <SDL_mixer.h>

#include <string>

namespace eng::sdl {

struct MixerLibrary {
    decltype(&::Mix_Init) Init;
    decltype(&::Mix_Quit) Quit;
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&::Mix_Playing) Playing;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_GetChunk) GetChunk;
    decltype(&::Mix_Volume) Volume;
    decltype(&::Mix_LoadMUS) LoadMUS;
    decltype(&::Mix_FreeMusic) FreeMusic;
    decltype(&::Mix_PlayMusic) PlayMusic;
    decltype(&::Mix_HaltMusic) HaltMusic;
    decltype(&::Mix_PauseMusic) PauseMusic;
    decltype(&::Mix_ResumeMusic) ResumeMusic;
    decltype(&::Mix_PlayingMusic) PlayingMusic;
    decltype(&::Mix_VolumeMusic) VolumeMusic;
};

/// The library's functions, loaded on the first call and kept for the process; null, with the
/// reason in `error`, when the library or one of its functions cannot be found.
[[nodiscard]] const MixerLibrary* mixerLibrary(std::string& error);

}  // namespace eng::sdl
