// The program's screens fitted into a window of ours and painted there with GDI: the preview's child window over
// the settings page's little monitor, and the mirror of the table on each other monitor.
#pragma once

#include "core/hosted_screen.h"
#include "win32/gdi_paint_cache.h"

#include <vector>

#include <windows.h>

namespace platform {

class GdiHostedScreen {
public:
    GdiHostedScreen(GdiPaintCache& cache, Size screen, HostedScreen::Role role);
    GdiHostedScreen(const GdiHostedScreen&) = delete;
    GdiHostedScreen& operator=(const GdiHostedScreen&) = delete;

    HostedScreen& screen() { return screen_; }
    const HostedScreen& screen() const { return screen_; }
    // The window painted into; none while there is no window (yet, or any more), when changes are not kept.
    void setWindow(HWND hwnd) { hwnd_ = hwnd; }
    // Answers the window's WM_PAINT: the places changed since the last paint within the update region. Until the
    // program shows a screen the window keeps what it shows.
    void paint();

private:
    void damage(const Rect& windowRect);
    void paintBand(HDC dc, HDC scratchDc, const Rect& band);

    GdiPaintCache& cache_;
    HWND hwnd_ = nullptr;
    // The places changed since the last paint, in the window's pixels.
    std::vector<Rect> changed_;
    // Where each band is painted before it is copied to the window.
    Dib scratch_;
    HostedScreen screen_;
};

} // namespace platform
