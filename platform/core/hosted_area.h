// Where a window that a host gives shows the program's screen: fitted into it, scaled uniformly and centred, and
// drawn over a bounded number of the window's pixels, so that no window, however large, makes the pictures
// behind it (a back buffer, the background stretched to it) large.
#pragma once

#include "core/geometry.h"
#include "core/viewport.h"

#include <cstdint>
#include <vector>

namespace platform {

// The most pixels drawn: a 3840 x 2160 monitor's worth. Both the back buffer and the background stretched to
// the drawn part take four bytes a pixel, and the pictures grow with the table's scale; at this bound the
// program stays near 130 MB and draws a move in a few milliseconds. Twice as wide and tall would take over
// 300 MB and four times the time.
inline constexpr std::int64_t kMostDrawnPixels = std::int64_t{3840} * 2160;

// The plain colour of a window's pixels beyond the drawn part: the darkest brown of the background's edges, so
// that the drawn part fades into it. Filled by the window system itself, only when they are exposed.
inline constexpr Color kSurroundColour{40, 17, 4};

struct HostedArea {
    // The part of the window drawn: all of it when it has at most the pixels allowed. A larger window has the
    // table fitted as it would be, with as much of the background beside it as the bound allows, centred; and
    // when the table alone would have more pixels, the table alone, as large as the bound allows.
    Rect drawn;
    // The screen in the window's pixels: fitted into the drawn part, centred in it.
    Viewport screen;
};

HostedArea hostedArea(Size screen, Size window, std::int64_t mostPixels = kMostDrawnPixels);

// The parts of a rectangle of the window outside the drawn part: up to four bands, above, below, left and right.
std::vector<Rect> beyond(const Rect& drawn, const Rect& rect);

} // namespace platform
