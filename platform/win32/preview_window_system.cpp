// The window system of the preview in the Screen Saver settings: the program's screens painted together into a
// child window of ours over the little monitor Windows gives, scaled to fit it; no box, no input, no cursor.
#include "win32/preview_window_system.h"

#include "core/application.h"
#include "core/form.h"
#include "win32/last_error.h"

#include <cstdio>

namespace platform {

namespace {

constexpr const wchar_t* kPreviewWindowClass = L"VarnikaPreview";

void registerPreviewClass(WNDPROC procedure)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(instance, kPreviewWindowClass, &wc))
        return;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.lpszClassName = kPreviewWindowClass;
    if (!RegisterClassExW(&wc))
        throwLastError("RegisterClassExW");
}

Size clientSizeOf(HWND hwnd)
{
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

} // namespace

PreviewWindowSystem::PreviewWindowSystem(PictureSource pictures, HWND host)
    : cache_(std::move(pictures)), metrics_(cache_), painted_(cache_, HostedScreen::kScreen, HostedScreen::Role::View)
{
    registerPreviewClass(&PreviewWindowSystem::procedure);
    const Size size = clientSizeOf(host);
    // Disabled: the clicks and keys in the settings page are the page's, never the preview's.
    hwnd_ = CreateWindowExW(0, kPreviewWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0, size.width,
                            size.height, host, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_)
        throwLastError("CreateWindowExW");
    painted_.setWindow(hwnd_);
    painted_.screen().fit(size);
}

PreviewWindowSystem::~PreviewWindowSystem()
{
    if (!hwnd_)
        return;
    const HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    painted_.setWindow(nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
}

void PreviewWindowSystem::errorBox(const Form* owner, std::string_view title, std::string_view text)
{
    const std::string line = std::string(title) + ": " + std::string(text);
    if (owner) {
        owner->application().printError(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

MessageResult PreviewWindowSystem::messageBox(const Form* owner, std::string_view title, std::string_view text,
                                              MessageButtons)
{
    errorBox(owner, title, text);
    return MessageResult::Cancel;
}

LRESULT CALLBACK PreviewWindowSystem::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<PreviewWindowSystem*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || !self->hwnd_)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT PreviewWindowSystem::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        painted_.paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // every place painted covers its pixels
    case WM_SIZE:
        painted_.screen().fit({LOWORD(lParam), HIWORD(lParam)});
        return 0;
    case WM_DESTROY:
        // Only the host destroys it while it is ours: the settings page closed or went to another screensaver.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        hwnd_ = nullptr;
        painted_.setWindow(nullptr);
        if (hostGone_)
            hostGone_();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

} // namespace platform
