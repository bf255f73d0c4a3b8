// Text at the Windows API: UTF-8 inside the program, UTF-16 for the W functions, and the system's error texts.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

namespace platform {

std::wstring toWide(std::string_view utf8);
std::string fromWide(std::wstring_view utf16);

// The system's own words for an error code, without the line break it ends with.
std::string systemErrorText(DWORD code);

// Raises platform::Error naming the call that failed and why, from GetLastError().
[[noreturn]] void throwLastError(const char* call);

} // namespace platform
