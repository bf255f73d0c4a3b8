// How the settings dialog draws what has no control of its own (labels, pictures, panels, frames), with the fonts
// and pictures of the window back end's paint cache, so that they look as they do on the painted forms.
#pragma once

#include "core/geometry.h"
#include "core/viewport.h"

#include <windows.h>

namespace platform {

class Element;
class GdiPaintCache;

class DialogPainting {
public:
    explicit DialogPainting(GdiPaintCache& cache) : cache_(cache) {}

    // The dialog is drawn this many times its design size (the monitor's dots an inch over 96): every place,
    // font and picture.
    void setScale(double scale) { viewport_ = Viewport(scale, {0, 0}, {}, {}); }
    double scale() const { return viewport_.scale(); }
    // A rectangle of the design, relative to the corner of the window it lies on (the origin), in that window's
    // device pixels.
    RECT toDevice(const Rect& design, Point origin) const;
    // A length of the design in device pixels.
    int toDevice(int length) const { return viewport_.toDeviceLength(length); }

    // Whether the dialog paints the element itself (a label, a picture, a panel, a frame), having no control
    // for it.
    static bool paints(const Element& element);
    // Paints such an element into its place in the device context, over what lies under it; a group box's
    // caption stands on the backdrop's colour.
    void paint(HDC dc, const Element& element, RECT place, Color backdrop);
    void fill(HDC dc, const RECT& rect, Color color);

    // The GDI font of the element's font at the dialog's scale; the cache keeps it.
    HFONT font(const Font& font);
    // The picture into the rectangle of the device context, stretched to it or at its own size (at the dialog's
    // scale) and cut to it.
    void drawPicture(HDC dc, const RECT& rect, const Picture& picture, bool stretch, bool transparent);

private:
    GdiPaintCache& cache_;
    Viewport viewport_;
};

} // namespace platform
