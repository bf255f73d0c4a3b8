// SDL's functions, looked up in the shared library the first time a sound is needed: a program that never
// sounds (the sound is off unless the player turns it on) loads neither SDL nor the thirty-odd libraries it
// brings along.
#pragma once

#include <SDL.h>

#include <optional>

namespace platform {

struct SdlLibrary {
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_ClearError) ClearError;
    decltype(&SDL_SetHintWithPriority) SetHintWithPriority;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_RWFromFP) RWFromFP;
    decltype(&SDL_RWFromConstMem) RWFromConstMem;
    decltype(&SDL_LoadWAV_RW) LoadWAV_RW;
    decltype(&SDL_FreeWAV) FreeWAV;
    decltype(&SDL_NewAudioStream) NewAudioStream;
    decltype(&SDL_AudioStreamPut) AudioStreamPut;
    decltype(&SDL_AudioStreamFlush) AudioStreamFlush;
    decltype(&SDL_AudioStreamAvailable) AudioStreamAvailable;
    decltype(&SDL_AudioStreamGet) AudioStreamGet;
    decltype(&SDL_FreeAudioStream) FreeAudioStream;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&SDL_GetAudioDeviceStatus) GetAudioDeviceStatus;

    // SDL with every function above, or nothing when SDL is not installed (or too old to have them all).
    // The library stays loaded to the end of the process: its threads may still be winding down after
    // the last device closed.
    static std::optional<SdlLibrary> load();
};

// The file open as `fd`, for SDL to read from its start on a descriptor of its own, which SDL closes with the
// stream; null when there is none to give.
SDL_RWops* readFromStart(const SdlLibrary& sdl, int fd);

} // namespace platform
