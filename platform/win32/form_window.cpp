// The window of one painted form (the table, the result windows): each changed place painted bottom to top into a
// small scratch bitmap and copied to the screen whole, so nothing flickers; keys and the mouse handed to the form.
#include "win32/form_window.h"

#include "core/element.h"
#include "core/event_loop.h"
#include "core/viewport_painter.h"
#include "win32/dpi.h"
#include "win32/gdi_painter.h"
#include "win32/last_error.h"
#include "win32/scratch_bands.h"
#include "winapi/utf16.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <windowsx.h>

namespace platform {

namespace {

constexpr const wchar_t* kFormWindowClass = L"VarnikaForm";

void registerFormClass(WNDPROC procedure)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(instance, kFormWindowClass, &wc))
        return;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.lpszClassName = kFormWindowClass;
    if (!RegisterClassExW(&wc))
        throwLastError("RegisterClassExW");
}

// A screen coordinate of the forms on the device, whose pixels are the scale's times smaller.
int toDeviceCoordinate(int design, double scale)
{
    return static_cast<int>(std::lround(design * scale));
}

int toDesignCoordinate(int device, double scale)
{
    return static_cast<int>(std::lround(device / scale));
}

} // namespace

DWORD formWindowStyle(const Form& form)
{
    if (form.borderStyle() == BorderStyle::None || form.windowState() == WindowState::Maximized)
        return WS_POPUP | WS_CLIPCHILDREN;
    return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
}

DWORD formWindowExStyle(const Form& form)
{
    // The screensaver's table stands above every other window, the taskbar included.
    return form.windowState() == WindowState::Maximized ? WS_EX_TOPMOST : 0;
}

FormWindow::FormWindow(Form& form, EventLoop& loop, GdiPaintCache& cache, HWND owner)
    : form_(form), loop_(loop), cache_(cache)
{
    registerFormClass(&FormWindow::procedure);
    hwnd_ = CreateWindowExW(formWindowExStyle(form), kFormWindowClass, L"", formWindowStyle(form), 0, 0, 0, 0, owner,
                            nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_)
        throwLastError("CreateWindowExW");
    scale_ = dpiScale(windowDpi(hwnd_));
    screenScale_ = dpiScale(systemDpi());
    formChanged();
}

FormWindow::~FormWindow()
{
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
}

void FormWindow::invalidate(const Rect& rect)
{
    if (!IsWindowVisible(hwnd_))
        return; // nothing to repaint; a hidden window is painted whole when it shows
    updateDevice(damage_.changed(rect));
}

void FormWindow::elementChanged(const Element& element, const Rect& rect)
{
    entries_.elementChanged(element);
    if (IsWindowVisible(hwnd_))
        updateDevice(damage_.changed(element, rect));
}

void FormWindow::updateDevice(const Rect& rect)
{
    if (rect.empty())
        return;
    const RECT r{rect.left, rect.top, rect.right(), rect.bottom()};
    InvalidateRect(hwnd_, &r, FALSE);
}

Size FormWindow::clientSize() const
{
    RECT r;
    GetClientRect(hwnd_, &r);
    return {r.right - r.left, r.bottom - r.top};
}

RECT FormWindow::outerRect(DWORD style, DWORD exStyle) const
{
    // Borderless and maximised: the window covers the whole screen, taskbar included.
    if (form_.windowState() == WindowState::Maximized)
        return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // The form's place in the screen's coordinates, its client area its design size at the window's scale.
    const Rect r = form_.clientRect();
    const Size device = scaledViewport(scale_, {r.width, r.height}).device();
    const int left = toDeviceCoordinate(r.left, screenScale_), top = toDeviceCoordinate(r.top, screenScale_);
    RECT outer{left, top, left + device.width, top + device.height};
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    return outer;
}

void FormWindow::formChanged()
{
    entries_.forgetAll();
    syncing_ = true;
    SetWindowTextW(hwnd_, winapi::toUtf16(form_.caption()).c_str());
    const DWORD style = formWindowStyle(form_), exStyle = formWindowExStyle(form_);
    const bool visible = IsWindowVisible(hwnd_);
    SetWindowLongPtrW(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(style | (visible ? WS_VISIBLE : 0)));
    SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
    const HWND after = form_.windowState() == WindowState::Maximized ? HWND_TOPMOST : HWND_NOTOPMOST;
    // Placed on a monitor of other dots an inch, the window is made again at that monitor's scale.
    for (int pass = 0; pass < 2; ++pass) {
        const RECT outer = outerRect(style, exStyle);
        SetWindowPos(hwnd_, after, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOACTIVATE | SWP_FRAMECHANGED);
        const double placed = dpiScale(windowDpi(hwnd_));
        if (placed == scale_)
            break;
        scale_ = placed;
    }
    damage_.setViewport(viewportFor(clientSize()));
    syncing_ = false;
    reportClientArea();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void FormWindow::dpiChanged(int dpi, const RECT& suggested)
{
    const double scale = dpiScale(dpi);
    if (scale == scale_ || syncing_) {
        scale_ = scale;
        return;
    }
    scale_ = scale;
    if (form_.windowState() == WindowState::Maximized) {
        formChanged();
        return;
    }
    // Where the system suggests, so that the window stays under the pointer that moved it.
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    entries_.forgetAll();
    damage_.setViewport(viewportFor(clientSize()));
    reportClientArea();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void FormWindow::reportClientArea()
{
    if (syncing_)
        return;
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    // The form sees its place in the screen's coordinates and its size in its own pixels.
    const Size size = viewportFor(clientSize()).design();
    form_.clientAreaChanged(
        {toDesignCoordinate(origin.x, screenScale_), toDesignCoordinate(origin.y, screenScale_), size.width, size.height});
}

void FormWindow::paint()
{
    const Size size = clientSize();
    if (damage_.viewport().device() != size) {
        damage_.setViewport(viewportFor(size));
        entries_.forgetAll();
        InvalidateRect(hwnd_, nullptr, FALSE); // everything stands somewhere else now
    }
    const std::vector<Rect> region = updateRegion(hwnd_);
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd_, &ps);
    if (size.width > 0 && size.height > 0 && !region.empty()) {
        const std::vector<Rect> places = damage_.places(region);
        // A repaint of the whole window (the first, or one after being uncovered) learns every element afresh.
        if (covers(region, {0, 0, size.width, size.height}))
            entries_.forgetAll();
        const std::vector<PaintEntry>& entries = entries_.of(form_);
        const HDC scratchDc = CreateCompatibleDC(dc);
        for (const Rect& place : places) {
            const int rows = bandRows(place.width);
            for (int top = place.top; top < place.bottom(); top += rows)
                paintBand(dc, scratchDc, entries, {place.left, top, place.width, std::min(rows, place.bottom() - top)});
        }
        DeleteDC(scratchDc);
    }
    EndPaint(hwnd_, &ps);
    if (IsWindowVisible(hwnd_))
        firstFrame_.painted();
}

void FormWindow::paintBand(HDC dc, HDC scratchDc, const std::vector<PaintEntry>& entries, const Rect& band)
{
    const Viewport& viewport = damage_.viewport();
    const Rect device = viewport.toDevice(band);
    if (device.empty())
        return;
    fitScratch(scratch_, {device.width, device.height});
    const HGDIOBJ old = SelectObject(scratchDc, scratch_.handle());
    // The scratch bitmap's corner stands for the band's: everything is drawn where it stands on the window.
    SetWindowOrgEx(scratchDc, device.left, device.top, nullptr);
    {
        GdiPainter painter(scratchDc, cache_);
        ViewportPainter elementPainter(painter, viewport);
        paintForm(elementPainter, form_, entries, {band}, viewport.visibleArea());
    }
    SetWindowOrgEx(scratchDc, 0, 0, nullptr);
    // BeginPaint clipped the window's device context to the update region: nothing else reaches the screen.
    BitBlt(dc, device.left, device.top, device.width, device.height, scratchDc, 0, 0, SRCCOPY);
    SelectObject(scratchDc, old);
}

void FormWindow::mouse(UINT message, LPARAM lParam)
{
    const POINT device{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const Point at = damage_.viewport().toForm(Point{device.x, device.y});
    switch (message) {
    case WM_MOUSEMOVE:
        cursorHold_.pointerMoved();
        if (device.x == lastPointer_.x && device.y == lastPointer_.y)
            return;
        lastPointer_ = device;
        loop_.deliver([this, at] { form_.mouseMove(at); });
        break;
    case WM_LBUTTONUP:
        // A click is complete when the button comes up, as on every desktop.
        loop_.deliver([this, at] { form_.mouseClick(at); });
        break;
    case WM_RBUTTONUP:
        loop_.deliver([this, at] { form_.mouseContextMenu(at); });
        break;
    case WM_LBUTTONDBLCLK:
        loop_.deliver([this, at] { form_.mouseDoubleClick(at); });
        break;
    default:
        break;
    }
}

LRESULT CALLBACK FormWindow::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || !self->hwnd_)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT FormWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // every place painted covers its pixels
    case WM_WINDOWPOSCHANGED:
        // A hidden window keeps no scratch bitmap: a result window spends most of a game hidden, and showing it
        // again paints it whole.
        if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) {
            scratch_ = Dib();
            entries_.forgetAll();
        }
        break;
    case WM_MOVE:
    case WM_SIZE:
        reportClientArea();
        return 0;
    case WM_DPICHANGED:
        dpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_CLOSE:
        // The window system never closes a form by itself: the form decides, through its own close().
        loop_.deliver([this] { form_.closeRequested(); });
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // A key held down repeats its WM_KEYDOWN; the forms hear each press, as with any auto-repeat.
        keysDown_.insert(wParam);
        loop_.deliver([this, key = neutralKey(wParam)] { form_.keyDown(key); });
        if (message == WM_SYSKEYDOWN)
            break; // Alt+F4 and the window menu stay the system's
        return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
        if (const auto typed = typed_.take(static_cast<wchar_t>(wParam)))
            loop_.deliver([this, c = *typed] { form_.keyPress(c); });
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // A key pressed in another window (the Return that answered an error box) comes up here once the
        // keyboard is back: it was that window's key, not ours.
        if (keysDown_.erase(wParam))
            loop_.deliver([this, key = neutralKey(wParam)] { form_.keyUp(key); });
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
