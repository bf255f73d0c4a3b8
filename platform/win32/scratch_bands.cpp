// What every painted window of ours shares: the places its update region asks for, and the small scratch
// bitmap that each place is painted into a band of rows at a time before it is copied to the screen whole.
#include "win32/scratch_bands.h"

#include <algorithm>

namespace platform {

int bandRows(int width)
{
    return static_cast<int>(std::max<std::size_t>(1, kScratchBytes / (static_cast<std::size_t>(width) * 4)));
}

void fitScratch(Dib& scratch, Size band)
{
    if (scratch.width() >= band.width && scratch.height() >= band.height)
        return;
    const Size both{std::max(scratch.width(), band.width), std::max(scratch.height(), band.height)};
    scratch = static_cast<std::size_t>(both.width) * static_cast<std::size_t>(both.height) * 4 <= kScratchBytes
                  ? Dib(both.width, both.height)
                  : Dib(band.width, band.height);
}

std::vector<Rect> updateRegion(HWND hwnd)
{
    std::vector<Rect> rects;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (GetUpdateRgn(hwnd, region, FALSE) > NULLREGION) {
        const DWORD size = GetRegionData(region, 0, nullptr);
        std::vector<char> data(size);
        auto* header = reinterpret_cast<RGNDATA*>(data.data());
        if (size && GetRegionData(region, size, header)) {
            const auto* r = reinterpret_cast<const RECT*>(header->Buffer);
            for (DWORD i = 0; i < header->rdh.nCount; ++i)
                rects.push_back({r[i].left, r[i].top, r[i].right - r[i].left, r[i].bottom - r[i].top});
        }
    }
    DeleteObject(region);
    return rects;
}

} // namespace platform
