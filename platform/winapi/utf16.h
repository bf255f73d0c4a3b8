// Text crosses into the Windows API as UTF-16 and comes back as UTF-8; these are the two crossings, and the
// system's own messages for its error codes.
#pragma once

#include <string>
#include <string_view>
#include <windows.h>

namespace platform::winapi {

// UTF-16 for UTF-8 text; a byte that is no UTF-8 becomes U+FFFD.
std::wstring toUtf16(std::string_view utf8);

// UTF-8 for UTF-16 text; a lone surrogate becomes U+FFFD.
std::string toUtf8(std::wstring_view utf16);

// The system's text for an error code, in one line without its closing break ("error 5" when it has none).
std::string errorText(DWORD code);

} // namespace platform::winapi
