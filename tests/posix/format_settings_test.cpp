// The user's number and time separators on POSIX: the locale the environment names, read without touching the
// process's own.
#include "core/text_number.h"

#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>
#include <string>

using platform::FormatSettings;

namespace {

TEST(FormatSettings, SystemFollowsTheEnvironmentAndLeavesTheProcessLocaleAlone)
{
    // A null locale name only asks. The answer is copied because a later setlocale call may
    // overwrite the text it points to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    {
        const ScopedEnv all("LC_ALL", "C");
        const FormatSettings format = FormatSettings::system();
        EXPECT_EQ(format.decimalSeparator, ".");
        EXPECT_EQ(format.timeSeparator, ":");
    }
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

TEST(FormatSettings, SystemReadsACommaLocale)
{
    const ScopedEnv all("LC_ALL", "de_DE.UTF-8");
    // The empty name takes the locale from the environment, where LC_ALL outranks LC_NUMERIC and
    // LANG. The result is null when that locale is not installed, so a missing one stops the test
    // here instead of showing up as a wrong separator.
    locale_t german = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    ASSERT_NE(german, static_cast<locale_t>(nullptr)) << "the build compiles de_DE.UTF-8 into LOCPATH";
    freelocale(german);
    const FormatSettings format = FormatSettings::system();
    EXPECT_EQ(format.decimalSeparator, ",");
    EXPECT_EQ(format.timeSeparator, ":");
}

} // namespace
