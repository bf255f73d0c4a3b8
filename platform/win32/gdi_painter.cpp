// Draws what the paint plan asks in device pixels with GDI, into any device context (the windows' back buffers,
// a dialog's labels), with the fonts and pictures of the paint cache.
#include "win32/gdi_painter.h"

#include "win32/last_error.h"
#include "winapi/utf16.h"

#include <algorithm>

namespace platform {

namespace {

COLORREF toColorRef(Color color)
{
    return RGB(color.r, color.g, color.b);
}

} // namespace

GdiPainter::GdiPainter(HDC dc, GdiPaintCache& cache) : dc_(dc), cache_(cache)
{
    // The one step that can fail comes first: a constructor that throws runs no destructor, so nothing of the
    // caller's device context may have been changed by then.
    source_ = CreateCompatibleDC(dc_);
    if (!source_)
        throwLastError("CreateCompatibleDC");
    savedState_ = SaveDC(dc_);
    SetBkMode(dc_, TRANSPARENT);
    SetTextAlign(dc_, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    oldFont_ = GetCurrentObject(dc_, OBJ_FONT);
    oldBrush_ = SelectObject(dc_, GetStockObject(DC_BRUSH));
}

GdiPainter::~GdiPainter()
{
    SelectObject(dc_, oldBrush_);
    SelectObject(dc_, oldFont_);
    RestoreDC(dc_, savedState_);
    DeleteDC(source_);
}

void GdiPainter::setClip(const Rect& rect)
{
    SelectClipRgn(dc_, nullptr);
    IntersectClipRect(dc_, rect.left, rect.top, rect.right(), rect.bottom());
}

void GdiPainter::fillRect(const Rect& rect, Color color)
{
    if (rect.empty())
        return;
    SetDCBrushColor(dc_, toColorRef(color));
    PatBlt(dc_, rect.left, rect.top, rect.width, rect.height, PATCOPY);
}

void GdiPainter::drawPicture(const Rect& place, const Picture& picture, Size size, bool transparent)
{
    const Dib& dib = cache_.scaled(picture, transparent, size);
    if (dib.empty())
        return;
    // Only what falls inside the place, from the picture's top-left corner.
    const int width = std::min(place.width, dib.width()), height = std::min(place.height, dib.height());
    if (width <= 0 || height <= 0)
        return;
    const HGDIOBJ old = SelectObject(source_, dib.handle());
    if (dib.hasAlpha()) {
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(dc_, place.left, place.top, width, height, source_, 0, 0, width, height, blend);
    } else {
        BitBlt(dc_, place.left, place.top, width, height, source_, 0, 0, SRCCOPY);
    }
    SelectObject(source_, old);
}

void GdiPainter::drawText(Point at, std::string_view text, const Font& font)
{
    SelectObject(dc_, cache_.font(font));
    SetTextColor(dc_, toColorRef(font.color));
    const std::wstring wide = winapi::toUtf16(text);
    TextOutW(dc_, at.x, at.y, wide.c_str(), static_cast<int>(wide.size()));
}

void GdiPainter::drawCentredText(const Rect& rect, std::string_view text, const Font& font)
{
    SelectObject(dc_, cache_.font(font));
    SetTextColor(dc_, toColorRef(font.color));
    std::wstring wide = winapi::toUtf16(text);
    RECT r{rect.left, rect.top, rect.right(), rect.bottom()};
    DrawTextW(dc_, wide.data(), static_cast<int>(wide.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void GdiPainter::drawBevel(const Rect& rect, int width, bool raised)
{
    const Color light{255, 255, 255}, shadow{128, 128, 128};
    const Color topLeft = raised ? light : shadow;
    const Color bottomRight = raised ? shadow : light;
    for (int i = 0; i < width; ++i) {
        const int l = rect.left + i, t = rect.top + i, r = rect.right() - 1 - i, b = rect.bottom() - 1 - i;
        fillRect({l, t, r - l + 1, 1}, topLeft);
        fillRect({l, t, 1, b - t + 1}, topLeft);
        fillRect({l, b, r - l + 1, 1}, bottomRight);
        fillRect({r, t, 1, b - t + 1}, bottomRight);
    }
}

} // namespace platform
