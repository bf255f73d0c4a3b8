// How the settings dialog draws what has no control of its own (labels, pictures, panels, frames), with the fonts
// and pictures of the window back end's paint cache, so that they look as they do on the painted forms.
#pragma once

#include "core/geometry.h"

#include <windows.h>

namespace platform {

class Element;
class GdiPaintCache;

class DialogPainting {
public:
    explicit DialogPainting(GdiPaintCache& cache) : cache_(cache) {}

    // Whether the dialog paints the element itself (a label, a picture, a panel, a frame), having no control
    // for it.
    static bool paints(const Element& element);
    // Paints such an element into its place in the device context, over what lies under it; a group box's
    // caption stands on the backdrop's colour.
    void paint(HDC dc, const Element& element, RECT place, Color backdrop);
    void fill(HDC dc, const RECT& rect, Color color);

    // The GDI font of the element's font; the cache keeps it.
    HFONT font(const Font& font);
    // The picture into the rectangle of the device context, stretched to it or at its own size and cut to it.
    void drawPicture(HDC dc, const RECT& rect, const Picture& picture, bool stretch, bool transparent);

private:
    GdiPaintCache& cache_;
};

} // namespace platform
