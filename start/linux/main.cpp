// Varnika's start on Linux: Qt's windows and loop, SDL's sound, the user's folders as POSIX finds them, and
// the program on them.
#include "app/program.h"
#include "core/application.h"
#include "core/errors.h"
#include "core/os_path.h"
#include "core/user_settings.h"
#include "qt/qt_runtime.h"
#include "sdl/sdl_audio.h"
#include "store/settings_file.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    try {
        platform::QtRuntime runtime(argc, argv);
        platform::SdlAudio audio(runtime.loop());
        platform::Application::Environment environment = runtime.environment();
        // Installed system-wide, the program keeps the user's statistics in the user's own folder, and the lock
        // that keeps a second run out is on whichever folder they are saved in.
        const std::string settings = store::settingsPath(platform::fromOsPath(environment.executable.parent_path()));
        environment.files = platform::userSettingsFiles(std::move(environment.files), settings);
        environment.takeInstanceLock = [files = environment.files, settings](const std::string& name) {
            return platform::lockSettings(*files, settings, name);
        };
        platform::Application application(runtime.loop(), runtime.windows(), audio, std::move(environment));
        runtime.terminateOnSignals(application);
        const int code = runProgram(application);
        // The forms are gone and nothing is saved on the way out. What is left is letting go of the sound
        // device, which can wait for the sound server's next wake-up, over a second: a screensaver that its
        // daemon or the user ends must be gone at once, and the system takes back the device and the display.
        std::fflush(nullptr);
        std::_Exit(code);
    } catch (const platform::Error& error) {
        // The command line asked for something that cannot be: there is no window yet to show it in.
        std::fprintf(stderr, "varnika: %s\n", error.what());
        return 1;
    }
}
