// Painting through a viewport: elements paint in form coordinates, and a back end draws in device pixels
// what they come to at the viewport's scale, with fonts and pictures made for that size.
#pragma once

#include "core/element.h"
#include "core/viewport.h"

#include <string_view>

namespace platform {

// What a back end draws, in device pixels, with every size already scaled.
class DevicePainter {
public:
    virtual ~DevicePainter() = default;
    // What follows is drawn only inside the rectangle, until another clip is set.
    virtual void setClip(const Rect& rect) = 0;
    virtual void fillRect(const Rect& rect, Color color) = 0;
    // The picture at the given size (its own size draws it as it is), its top-left corner at the corner of
    // the place, and only what falls inside the place.
    virtual void drawPicture(const Rect& place, const Picture& picture, Size size, bool transparent) = 0;
    // A text with its top-left corner at the point, in a font of the pixel size given.
    virtual void drawText(Point at, std::string_view text, const Font& font) = 0;
    // A text in the middle of a rectangle.
    virtual void drawCentredText(const Rect& rect, std::string_view text, const Font& font) = 0;
    // A 3-D frame: light on the top and left edges, dark on the bottom and right ones when raised.
    virtual void drawBevel(const Rect& rect, int width, bool raised) = 0;
};

// The painter the elements are given: each rectangle's edges through the viewport, fonts at their pixel
// size times the scale, pictures at their scaled size, bevels at least a pixel wide.
class ViewportPainter : public Painter {
public:
    ViewportPainter(DevicePainter& device, const Viewport& viewport) : device_(device), viewport_(viewport) {}

    void setClip(const Rect& rect) override;
    void drawPicture(const Rect& rect, const Picture& picture, bool stretch, bool transparent) override;
    void fillRect(const Rect& rect, Color color) override;
    void drawText(Point at, std::string_view text, const Font& font) override;
    void drawCentredText(const Rect& rect, std::string_view text, const Font& font) override;
    void drawBevel(const Rect& rect, int width, bool raised) override;

private:
    Font scaled(const Font& font) const;

    DevicePainter& device_;
    const Viewport& viewport_;
};

} // namespace platform
