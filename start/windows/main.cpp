// Varnika's start on Windows: the message loop and GDI windows, the user's folders as Windows finds them, and the
// program on them. The arguments Windows gives a screensaver pass to the program's modes, but for the windows
// they name: "/p <window>" draws the screensaver into the settings page's little monitor, "/c:<window>" opens the
// settings dialog over the page.
#include "app/program.h"
#include "core/application.h"
#include "core/errors.h"
#include "core/os_path.h"
#include "core/user_settings.h"
#include "mci/mci_audio.h"
#include "start/windows/program_folders.h"
#include "store/settings_file.h"
#include "win32/gdi_paint_cache.h"
#include "win32/last_error.h"
#include "win32/preview_window_system.h"
#include "winapi/error_log.h"
#include "winapi/utf16.h"
#include "win32/win32_event_loop.h"
#include "win32/win32_window_system.h"
#include "win32/window_handle.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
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

// What goes wrong before the preview runs: a line on standard error, since nobody could answer a box there.
int previewFailed(const std::string& message)
{
    std::fprintf(stderr, "varnika: %s\n", message.c_str());
    std::fflush(stderr);
    return 1;
}

std::string upperAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Whether the command line asks for the preview: "/p" in any case, the window to draw into after it.
bool previewMode(const std::vector<std::string>& arguments)
{
    return !arguments.empty() && upperAscii(arguments[0]) == "/P";
}

// The window that "/c:<window>" names, which the settings dialog stands over; none for any other mode.
std::optional<HWND> dialogOwnerOf(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || upperAscii(arguments[0].substr(0, 3)) != "/C:")
        return std::nullopt;
    return platform::windowOfHandle(std::string_view(arguments[0]).substr(3));
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    useParentConsole();
    const std::vector<std::string> arguments = commandLineArguments();
    const bool preview = previewMode(arguments);
    const std::optional<HWND> previewHost =
        preview && arguments.size() > 1 ? platform::windowOfHandle(arguments[1]) : std::nullopt;
    // A preview with no window to draw into has nothing to do.
    if (preview && !previewHost)
        return 0;
    try {
        std::filesystem::path executable = executablePath();
        requireProgramFolders(arguments, executable);
        ComApartment com;
        platform::Win32EventLoop loop;
        std::unique_ptr<platform::WindowSystem> windows;
        platform::PreviewWindowSystem* previewWindows = nullptr;
        if (previewHost) {
            auto hosted = std::make_unique<platform::PreviewWindowSystem>(platform::resourcePictures(), *previewHost);
            previewWindows = hosted.get();
            windows = std::move(hosted);
        } else {
            auto desktop = std::make_unique<platform::Win32WindowSystem>(loop, platform::resourcePictures());
            if (const std::optional<HWND> owner = dialogOwnerOf(arguments))
                desktop->setDialogOwner(*owner);
            windows = std::move(desktop);
        }
        platform::MciAudio sound;
        platform::Application::Environment environment{arguments, std::move(executable),
                                                        platform::FormatSettings::system()};
        if (previewWindows) {
            // The settings page's monitor shows the screensaver itself; the preview counts no games, plays no
            // sound and takes no lock, so that the screensaver and the dialog that the page starts beside it run.
            environment.arguments = {"/S"};
            environment.instances = platform::Instances::Preview;
        }
        // Where the user may not write into the program's folder (Program Files), the statistics are the user's
        // own copy in the application data folder.
        environment.files = platform::userSettingsFiles(
            std::move(environment.files), store::settingsPath(platform::fromOsPath(environment.executable.parent_path())));
        environment.printError = logError;
        platform::Application application(loop, *windows, sound, std::move(environment));
        if (previewWindows)
            previewWindows->onHostGone([&application] { application.terminate(); });
        const int code = runProgram(application);
        std::fflush(nullptr);
        return code;
    } catch (const std::exception& error) {
        return preview ? previewFailed(error.what()) : startFailed(error.what());
    }
}
