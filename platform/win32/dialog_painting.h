// What the settings dialog draws with: the fonts and pictures of the window back end's paint cache, so that its
// labels and pictures look as they do on the painted forms.
#pragma once

#include "core/geometry.h"

#include <windows.h>

namespace platform {

class GdiPaintCache;

class DialogPainting {
public:
    explicit DialogPainting(GdiPaintCache& cache) : cache_(cache) {}

    // The GDI font of the element's font; the cache keeps it.
    HFONT font(const Font& font);
    // The picture into the rectangle of the device context, stretched to it or at its own size and cut to it.
    void drawPicture(HDC dc, const RECT& rect, const Picture& picture, bool stretch, bool transparent);

private:
    GdiPaintCache& cache_;
};

} // namespace platform
