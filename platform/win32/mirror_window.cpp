// A monitor beside the table's, covered by a window that shows the table's screen scaled to fit.
#include "win32/mirror_window.h"

#include "core/event_loop.h"
#include "core/form.h"
#include "win32/last_error.h"

#include <windowsx.h>

namespace platform {

namespace {

constexpr const wchar_t* kMirrorWindowClass = L"VarnikaMirror";

void registerMirrorClass(WNDPROC procedure)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(instance, kMirrorWindowClass, &wc))
        return;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.lpszClassName = kMirrorWindowClass;
    if (!RegisterClassExW(&wc))
        throwLastError("RegisterClassExW");
}

} // namespace

MirrorWindow::MirrorWindow(const Rect& monitor, Size tableScreen, EventLoop& loop, GdiPaintCache& cache,
                           PointerPlace pointer)
    : loop_(loop), pointer_(std::move(pointer)), painted_(cache, tableScreen, HostedScreen::Role::Mirror)
{
    registerMirrorClass(&MirrorWindow::procedure);
    // Not in the taskbar, and above every window but the table, which is topmost too.
    hwnd_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kMirrorWindowClass, L"Varnika", WS_POPUP, monitor.left,
                            monitor.top, monitor.width, monitor.height, nullptr, nullptr, GetModuleHandleW(nullptr),
                            this);
    if (!hwnd_)
        throwLastError("CreateWindowExW");
    painted_.setWindow(hwnd_);
    cover(monitor);
}

MirrorWindow::~MirrorWindow()
{
    painted_.setWindow(nullptr);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
}

void MirrorWindow::cover(const Rect& monitor)
{
    lastPointer_.reset();
    SetWindowPos(hwnd_, HWND_TOPMOST, monitor.left, monitor.top, monitor.width, monitor.height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    RECT client{};
    GetClientRect(hwnd_, &client);
    painted_.screen().fit({client.right - client.left, client.bottom - client.top});
}

void MirrorWindow::mouse(UINT message, LPARAM lParam)
{
    POINT desktop{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const Point onScreen = painted_.screen().viewport().toForm(Point{desktop.x, desktop.y});
    ClientToScreen(hwnd_, &desktop);
    if (message == WM_MOUSEMOVE) {
        const bool placed = lastPointer_.has_value();
        const bool moved = placed && (lastPointer_->x != desktop.x || lastPointer_->y != desktop.y);
        lastPointer_ = desktop;
        if (!moved)
            return;
    }
    Form* form = painted_.screen().top();
    if (!form)
        return;
    const Point counted = pointer_(onScreen);
    const Rect client = form->clientRect();
    const Point at{counted.x - client.left, counted.y - client.top};
    switch (message) {
    case WM_MOUSEMOVE:
        loop_.deliver([form, at] { form->mouseMove(at); });
        break;
    case WM_LBUTTONUP:
        loop_.deliver([form, at] { form->mouseClick(at); });
        break;
    case WM_RBUTTONUP:
        loop_.deliver([form, at] { form->mouseContextMenu(at); });
        break;
    case WM_LBUTTONDBLCLK:
        loop_.deliver([form, at] { form->mouseDoubleClick(at); });
        break;
    default:
        break;
    }
}

LRESULT CALLBACK MirrorWindow::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<MirrorWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || !self->hwnd_)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT MirrorWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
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
    case WM_MOUSEACTIVATE:
        // The keyboard stays with the table's window.
        return MA_NOACTIVATE;
    case WM_DPICHANGED:
        // The window covers its monitor whatever the monitor's dots an inch: the system's suggestion is not taken.
        return 0;
    case WM_CLOSE:
        // Only the program takes its windows away.
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        keysDown_.insert(wParam);
        if (Form* form = painted_.screen().top())
            loop_.deliver([form, key = neutralKey(wParam)] { form->keyDown(key); });
        if (message == WM_SYSKEYDOWN)
            break;
        return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
        if (const auto typed = typed_.take(static_cast<wchar_t>(wParam)); typed && painted_.screen().top())
            loop_.deliver([form = painted_.screen().top(), c = *typed] { form->keyPress(c); });
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // A key pressed in another window comes up here only if the keyboard came here meanwhile: not ours.
        if (keysDown_.erase(wParam)) {
            if (Form* form = painted_.screen().top())
                loop_.deliver([form, key = neutralKey(wParam)] { form->keyUp(key); });
        }
        if (message == WM_SYSKEYUP)
            break;
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK:
        mouse(message, lParam);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

} // namespace platform
