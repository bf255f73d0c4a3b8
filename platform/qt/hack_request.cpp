// The X11 screensaver daemons' convention for a screensaver ("hack"): which window to draw into, if any.
#include "qt/hack_request.h"

#include "core/errors.h"

#include <algorithm>
#include <cctype>

namespace platform {

// Scans the command line for the first hack option and turns it into a drawing target; an id from
// the environment or from the next argument goes through the same strict parser, so both obey one
// range.
std::uint32_t windowIdOf(const std::string& text, const std::string& source)
{
    // A bare "0x" is too short to count as hexadecimal, so it is read as decimal and fails at the
    // x.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    const int base = hex ? 16 : 10;
    std::uint64_t value = 0;
    // Ten digits stay below 2^40 even in hexadecimal, so the 64-bit value cannot wrap before the
    // range check.
    bool valid = !digits.empty() && digits.size() <= 10;
    for (const char c : digits) {
        const auto u = static_cast<unsigned char>(c);
        const int digit = std::isdigit(u) ? c - '0' : (hex && std::isxdigit(u) ? std::tolower(u) - 'a' + 10 : -1);
        if (digit < 0) {
            valid = false;
            break;
        }
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    // X window ids fill 29 bits; 0 is "no window".
    if (!valid || value == 0 || value > 0x1FFFFFFFu)
        throw Error(source + " \"" + text + "\" is not an X window id (a decimal number or 0x followed by hexadecimal digits)");
    return static_cast<std::uint32_t>(value);
}

std::optional<HackRequest> hackRequestOf(const std::vector<std::string>& arguments, const char* xscreensaverWindow)
{
    for (auto it = arguments.begin(); it != arguments.end(); ++it) {
        if (*it == "--root" || *it == "-root") {
            HackRequest request;
            // A variable set but empty raises the error too.
            if (xscreensaverWindow)
                request.window = windowIdOf(xscreensaverWindow, "XSCREENSAVER_WINDOW");
            return request;
        }
        if (*it == "--window-id" || *it == "-window-id") {
            if (std::next(it) == arguments.end())
                throw Error(*it + " needs the id of the window to draw into");
            // The next argument is taken whatever it looks like: "--window-id --root" raises an
            // error naming --window-id.
            return HackRequest{HackRequest::Target::Window, windowIdOf(*std::next(it), *it)};
        }
    }
    return std::nullopt;
}

} // namespace platform
