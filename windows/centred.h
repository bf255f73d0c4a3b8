// Places a window's client area in the middle of the screen.
#pragma once

#include "core/geometry.h"

inline platform::Rect centredOnScreen(platform::Size screen, int width, int height)
{
    return {(screen.width - width) / 2, (screen.height - height) / 2, width, height};
}
