// Hears of the monitors changing while the screensaver covers them: a monitor plugged or unplugged, moved, or given
// another mode.
#pragma once

#include "win32/display_monitors.h"

#include <functional>
#include <vector>

#include <windows.h>

namespace platform {

// Windows tells every top-level window with WM_DISPLAYCHANGE, and so tells the hidden window of this watch. Wine on
// X tells no window of a monitor that the X server turned on or off, though it lists the monitors anew at once:
// the list is looked at again every second too, and only a list that differs from the last one counts.
class DisplayWatch {
public:
    // Told of each new list of the monitors.
    explicit DisplayWatch(std::function<void()> changed);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

private:
    static constexpr UINT kLookInterval = 1000;

    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void look();

    std::function<void()> changed_;
    std::vector<DisplayMonitor> monitors_;
    HWND hwnd_ = nullptr;
};

} // namespace platform
