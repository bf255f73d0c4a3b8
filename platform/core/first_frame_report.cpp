/*
 * Stamps the moment with the system clock rather than a steady one, so that other processes can
 * compare it.
 */
#include "core/first_frame_report.h"

#include <chrono>
#include <cstdio>

namespace platform {

void FirstFrameReport::print()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(stderr, "first-frame %lld\n",
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
}

} // namespace platform
