// The user's number and time separators on POSIX, read from the locale the environment names.
#include "core/text_number.h"

#include <langinfo.h>
#include <locale.h>

namespace platform {

FormatSettings FormatSettings::system()
{
    FormatSettings settings;
    // A locale object of our own leaves the process's global locale, which other code relies on, alone.
    locale_t user = newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        user = newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        return settings;
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    if (radix != nullptr && *radix != '\0')
        settings.decimalSeparator = radix;
    const char* timeFormat = nl_langinfo_l(T_FMT, user);
    settings.timeSeparator = timeSeparatorOfPattern(timeFormat != nullptr ? timeFormat : "");
    freelocale(user);
    return settings;
}

} // namespace platform
