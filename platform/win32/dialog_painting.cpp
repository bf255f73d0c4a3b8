// What the settings dialog draws with: the fonts and pictures of the window back end's paint cache, so that its
// labels and pictures look as they do on the painted forms.
#include "win32/dialog_painting.h"

#include "win32/gdi_paint_cache.h"
#include "win32/gdi_painter.h"

namespace platform {

HFONT DialogPainting::font(const Font& font)
{
    return cache_.font(font);
}

void DialogPainting::drawPicture(HDC dc, const RECT& rect, const Picture& picture, bool stretch, bool transparent)
{
    const Rect place{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    GdiPainter painter(dc, cache_);
    painter.drawPicture(place, picture, stretch ? Size{place.width, place.height} : picture.size, transparent);
}

} // namespace platform
