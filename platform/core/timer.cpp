// A timer: an interval in milliseconds, an enabled flag and a handler run on the loop's thread.
#include "core/timer.h"

#include "core/event_loop.h"

#include <utility>

namespace platform {

Timer::Timer(EventLoop& loop, unsigned intervalMs, std::function<void()> onTimer)
    : loop_(loop), interval_(intervalMs), onTimer_(std::move(onTimer))
{
}

Timer::~Timer()
{
    loop_.releaseTimer(*this);
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    update();
}

void Timer::setInterval(unsigned intervalMs)
{
    if (intervalMs == interval_)
        return;
    interval_ = intervalMs;
    update();
}

void Timer::update()
{
    // Armed afresh, it is a new timer to the loop, even inside its own handler: a handler that enables its
    // timer again and then waits in a nested loop (an error box) still gets its next event.
    if (enabled_ && interval_ > 0) {
        firing_ = false;
        loop_.armTimer(*this);
    } else {
        loop_.disarmTimer(*this);
    }
}

void Timer::fire()
{
    if (!enabled_ || !onTimer_)
        return;
    firing_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{firing_};
    loop_.deliver(onTimer_);
}

} // namespace platform
