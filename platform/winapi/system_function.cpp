// Functions of system libraries loaded at their first use.
#include "winapi/system_function.h"

#include "core/errors.h"
#include "winapi/utf16.h"

namespace platform::winapi {

FARPROC systemFunction(const wchar_t* library, const char* name)
{
    // By its plain name: the shell is one of the loader's known libraries and the program's manifest names the
    // common controls, so neither is taken from a file of the same name beside the program.
    const HMODULE module = LoadLibraryW(library);
    if (!module)
        throw Error("The system library " + toUtf8(library) + " could not be loaded: " + errorText(GetLastError()));
    const FARPROC function = GetProcAddress(module, name);
    if (!function)
        throw Error("The system library " + toUtf8(library) + " has no " + name + ".");
    return function;
}

} // namespace platform::winapi
