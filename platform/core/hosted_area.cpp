// Where a window that a host gives shows the program's screen, within the bound on the pixels drawn.
#include "core/hosted_area.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

std::int64_t pixels(int width, int height)
{
    return std::int64_t{width} * height;
}

// The size of the drawn part of a window of more pixels than the bound.
Size boundedPart(Size screen, Size window, std::int64_t mostPixels)
{
    const Rect table = fitViewport(screen, window).toDevice({0, 0, screen.width, screen.height});
    if (pixels(table.width, table.height) > mostPixels) {
        // The largest table of the screen's shape within the bound, rounded down so that it stays within.
        const double scale = std::sqrt(static_cast<double>(mostPixels) / static_cast<double>(pixels(screen.width, screen.height)));
        Size part{std::max(1, static_cast<int>(screen.width * scale)), std::max(1, static_cast<int>(screen.height * scale))};
        while (pixels(part.width, part.height) > mostPixels)
            part = {std::max(1, part.width - 1), std::max(1, part.height - 1)};
        return part;
    }
    // The table fits the bound: the background beside it, across the window's longer way, as far as the bound
    // allows.
    if (table.height >= window.height)
        return {static_cast<int>(std::clamp<std::int64_t>(mostPixels / window.height, table.width, window.width)), window.height};
    return {window.width, static_cast<int>(std::clamp<std::int64_t>(mostPixels / window.width, table.height, window.height))};
}

} // namespace

HostedArea hostedArea(Size screen, Size window, std::int64_t mostPixels)
{
    window = {std::max(window.width, 1), std::max(window.height, 1)};
    Rect drawn{0, 0, window.width, window.height};
    if (pixels(window.width, window.height) > mostPixels) {
        const Size part = boundedPart(screen, window, mostPixels);
        drawn = {(window.width - part.width) / 2, (window.height - part.height) / 2, part.width, part.height};
    }
    const Viewport fitted = fitViewport(screen, {drawn.width, drawn.height});
    return {drawn,
            Viewport(fitted.scale(), {drawn.left + fitted.offset().x, drawn.top + fitted.offset().y}, window, screen)};
}

std::vector<Rect> beyond(const Rect& drawn, const Rect& rect)
{
    if (rect.empty())
        return {};
    const Rect inside = rect.intersected(drawn);
    if (inside.empty())
        return {rect};
    std::vector<Rect> parts;
    const auto add = [&parts](const Rect& part) {
        if (!part.empty())
            parts.push_back(part);
    };
    add({rect.left, rect.top, rect.width, inside.top - rect.top});
    add({rect.left, inside.bottom(), rect.width, rect.bottom() - inside.bottom()});
    add({rect.left, inside.top, inside.left - rect.left, inside.height});
    add({inside.right(), inside.top, rect.right() - inside.right(), inside.height});
    return parts;
}

} // namespace platform
