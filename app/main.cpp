// Varnika's start: the Qt back end, the application object, and the program on them.
#include "app/program.h"
#include "core/application.h"
#include "core/user_settings.h"
#include "qt/qt_runtime.h"
#include "sdl/sdl_audio.h"
#include "store/settings_file.h"

int main(int argc, char** argv)
{
    platform::QtRuntime runtime(argc, argv);
    platform::SdlAudio audio(runtime.loop());
    platform::Application::Environment environment = runtime.environment();
    // Installed where the user may not write, the program keeps the user's statistics in the user's own folder.
    environment.files = platform::userSettingsFiles(std::move(environment.files),
                                                    store::settingsPath(environment.executable.parent_path().string()));
    platform::Application application(runtime.loop(), runtime.windows(), audio, std::move(environment));
    runtime.terminateOnSignals(application);
    return runProgram(application);
}
