// The X11 screensaver daemons' convention for a screensaver ("hack"): which window to draw into, if any.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// "--root" (or "-root") draws into the window that XSCREENSAVER_WINDOW names, or the root window when it is
// unset; "--window-id ID" (or "-window-id ID") draws into the window given, as a preview does. Looked at
// before the program's own modes, which keep their meaning for every other command line.
struct HackRequest {
    enum class Target { Root, Window };
    Target target = Target::Root;
    // The window to draw into; none means the screen's root window.
    std::optional<std::uint32_t> window;

    // A preview counts no games and stands aside for the screensaver itself.
    bool preview() const { return target == Target::Window; }
};

// The request the command line makes, or none. xscreensaverWindow is the variable's value, or null when it is
// unset. A window id that is not a number of an X window (decimal or 0x hexadecimal) raises platform::Error.
std::optional<HackRequest> hackRequestOf(const std::vector<std::string>& arguments, const char* xscreensaverWindow);

// An X window id written in decimal or in 0x hexadecimal; platform::Error naming where it came from when it
// is anything else.
std::uint32_t windowIdOf(const std::string& text, const std::string& source);

} // namespace platform
