// How a Windows time format ("HH:mm:ss", "h.mm tt") reads as the strftime pattern the core knows.
#pragma once

#include <string>
#include <string_view>

namespace platform::winapi {

// The strftime pattern that shows what the Windows time format shows: hours, minutes, seconds and the
// morning or afternoon marker become their directives, quoted text and every other character stay as they are.
std::string strftimeOfTimeFormat(std::string_view format);

} // namespace platform::winapi
