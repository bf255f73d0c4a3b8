// A failed call of the Windows API as the program's error: which call, and the system's own words for why.
#pragma once

namespace platform {

// Raises platform::Error naming the call that failed and why, from GetLastError().
[[noreturn]] void throwLastError(const char* call);

} // namespace platform
