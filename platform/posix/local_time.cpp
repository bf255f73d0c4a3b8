// The wall clock's time of day on POSIX, in the time zone TZ or the system names.
#include "core/local_time.h"

#include <ctime>

namespace platform {

LocalTime localTimeAt(std::int64_t secondsSinceEpoch)
{
    const std::time_t moment = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    if (::localtime_r(&moment, &local) == nullptr)
        return {};
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

} // namespace platform
