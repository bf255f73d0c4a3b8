// Hears of the monitors changing while the screensaver covers them.
#include "win32/display_watch.h"

#include "win32/last_error.h"

namespace platform {

namespace {

constexpr const wchar_t* kDisplayWatchClass = L"VarnikaDisplayWatch";
constexpr UINT_PTR kLookTimer = 1;

void registerWatchClass(WNDPROC procedure)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(instance, kDisplayWatchClass, &wc))
        return;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.lpszClassName = kDisplayWatchClass;
    if (!RegisterClassExW(&wc))
        throwLastError("RegisterClassExW");
}

} // namespace

DisplayWatch::DisplayWatch(std::function<void()> changed)
    : changed_(std::move(changed)), monitors_(displayMonitors())
{
    registerWatchClass(&DisplayWatch::procedure);
    // Top-level, never shown: a message-only window hears no message the system sends to every window.
    hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, kDisplayWatchClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
    if (!hwnd_)
        throwLastError("CreateWindowExW");
    SetTimer(hwnd_, kLookTimer, kLookInterval, nullptr);
}

DisplayWatch::~DisplayWatch()
{
    KillTimer(hwnd_, kLookTimer);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
}

void DisplayWatch::look()
{
    std::vector<DisplayMonitor> now = displayMonitors();
    if (now == monitors_)
        return;
    monitors_ = std::move(now);
    changed_();
}

LRESULT CALLBACK DisplayWatch::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<DisplayWatch*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && self->hwnd_ && (message == WM_DISPLAYCHANGE || (message == WM_TIMER && wParam == kLookTimer))) {
        self->look();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace platform
