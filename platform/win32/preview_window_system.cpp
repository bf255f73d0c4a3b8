// The window system of the preview in the Screen Saver settings: the program's screens painted together into a
// child window of ours over the little monitor Windows gives, scaled to fit it; no box, no input, no cursor.
#include "win32/preview_window_system.h"

#include "core/application.h"
#include "core/damage.h"
#include "core/form.h"
#include "core/hosted_area.h"
#include "core/paint_plan.h"
#include "win32/last_error.h"
#include "win32/scratch_bands.h"

#include <algorithm>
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
    : cache_(std::move(pictures)), metrics_(cache_), screen_([this](const Rect& windowRect) { damage(windowRect); })
{
    registerPreviewClass(&PreviewWindowSystem::procedure);
    const Size size = clientSizeOf(host);
    // Disabled: the clicks and keys in the settings page are the page's, never the preview's.
    hwnd_ = CreateWindowExW(0, kPreviewWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0, size.width,
                            size.height, host, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_)
        throwLastError("CreateWindowExW");
    screen_.fit(size);
}

PreviewWindowSystem::~PreviewWindowSystem()
{
    if (!hwnd_)
        return;
    const HWND hwnd = hwnd_;
    hwnd_ = nullptr;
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

void PreviewWindowSystem::damage(const Rect& windowRect)
{
    if (!hwnd_)
        return;
    addDamage(changed_, windowRect);
    const RECT r{windowRect.left, windowRect.top, windowRect.right(), windowRect.bottom()};
    InvalidateRect(hwnd_, &r, FALSE);
}

void PreviewWindowSystem::paint()
{
    const std::vector<Rect> region = updateRegion(hwnd_);
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd_, &ps);
    // Until the program shows its first screen the settings page's monitor keeps what it shows: no black
    // frame first.
    if (screen_.empty()) {
        changed_.clear();
    } else if (!region.empty()) {
        const std::vector<Rect> places = repaintPlaces(changed_, region);
        const Rect& drawn = screen_.drawnArea();
        {
            // Beyond the drawn part of a very large window, a plain colour straight onto the window.
            GdiPainter painter(dc, cache_);
            for (const Rect& place : places) {
                for (const Rect& part : beyond(drawn, place))
                    painter.fillRect(part, kSurroundColour);
            }
        }
        const HDC scratchDc = CreateCompatibleDC(dc);
        for (const Rect& whole : places) {
            const Rect place = whole.intersected(drawn);
            if (place.empty())
                continue;
            const int rows = bandRows(place.width);
            for (int top = place.top; top < place.bottom(); top += rows)
                paintBand(dc, scratchDc, {place.left, top, place.width, std::min(rows, place.bottom() - top)});
        }
        DeleteDC(scratchDc);
    }
    EndPaint(hwnd_, &ps);
}

void PreviewWindowSystem::paintBand(HDC dc, HDC scratchDc, const Rect& band)
{
    fitScratch(scratch_, {band.width, band.height});
    const HGDIOBJ old = SelectObject(scratchDc, scratch_.handle());
    // The scratch bitmap's corner stands for the band's: everything is drawn where it stands on the window, and
    // what a form paints past the band falls outside what is copied.
    SetWindowOrgEx(scratchDc, band.left, band.top, nullptr);
    {
        GdiPainter painter(scratchDc, cache_);
        screen_.paint(painter, band);
    }
    SetWindowOrgEx(scratchDc, 0, 0, nullptr);
    BitBlt(dc, band.left, band.top, band.width, band.height, scratchDc, 0, 0, SRCCOPY);
    SelectObject(scratchDc, old);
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
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // every place painted covers its pixels
    case WM_SIZE:
        screen_.fit({LOWORD(lParam), HIWORD(lParam)});
        return 0;
    case WM_DESTROY:
        // Only the host destroys it while it is ours: the settings page closed or went to another screensaver.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        hwnd_ = nullptr;
        if (hostGone_)
            hostGone_();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

} // namespace platform
