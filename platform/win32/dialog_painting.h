// What the settings dialog needs of the window back end to draw its labels, frames and pictures over the pages.
#pragma once

#include "core/geometry.h"

#include <windows.h>

namespace platform {

class DialogPainting {
public:
    virtual ~DialogPainting() = default;
    // A GDI font for the element's font; the painting keeps it for as long as it lives.
    virtual HFONT font(const Font& font) = 0;
    // Draws the picture into the rectangle of the device context, as Painter::drawPicture does.
    virtual void drawPicture(HDC dc, const RECT& rect, const Picture& picture, bool stretch, bool transparent) = 0;
};

} // namespace platform
