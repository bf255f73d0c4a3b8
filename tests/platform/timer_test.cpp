// The event loop's contract on the virtual clock, where every event comes exactly when due, and what only a
// virtual clock can do.
#include "contracts/event_loop_contract.h"
#include "core/timer.h"
#include "headless/virtual_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

using platform::Timer;
using platform::VirtualLoop;

namespace {

struct VirtualLoopBackEnd {
    static constexpr bool kExactClock = true;
    static constexpr std::int64_t kSchedulingUs = 0;

    std::int64_t nowUs() const { return loop.now() * 1000; }
    bool runUntil(const std::function<bool()>& condition, std::int64_t limitMs)
    {
        return loop.runUntil(condition, limitMs);
    }
    void runFor(std::int64_t ms) { loop.runFor(ms); }
    void handleQueued() { loop.runFor(0); }

    VirtualLoop loop;
};

} // namespace

namespace contracts {
INSTANTIATE_TYPED_TEST_SUITE_P(Virtual, EventLoopContract, VirtualLoopBackEnd);
} // namespace contracts

TEST(VirtualLoop, HoursPassWithoutWaiting)
{
    VirtualLoop loop;
    int events = 0;
    Timer fast(loop, 1, [&] { ++events; });
    fast.setEnabled(true);
    loop.runFor(10LL * 60 * 60 * 1000); // ten hours of a 1 ms timer: 36 million events
    EXPECT_EQ(loop.now(), 10LL * 60 * 60 * 1000);
    EXPECT_EQ(events, 36'000'000);
}
