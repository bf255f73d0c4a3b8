// Where a form appears in the window that shows it: a uniform scale and an offset in device pixels, so that a
// table laid out for one screen fits any window, centred, and stays crisp because it is drawn at that size.
#pragma once

#include "core/geometry.h"

#include <vector>

namespace platform {

class Viewport {
public:
    // Pixel for pixel: the form fills a window of this size from its top-left corner.
    static Viewport identity(Size device) { return Viewport(1.0, {0, 0}, device, device); }
    // The form of the design size, scaled by the scale with its top-left corner at the offset of a device of
    // the given size.
    Viewport(double scale, Point offset, Size device, Size design);
    Viewport() : Viewport(identity({})) {}

    double scale() const { return scale_; }
    Point offset() const { return offset_; }
    Size device() const { return device_; }
    // The size of the form that the viewport was made for: the form's own client area.
    Size design() const { return design_; }
    bool isIdentity() const { return scale_ == 1.0 && offset_ == Point{0, 0}; }

    // A form coordinate's place between device pixels. A rectangle's edges are mapped alone, so that
    // rectangles that meet on the form meet on the device, with neither a gap nor an overlap.
    int toDeviceX(int x) const;
    int toDeviceY(int y) const;
    Rect toDevice(const Rect& rect) const;
    // A length on the form as so many device pixels, at least one where it was at least one.
    int toDeviceLength(int length) const;
    // The form pixel whose device rectangle holds the device pixel: the inverse of toDevice for points.
    Point toForm(Point device) const;
    // The form pixels whose device rectangles meet the device rectangle.
    Rect toForm(const Rect& device) const;
    // The part of the form that the whole window shows: the design area, and beyond it where the window is
    // wider or taller than the form.
    Rect visibleArea() const
    {
        return toForm(Rect{0, 0, device_.width, device_.height}).united({0, 0, design_.width, design_.height});
    }

    bool operator==(const Viewport&) const = default;

private:
    double scale_;
    Point offset_;
    Size device_;
    Size design_;
};

// A form of the design size fitted uniformly into a window of the device size: as large as fits, centred.
Viewport fitViewport(Size design, Size device);

// A form of the design size at a given scale, filling a window of just its scaled size.
Viewport scaledViewport(double scale, Size design);

// A form drawn at a plain scale (a screen of more dots per inch) from the top-left corner of a window, or a whole
// screen, of the device size: its design the form pixels that the window shows.
Viewport cornerViewport(double scale, Size device);

// The picture variant drawn at a scale: the smallest factor that is at least the scale, else the largest;
// 1 stands for the picture itself and is always there.
int pictureFactor(double scale, const std::vector<int>& factors);

} // namespace platform
