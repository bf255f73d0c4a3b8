// The windows a screensaver's command line names ("/p 1234", "/c:1234"): a handle in decimal, as Windows
// writes it, of a window that exists.
#pragma once

#include <optional>
#include <string_view>

#include <windows.h>

namespace platform {

// The window of the handle, or none for a handle of 0, of no window, or a text that is not a decimal number.
std::optional<HWND> windowOfHandle(std::string_view decimal);

} // namespace platform
