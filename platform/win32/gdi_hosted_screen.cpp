// The program's screens fitted into a window of ours and painted there with GDI.
#include "win32/gdi_hosted_screen.h"

#include "core/damage.h"
#include "core/hosted_area.h"
#include "core/paint_plan.h"
#include "win32/gdi_painter.h"
#include "win32/scratch_bands.h"

#include <algorithm>

namespace platform {

GdiHostedScreen::GdiHostedScreen(GdiPaintCache& cache, Size screen, HostedScreen::Role role)
    : cache_(cache), screen_([this](const Rect& windowRect) { damage(windowRect); }, screen, role)
{
}

void GdiHostedScreen::damage(const Rect& windowRect)
{
    if (!hwnd_)
        return;
    addDamage(changed_, windowRect);
    const RECT r{windowRect.left, windowRect.top, windowRect.right(), windowRect.bottom()};
    InvalidateRect(hwnd_, &r, FALSE);
}

void GdiHostedScreen::paint()
{
    const std::vector<Rect> region = updateRegion(hwnd_);
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd_, &ps);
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

void GdiHostedScreen::paintBand(HDC dc, HDC scratchDc, const Rect& band)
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

} // namespace platform
