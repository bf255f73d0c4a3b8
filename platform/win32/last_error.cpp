// A failed call of the Windows API as the program's error: which call, and the system's own words for why.
#include "win32/last_error.h"

#include "core/errors.h"
#include "winapi/utf16.h"

#include <string>

namespace platform {

void throwLastError(const char* call)
{
    const DWORD code = GetLastError();
    throw Error(std::string(call) + " failed: " + winapi::errorText(code));
}

} // namespace platform
