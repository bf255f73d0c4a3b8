// The system's time of day at a moment: the time zone the environment names decides the hours.
#include "core/local_time.h"

#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(LocalTime, FollowsTheTimeZone)
{
    struct Case {
        const char* zone;
        std::int64_t moment;
        platform::LocalTime expected;
    };
    const Case cases[] = {
        {"UTC0", 3723, {1, 2, 3}},
        {"UTC0", 86399, {23, 59, 59}},
        // POSIX zones count west of Greenwich as positive.
        {"XST-3", 3723, {4, 2, 3}},
        {"XST5", 3723, {20, 2, 3}},
        {"XST-5:30", 1'800'000'000, {13, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const ScopedEnv zone("TZ", c.zone);
        ::tzset();
        EXPECT_EQ(platform::localTimeAt(c.moment), c.expected);
    }
    ::tzset();
}
