// The places a window repaints as a form changes, seen through a viewport.
#include "core/view_damage.h"

#include "core/damage.h"
#include "core/paint_plan.h"

#include <cmath>

namespace platform {

void ViewDamage::setViewport(const Viewport& viewport)
{
    viewport_ = viewport;
    changedPlaces_.clear();
}

int ViewDamage::slack() const
{
    if (viewport_.scale() == 1.0)
        return 0;
    return static_cast<int>(std::ceil(kScaledTextSlack / viewport_.scale()));
}

Rect ViewDamage::changed(const Rect& rect)
{
    Rect wanted = rect;
    if (const int around = slack(); around > 0 && !rect.empty())
        wanted = {rect.left - around, rect.top - around, rect.width + 2 * around, rect.height + 2 * around};
    // Places only grow: the one now holding the rectangle covers whatever was merged into it.
    const Rect place = addDamage(changedPlaces_, wanted);
    return place.empty() ? place : viewport_.toDevice(place);
}

Rect ViewDamage::changed(const Element& element, const Rect& rect)
{
    return changed(fillsView(element) ? viewport_.visibleArea() : rect);
}

std::vector<Rect> ViewDamage::places(const std::vector<Rect>& deviceRegion)
{
    std::vector<Rect> region;
    region.reserve(deviceRegion.size());
    for (const Rect& rect : deviceRegion)
        region.push_back(viewport_.toForm(rect));
    return repaintPlaces(changedPlaces_, region);
}

} // namespace platform
