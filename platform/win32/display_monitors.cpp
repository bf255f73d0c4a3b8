// The monitors of the desktop as the system lists them now.
#include "win32/display_monitors.h"

#include <windows.h>

namespace platform {

namespace {

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list)
{
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info))
        return TRUE;
    const RECT& r = info.rcMonitor;
    reinterpret_cast<std::vector<DisplayMonitor>*>(list)->push_back(
        {info.szDevice, {r.left, r.top, r.right - r.left, r.bottom - r.top}, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    return TRUE;
}

} // namespace

std::vector<DisplayMonitor> displayMonitors()
{
    std::vector<DisplayMonitor> monitors;
    EnumDisplayMonitors(nullptr, nullptr, &addMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

} // namespace platform
