// SDL's functions, looked up in the shared library the first time a sound is needed.
#include "sdl/sdl_library.h"

#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

#if defined(__APPLE__)
constexpr const char* kLibraryName = "libSDL2-2.0.0.dylib";
#else
constexpr const char* kLibraryName = "libSDL2-2.0.so.0";
#endif

// Function is deduced from the member passed in, whose type comes from SDL's own header. dlsym
// checks no types, so the name and the member must be paired by hand.
template <typename Function>
bool find(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

} // namespace

std::optional<SdlLibrary> SdlLibrary::load()
{
    // RTLD_NOW resolves the library's undefined functions here, so one that is missing fails the
    // load rather than a later call. RTLD_LOCAL keeps its symbols from resolving those of
    // libraries loaded afterwards.
    void* library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library == nullptr)
        return std::nullopt;
    SdlLibrary sdl{};
    // The chain stops at the first name not found, leaving the later members null; such a partly
    // filled table is never returned.
    const bool complete = find(library, "SDL_GetError", sdl.GetError)
        && find(library, "SDL_ClearError", sdl.ClearError)
        && find(library, "SDL_SetHintWithPriority", sdl.SetHintWithPriority)
        && find(library, "SDL_InitSubSystem", sdl.InitSubSystem)
        && find(library, "SDL_QuitSubSystem", sdl.QuitSubSystem)
        && find(library, "SDL_RWFromFP", sdl.RWFromFP)
        && find(library, "SDL_RWFromConstMem", sdl.RWFromConstMem)
        && find(library, "SDL_LoadWAV_RW", sdl.LoadWAV_RW)
        && find(library, "SDL_FreeWAV", sdl.FreeWAV)
        && find(library, "SDL_NewAudioStream", sdl.NewAudioStream)
        && find(library, "SDL_AudioStreamPut", sdl.AudioStreamPut)
        && find(library, "SDL_AudioStreamFlush", sdl.AudioStreamFlush)
        && find(library, "SDL_AudioStreamAvailable", sdl.AudioStreamAvailable)
        && find(library, "SDL_AudioStreamGet", sdl.AudioStreamGet)
        && find(library, "SDL_FreeAudioStream", sdl.FreeAudioStream)
        && find(library, "SDL_OpenAudioDevice", sdl.OpenAudioDevice)
        && find(library, "SDL_PauseAudioDevice", sdl.PauseAudioDevice)
        && find(library, "SDL_CloseAudioDevice", sdl.CloseAudioDevice)
        && find(library, "SDL_GetAudioDeviceStatus", sdl.GetAudioDeviceStatus);
    // RTLD_NODELETE keeps it mapped whatever happens here, so a library without every function is simply
    // not used.
    ::dlclose(library);
    if (!complete)
        return std::nullopt;
    return sdl;
}

SDL_RWops* readFromStart(const SdlLibrary& sdl, int fd)
{
    // The duplicate has its own lifetime but shares the file offset with fd.
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    FILE* stream = copy < 0 ? nullptr : ::fdopen(copy, "rb");
    if (stream == nullptr) {
        // A failed fdopen leaves the descriptor open, and no stream owns it yet.
        if (copy >= 0)
            ::close(copy);
        return nullptr;
    }
    // Because the offset is shared, earlier reads through fd may have moved it, and this moves it
    // for fd too.
    std::rewind(stream);
    // SDL_TRUE hands the stream over: closing the source closes it and the duplicate, never fd.
    SDL_RWops* source = sdl.RWFromFP(stream, SDL_TRUE);
    if (source == nullptr)
        std::fclose(stream);
    return source;
}

} // namespace platform
