// The places a repaint covers, gathered so that rectangles close to one another are painted as one.
#include "core/damage.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// What a bounding box may cover beyond its two rectangles and still be worth one pass: a square of 32 pixels,
// about what a label's caption takes.
constexpr std::int64_t kSpareArea = 32 * 32;

std::int64_t area(const Rect& r)
{
    return static_cast<std::int64_t>(r.width) * r.height;
}

} // namespace

Rect addDamage(std::vector<Rect>& places, Rect rect)
{
    if (rect.empty())
        return rect;
    for (bool merged = true; merged;) {
        merged = false;
        for (auto place = places.begin(); place != places.end(); ++place) {
            const Rect both = place->united(rect);
            if (area(both) > area(*place) + area(rect) + kSpareArea)
                continue;
            rect = both;
            places.erase(place);
            merged = true;
            break;
        }
    }
    places.push_back(rect);
    return rect;
}

std::vector<Rect> groupDamage(std::vector<Rect> rects)
{
    std::vector<Rect> places;
    for (const Rect& rect : rects)
        addDamage(places, rect);
    return places;
}

} // namespace platform
