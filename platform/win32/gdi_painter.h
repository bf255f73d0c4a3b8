// Draws what the paint plan asks in device pixels with GDI, into any device context (the windows' back buffers,
// a dialog's labels), with the fonts and pictures of the paint cache; and text measured the way it is drawn.
#pragma once

#include "core/element.h"
#include "core/viewport_painter.h"
#include "win32/gdi_paint_cache.h"

#include <windows.h>

namespace platform {

class GdiPainter : public DevicePainter {
public:
    GdiPainter(HDC dc, GdiPaintCache& cache);
    ~GdiPainter() override;
    GdiPainter(const GdiPainter&) = delete;
    GdiPainter& operator=(const GdiPainter&) = delete;

    void setClip(const Rect& rect) override;
    void fillRect(const Rect& rect, Color color) override;
    void drawPicture(const Rect& place, const Picture& picture, Size size, bool transparent) override;
    void drawText(Point at, std::string_view text, const Font& font) override;
    void drawCentredText(const Rect& rect, std::string_view text, const Font& font) override;
    void drawBevel(const Rect& rect, int width, bool raised) override;

private:
    HDC dc_;
    GdiPaintCache& cache_;
    // Pictures are selected into this to be copied from.
    HDC source_;
    HGDIOBJ oldFont_;
    HGDIOBJ oldBrush_;
    int savedState_;
};

class GdiTextMetrics : public TextMetrics {
public:
    explicit GdiTextMetrics(GdiPaintCache& cache) : cache_(cache) {}
    Size textSize(std::string_view text, const Font& font) const override { return cache_.textSize(text, font); }

private:
    GdiPaintCache& cache_;
};

} // namespace platform
