// How many dots an inch the monitors have, and the scale the forms are drawn at there: their designs are laid out
// for 96 dots an inch, and a screen of 144 shows every form half as large again.
#pragma once

#include "core/geometry.h"

#include <windows.h>

namespace platform {

inline constexpr int kDesignDpi = 96;

// The dots an inch of the monitor the window is on (GetDpiForWindow where the system has it, else the system's).
int windowDpi(HWND hwnd);
// The dots an inch of the primary monitor, where the forms place themselves before they have windows.
int systemDpi();

inline double dpiScale(int dpi)
{
    return dpi > 0 ? static_cast<double>(dpi) / kDesignDpi : 1.0;
}

// The primary monitor as the forms see it: in form pixels at its scale.
Size designScreenSize();

} // namespace platform
