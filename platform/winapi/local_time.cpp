// The wall clock's time of day on Windows, in the time zone the system is set to (or the TZ the C runtime reads).
#include "core/local_time.h"

#include <ctime>

namespace platform {

LocalTime localTimeAt(std::int64_t secondsSinceEpoch)
{
    const std::time_t moment = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    if (::localtime_s(&local, &moment) != 0)
        return {};
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

} // namespace platform
