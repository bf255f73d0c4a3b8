// Varnika's start: the Qt back end, the application object, and the program on them.
#include "app/program.h"
#include "core/application.h"
#include "qt/qt_runtime.h"
#include "sdl/sdl_audio.h"

int main(int argc, char** argv)
{
    platform::QtRuntime runtime(argc, argv);
    platform::SdlAudio audio(runtime.loop());
    platform::Application application(runtime.loop(), runtime.windows(), audio, runtime.environment());
    runtime.terminateOnSignals(application);
    return runProgram(application);
}
