// The time of day on the user's wall clock, as the program's clocks show it.
#pragma once

#include <cstdint>

namespace platform {

struct LocalTime {
    int hour = 0;   // 0 to 23
    int minute = 0; // 0 to 59
    int second = 0; // 0 to 60, a leap second included

    bool operator==(const LocalTime&) const = default;
};

// The system's local time (its time zone and daylight saving) at a moment in whole seconds since 1970; each
// system's folder gives the body.
LocalTime localTimeAt(std::int64_t secondsSinceEpoch);

} // namespace platform
