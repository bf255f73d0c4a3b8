// The monitors of the desktop as the system lists them now: each by its device name, which stays while the monitor
// moves or changes its mode, with its rectangle on the virtual screen (left of or above the primary one, negative).
#pragma once

#include "core/geometry.h"

#include <string>
#include <vector>

namespace platform {

struct DisplayMonitor {
    std::wstring name;
    Rect rect;
    bool primary = false;

    bool operator==(const DisplayMonitor&) const = default;
};

std::vector<DisplayMonitor> displayMonitors();

} // namespace platform
