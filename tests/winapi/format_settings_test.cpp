// The user's separators on Windows: the decimal separator of the locale the user runs in, and the time
// separator read from the locale's time format.
#include "core/errors.h"
#include "core/text_number.h"

#include "winapi/format_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using platform::FormatSettings;

TEST(WindowsFormatSettings, TheDecimalSeparatorIsTheUsersLocales)
{
    // The test's environment names the locale (LC_ALL, which Wine turns into the Windows user's locale) and
    // the separator that locale has.
    const char* expected = std::getenv("VARNIKA_EXPECTED_DECIMAL");
    ASSERT_NE(expected, nullptr) << "run through ctest, which sets the locale and its separator";
    const FormatSettings format = FormatSettings::system();
    EXPECT_EQ(format.decimalSeparator, expected) << "LC_ALL=" << std::getenv("LC_ALL");
    EXPECT_EQ(format.timeSeparator, ":");
    // The separator reads numbers as the cells hold them in that locale, and the core reads the other locales'
    // point and comma alike, one of them at most.
    EXPECT_EQ(platform::readNumber(std::string("12") + expected + "5", format), 12.5);
    EXPECT_EQ(platform::readNumber("100.5", format), 100.5);
    EXPECT_EQ(platform::readNumber("100,5", format), 100.5);
    EXPECT_THROW(platform::readNumber("1.234,5", format), platform::ConversionError);
    EXPECT_EQ(platform::writeNumber(100.5, format), std::string("100") + expected + "5");
}

TEST(WindowsFormatSettings, ATimeFormatGivesTheSeparatorBetweenItsHourAndMinute)
{
    struct Case {
        const char* format;
        const char* pattern;
        const char* separator;
    };
    const Case cases[] = {
        {"HH:mm:ss", "%H:%M:%S", ":"},
        {"H.mm.ss", "%H.%M.%S", "."},
        {"h:mm:ss tt", "%I:%M:%S %p", ":"},
        {"tt hh'.'mm", "%p %I.%M", "."},
        {"HH' h 'mm", "%H h %M", ":"},
        {"'100%' HH-mm", "100%% %H-%M", "-"},
        {"HH''mm", "%H'%M", "'"},
        {"", "", ":"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string pattern = platform::winapi::strftimeOfTimeFormat(c.format);
        EXPECT_EQ(pattern, c.pattern);
        EXPECT_EQ(platform::timeSeparatorOfPattern(pattern), c.separator);
    }
}
