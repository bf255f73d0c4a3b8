// Varnika's start: the Qt back end, the application object, and the program on them.
#include "app/program.h"
#include "core/application.h"
#include "core/errors.h"
#include "qt/qt_runtime.h"
#include "sdl/sdl_audio.h"

#include <cstdio>

int main(int argc, char** argv)
{
    try {
        platform::QtRuntime runtime(argc, argv);
        platform::SdlAudio audio(runtime.loop());
        platform::Application application(runtime.loop(), runtime.windows(), audio, runtime.environment());
        runtime.terminateOnSignals(application);
        return runProgram(application);
    } catch (const platform::Error& error) {
        // The command line asked for something that cannot be: there is no window yet to show it in.
        std::fprintf(stderr, "varnika: %s\n", error.what());
        return 1;
    }
}
