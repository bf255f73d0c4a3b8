// Painting through a viewport: form coordinates in, device pixels out.
#include "core/viewport_painter.h"

namespace platform {

Font ViewportPainter::scaled(const Font& font) const
{
    Font result = font;
    result.pixelSize = viewport_.toDeviceLength(font.pixelSize);
    return result;
}

void ViewportPainter::setClip(const Rect& rect)
{
    device_.setClip(viewport_.toDevice(rect));
}

void ViewportPainter::drawPicture(const Rect& rect, const Picture& picture, bool stretch, bool transparent)
{
    const Rect place = viewport_.toDevice(rect);
    if (stretch) {
        device_.drawPicture(place, picture, {place.width, place.height}, transparent);
        return;
    }
    // At its own size the picture covers its own rectangle from the element's corner, cut to the element.
    const Rect whole = viewport_.toDevice({rect.left, rect.top, picture.size.width, picture.size.height});
    device_.drawPicture(place, picture, {whole.width, whole.height}, transparent);
}

void ViewportPainter::fillRect(const Rect& rect, Color color)
{
    device_.fillRect(viewport_.toDevice(rect), color);
}

void ViewportPainter::drawText(Point at, std::string_view text, const Font& font)
{
    const Point device{viewport_.toDeviceX(at.x), viewport_.toDeviceY(at.y)};
    if (viewport_.scale() == 1.0)
        device_.drawText(device, text, font);
    else
        device_.drawText(device, text, scaled(font));
}

void ViewportPainter::drawCentredText(const Rect& rect, std::string_view text, const Font& font)
{
    if (viewport_.scale() == 1.0)
        device_.drawCentredText(viewport_.toDevice(rect), text, font);
    else
        device_.drawCentredText(viewport_.toDevice(rect), text, scaled(font));
}

void ViewportPainter::drawBevel(const Rect& rect, int width, bool raised)
{
    // As wide as the edge of a rectangle that wide, so that the inner bevel of a panel meets the outer one.
    const int deviceWidth = viewport_.toDeviceX(rect.left + width) - viewport_.toDeviceX(rect.left);
    device_.drawBevel(viewport_.toDevice(rect), deviceWidth > 0 ? deviceWidth : 1, raised);
}

} // namespace platform
