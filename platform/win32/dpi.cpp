// How many dots an inch the monitors have: asked of the system, through the functions of Windows 10 where it has them.
#include "win32/dpi.h"

#include "core/viewport.h"

namespace platform {

namespace {

// A function of user32 that older systems lack, looked up by name once.
template <class Function>
Function* user32Function(const char* name)
{
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const FARPROC found = user32 ? GetProcAddress(user32, name) : nullptr;
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(found));
}

using DpiForWindow = UINT WINAPI(HWND);
using DpiForSystem = UINT WINAPI();

// The screen's own dots an inch, as every system since Windows 95 tells them.
int screenDeviceDpi()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDesignDpi;
}

} // namespace

int windowDpi(HWND hwnd)
{
    static DpiForWindow* const forWindow = user32Function<DpiForWindow>("GetDpiForWindow");
    const int dpi = forWindow && hwnd ? static_cast<int>(forWindow(hwnd)) : 0;
    return dpi > 0 ? dpi : systemDpi();
}

int systemDpi()
{
    static DpiForSystem* const forSystem = user32Function<DpiForSystem>("GetDpiForSystem");
    const int dpi = forSystem ? static_cast<int>(forSystem()) : 0;
    return dpi > 0 ? dpi : screenDeviceDpi();
}

Size designScreenSize()
{
    const Size device{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return cornerViewport(dpiScale(systemDpi()), device).design();
}

} // namespace platform
