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

std::vector<Rect> groupDamage(std::vector<Rect> rects)
{
    std::erase_if(rects, [](const Rect& r) { return r.empty(); });
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const Rect both = rects[i].united(rects[j]);
                if (area(both) > area(rects[i]) + area(rects[j]) + kSpareArea)
                    continue;
                rects[i] = both;
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }
    return rects;
}

} // namespace platform
