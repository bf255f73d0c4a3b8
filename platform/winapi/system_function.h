// Functions of system libraries that the program needs only now and then (the settings dialog's controls, the
// shell), loaded at their first use rather than at the start, where each library would cost every run its memory.
#pragma once

#include <windows.h>

namespace platform::winapi {

// The function of the system library, loaded now if it is not yet. The library then stays for the rest of the
// process: what it made (windows, the shell's own threads) may outlive any caller. Throws platform::Error when
// the library or the function is not there.
FARPROC systemFunction(const wchar_t* library, const char* name);

template <class Function>
Function* systemFunction(const wchar_t* library, const char* name)
{
    // Through the plain function pointer, which any function pointer may be cast to and from.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(systemFunction(library, name)));
}

} // namespace platform::winapi
