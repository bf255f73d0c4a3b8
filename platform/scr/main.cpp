// Varnika's start on Windows: the message loop and GDI windows, the user's folders as Windows finds them, and the
// program on them; the arguments Windows gives a screensaver ("/s", "/p <window>", "/c:<window>") pass unchanged.
#include "app/program.h"
#include "core/application.h"
#include "core/errors.h"
#include "core/os_path.h"
#include "core/user_settings.h"
#include "scr/program_folders.h"
#include "scr/program_sound.h"
#include "store/settings_file.h"
#include "win32/gdi_paint_cache.h"
#include "win32/last_error.h"
#include "winapi/error_log.h"
#include "winapi/utf16.h"
#include "win32/win32_event_loop.h"
#include "win32/win32_window_system.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <objbase.h>
#include <windows.h>

namespace {

// COM for the thread's life: the Windows Imaging Component decodes the pictures through it.
struct ComApartment {
    ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComApartment() { CoUninitialize(); }
};

// A program of the GUI subsystem has no console of its own; started from one, it writes its lines there, as the
// Linux build writes them to its terminal. Output already sent elsewhere (a pipe, a file) stays where it goes.
void useParentConsole()
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output && output != INVALID_HANDLE_VALUE)
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    std::FILE* stream = nullptr;
    freopen_s(&stream, "CONOUT$", "w", stdout);
    freopen_s(&stream, "CONOUT$", "w", stderr);
}

// The words of the command line as the C runtime split them before wWinMain (the shell's own splitting would
// load the shell, and its memory, into every run for this alone).
std::vector<std::string> commandLineArguments()
{
    std::vector<std::string> arguments;
    for (int i = 1; __wargv && i < __argc; ++i)
        arguments.push_back(platform::winapi::toUtf8(__wargv[i]));
    return arguments;
}

std::filesystem::path executablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            platform::throwLastError("GetModuleFileNameW");
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path);
        }
        path.resize(path.size() * 2);
    }
}

// What goes wrong before there is an application to show it: the standard error box, as Windows programs do, on
// top of everything, since in "/s" there is no window of ours yet to stand over.
int startFailed(const std::string& message)
{
    std::fprintf(stderr, "varnika: %s\n", message.c_str());
    std::fflush(stderr);
    MessageBoxW(nullptr, platform::winapi::toUtf16(platform::errorBoxText(message)).c_str(), L"Varnika",
                MB_ICONSTOP | MB_OK | MB_SETFOREGROUND | MB_TOPMOST);
    return 1;
}

// A failure that has no box of its own (the same one again, after its box was answered) goes where someone can
// find it: the console the program was started from, if any, the debugger's output, and the user's log.
void logError(std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    OutputDebugStringW(platform::winapi::toUtf16(std::string(line) + "\n").c_str());
    platform::winapi::ErrorLog(platform::winapi::ErrorLog::userLogPath()).write(line);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    useParentConsole();
    try {
        std::vector<std::string> arguments = commandLineArguments();
        std::filesystem::path executable = executablePath();
        requireProgramFolders(arguments, executable);
        ComApartment com;
        platform::Win32EventLoop loop;
        platform::Win32WindowSystem windows(loop, platform::resourcePictures());
        ProgramSound sound;
        platform::Application::Environment environment{std::move(arguments), std::move(executable),
                                                        platform::FormatSettings::system()};
        // Where the user may not write into the program's folder (Program Files), the statistics are the user's
        // own copy in the application data folder.
        environment.files = platform::userSettingsFiles(
            std::move(environment.files), store::settingsPath(platform::fromOsPath(environment.executable.parent_path())));
        environment.printError = logError;
        platform::Application application(loop, windows, sound.audio(), std::move(environment));
        const int code = runProgram(application);
        std::fflush(nullptr);
        return code;
    } catch (const std::exception& error) {
        return startFailed(error.what());
    }
}
