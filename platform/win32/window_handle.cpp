// The windows a screensaver's command line names ("/p 1234", "/c:1234"): a handle in decimal, as Windows
// writes it, of a window that exists.
#include "win32/window_handle.h"

#include <charconv>
#include <cstdint>

namespace platform {

std::optional<HWND> windowOfHandle(std::string_view decimal)
{
    std::uintptr_t handle = 0;
    const char* end = decimal.data() + decimal.size();
    const auto [stop, error] = std::from_chars(decimal.data(), end, handle);
    if (decimal.empty() || error != std::errc() || stop != end || handle == 0)
        return std::nullopt;
    const HWND window = reinterpret_cast<HWND>(handle);
    if (!IsWindow(window))
        return std::nullopt;
    return window;
}

} // namespace platform
