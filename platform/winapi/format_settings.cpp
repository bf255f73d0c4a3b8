// The user's number and time separators on Windows, from the locale and the overrides of the user's settings.
#include "core/text_number.h"

#include "winapi/format_settings.h"
#include "winapi/utf16.h"

#include <windows.h>

namespace platform {

namespace {

// A value of the user's locale, with what the user set in the control panel in place of the locale's own.
std::string userLocaleInfo(LCTYPE type)
{
    wchar_t value[128] = {};
    const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, value, static_cast<int>(std::size(value)));
    return length > 1 ? winapi::toUtf8(std::wstring_view(value, static_cast<std::size_t>(length - 1))) : std::string();
}

} // namespace

namespace winapi {

std::string strftimeOfTimeFormat(std::string_view format)
{
    std::string pattern;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '\'') {
            // Quoted text is shown as it is; two quotes in a row stand for one.
            const std::size_t end = format.find('\'', i + 1);
            const std::string_view quoted = format.substr(i + 1, end == std::string_view::npos ? end : end - i - 1);
            if (quoted.empty() && end != std::string_view::npos)
                pattern += '\'';
            for (char q : quoted)
                pattern += q == '%' ? std::string("%%") : std::string(1, q);
            i = end == std::string_view::npos ? format.size() : end + 1;
            continue;
        }
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        switch (c) {
        case 'H': pattern += "%H"; break;
        case 'h': pattern += "%I"; break;
        case 'm': pattern += "%M"; break;
        case 's': pattern += "%S"; break;
        case 't': pattern += "%p"; break;
        case '%': pattern.append(2 * run, '%'); break;
        default: pattern.append(run, c); break;
        }
        i += run;
    }
    return pattern;
}

} // namespace winapi

FormatSettings FormatSettings::system()
{
    FormatSettings settings;
    if (const std::string decimal = userLocaleInfo(LOCALE_SDECIMAL); !decimal.empty())
        settings.decimalSeparator = decimal;
    settings.timeSeparator = timeSeparatorOfPattern(winapi::strftimeOfTimeFormat(userLocaleInfo(LOCALE_STIMEFORMAT)));
    return settings;
}

} // namespace platform
