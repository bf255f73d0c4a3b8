// The places a window repaints as a form changes, with the form seen through a viewport: changed places are
// gathered in form coordinates and updated as device rectangles; a device repaint region becomes places.
#pragma once

#include "core/geometry.h"
#include "core/viewport.h"

#include <vector>

namespace platform {

class Element;

class ViewDamage {
public:
    // How far a caption drawn in a font scaled with the form may reach past its label's scaled place, in device
    // pixels: a font's widths do not grow exactly with its size (small sizes are the widest for their size),
    // so the repaint of a changed place takes in that much around it, lest a letter of an old caption stay.
    static constexpr int kScaledTextSlack = 8;
    // The same in form pixels at the viewport's scale; none pixel for pixel.
    int slack() const;

    const Viewport& viewport() const { return viewport_; }
    // Shows the form through another viewport; what was gathered is dropped, as the window is painted anew.
    void setViewport(const Viewport& viewport);

    // Something inside the rectangle (form coordinates) looks different: the device rectangle the window is
    // to update, which covers the whole place the rectangle was gathered into; empty when there is none.
    Rect changed(const Rect& rect);
    // The element changed within the rectangle. What fills the view changes the whole window.
    Rect changed(const Element& element, const Rect& rect);

    // The places (form coordinates) that paint a repaint of the device region; what was gathered is taken.
    std::vector<Rect> places(const std::vector<Rect>& deviceRegion);

private:
    Viewport viewport_;
    std::vector<Rect> changedPlaces_;
};

} // namespace platform
