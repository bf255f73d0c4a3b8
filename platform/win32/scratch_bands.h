// What every painted window of ours shares: the places its update region asks for, and the small scratch
// bitmap that each place is painted into a band of rows at a time before it is copied to the screen whole.
#pragma once

#include "core/geometry.h"
#include "win32/gdi_paint_cache.h"

#include <cstddef>
#include <vector>

#include <windows.h>

namespace platform {

// The most a scratch bitmap holds. A whole window is painted in bands of this many bytes: a back buffer of the
// whole screen would double what the background picture already takes.
inline constexpr std::size_t kScratchBytes = 256u << 10;

// How many rows of a place of this width one scratch bitmap paints at a time.
int bandRows(int width);

// Makes the scratch bitmap hold a band of this size. It grows to hold both shapes when that stays small, so
// that a strip and a barrel in turn do not make a new bitmap at every move.
void fitScratch(Dib& scratch, Size band);

// The rectangles of the window's update region.
std::vector<Rect> updateRegion(HWND hwnd);

} // namespace platform
