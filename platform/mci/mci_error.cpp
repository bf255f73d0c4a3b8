// The system's text for an error of the multimedia command interface, as the program's UTF-8.
#include "mci/mci_error.h"

#include "core/errors.h"
#include "winapi/utf16.h"

#include <windows.h>
#include <mmsystem.h>

#include <iterator>
#include <string>

namespace platform {

std::string mciErrorText(unsigned long code)
{
    // The longest text the system keeps is under 128 characters.
    wchar_t text[256] = {};
    if (mciGetErrorStringW(code, text, static_cast<UINT>(std::size(text)))) {
        std::string utf8 = winapi::toUtf8(text);
        if (!utf8.empty())
            return utf8;
    }
    return "Multimedia command error " + std::to_string(code);
}

void throwMciError(unsigned long code)
{
    throw Error(mciErrorText(code));
}

} // namespace platform
