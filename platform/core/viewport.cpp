// Where a form appears in the window that shows it: form rectangles to device rectangles and back.
#include "core/viewport.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Halves round up on both sides of zero, so that a rectangle has the same device width wherever it stands.
int roundEdge(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

// The form pixel q whose device span [round(q s), round((q + 1) s)) holds the device pixel d:
// q s < d + 0.5 <= (q + 1) s. Worked out in floating point and then set right by the spans themselves,
// so that no rounding of the division can pick a neighbour.
int formPixel(int device, double scale)
{
    int q = static_cast<int>(std::ceil((device + 0.5) / scale)) - 1;
    while (roundEdge((q + 1) * scale) <= device)
        ++q;
    while (roundEdge(q * scale) > device)
        --q;
    return q;
}

} // namespace

Viewport::Viewport(double scale, Point offset, Size device, Size design)
    : scale_(scale > 0 ? scale : 1.0), offset_(offset), device_(device), design_(design)
{
}

int Viewport::toDeviceX(int x) const
{
    return offset_.x + (scale_ == 1.0 ? x : roundEdge(x * scale_));
}

int Viewport::toDeviceY(int y) const
{
    return offset_.y + (scale_ == 1.0 ? y : roundEdge(y * scale_));
}

Rect Viewport::toDevice(const Rect& rect) const
{
    const int left = toDeviceX(rect.left), top = toDeviceY(rect.top);
    return {left, top, toDeviceX(rect.right()) - left, toDeviceY(rect.bottom()) - top};
}

int Viewport::toDeviceLength(int length) const
{
    if (length <= 0)
        return length;
    return std::max(1, roundEdge(length * scale_));
}

Point Viewport::toForm(Point device) const
{
    if (scale_ == 1.0)
        return {device.x - offset_.x, device.y - offset_.y};
    return {formPixel(device.x - offset_.x, scale_), formPixel(device.y - offset_.y, scale_)};
}

Rect Viewport::toForm(const Rect& device) const
{
    if (device.empty())
        return {};
    const Point first = toForm(Point{device.left, device.top});
    const Point last = toForm(Point{device.right() - 1, device.bottom() - 1});
    return {first.x, first.y, last.x - first.x + 1, last.y - first.y + 1};
}

Viewport fitViewport(Size design, Size device)
{
    if (design.width <= 0 || design.height <= 0 || device.width <= 0 || device.height <= 0)
        return Viewport::identity(device);
    const double scale = std::min(static_cast<double>(device.width) / design.width,
                                  static_cast<double>(device.height) / design.height);
    const Viewport unplaced(scale, {0, 0}, device, design);
    const Rect scaled = unplaced.toDevice({0, 0, design.width, design.height});
    return Viewport(scale, {(device.width - scaled.width) / 2, (device.height - scaled.height) / 2}, device, design);
}

Viewport scaledViewport(double scale, Size design)
{
    const Viewport unplaced(scale, {0, 0}, {}, design);
    const Rect scaled = unplaced.toDevice({0, 0, design.width, design.height});
    return Viewport(scale, {0, 0}, {scaled.width, scaled.height}, design);
}

Viewport cornerViewport(double scale, Size device)
{
    const Rect shown = Viewport(scale, {0, 0}, device, {}).toForm(Rect{0, 0, device.width, device.height});
    return Viewport(scale, {0, 0}, device, {shown.width, shown.height});
}

int pictureFactor(double scale, const std::vector<int>& factors)
{
    int best = 0, largest = 1;
    for (const int factor : factors) {
        largest = std::max(largest, factor);
        if (factor >= scale && (best == 0 || factor < best))
            best = factor;
    }
    if (scale <= 1.0)
        return 1;
    return best != 0 ? best : largest;
}

} // namespace platform
