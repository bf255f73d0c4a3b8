// Keeps alsa-lib from writing its complaints to standard error.
#include "sdl/alsa_quiet.h"

#include <dlfcn.h>

namespace platform {

namespace {

// alsa-lib's snd_lib_error_handler_t: where the file, line and function are given, with a printf format.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void dropAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void quietAlsa()
{
    // The same name SDL opens, so both reach the one copy of the library and its one handler. RTLD_NODELETE
    // keeps the library, and with it the handler, past SDL unloading it when its audio shuts down.
    void* library = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library == nullptr)
        return;
    if (const auto setHandler = reinterpret_cast<SetAlsaErrorHandler>(::dlsym(library, "snd_lib_error_set_handler")))
        setHandler(&dropAlsaError);
    ::dlclose(library);
}

} // namespace platform
