// A deterministic event loop on a virtual clock: timers fire in time order without waiting.
#include "headless/virtual_loop.h"

#include "core/timer.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace platform {

namespace {
constexpr std::int64_t kForever = std::numeric_limits<std::int64_t>::max();
} // namespace

class VirtualLoop::Nested : public NestedLoop {
public:
    explicit Nested(VirtualLoop& loop) : loop_(loop) {}

    // An exit that came before exec (the window closed while an error box stood in front of it) counts.
    void exec() override
    {
        while (!done_ && !loop_.quitting()) {
            if (!loop_.processNext(kForever))
                throw std::logic_error("virtual clock: a modal loop waits, but nothing will ever happen");
        }
    }
    void exit() override { done_ = true; }

private:
    VirtualLoop& loop_;
    bool done_ = false;
};

void VirtualLoop::armTimer(Timer& timer)
{
    schedule(timer, now_ + timer.interval());
}

void VirtualLoop::disarmTimer(Timer& timer)
{
    const auto it = findArmed(timer);
    if (it == armed_.end())
        return;
    *it = armed_.back();
    armed_.pop_back();
}

bool VirtualLoop::timerArmed(const Timer& timer) const
{
    return std::any_of(armed_.begin(), armed_.end(), [&](const Armed& a) { return a.timer == &timer; });
}

std::vector<VirtualLoop::Armed>::iterator VirtualLoop::findArmed(const Timer& timer)
{
    return std::find_if(armed_.begin(), armed_.end(), [&](const Armed& a) { return a.timer == &timer; });
}

void VirtualLoop::schedule(Timer& timer, std::int64_t due)
{
    const Armed armed{&timer, due, sequence_++};
    if (const auto it = findArmed(timer); it != armed_.end())
        *it = armed;
    else
        armed_.push_back(armed);
}

void VirtualLoop::post(std::function<void()> call)
{
    at(now_, std::move(call));
}

void VirtualLoop::at(std::int64_t time, std::function<void()> call)
{
    const auto later = std::upper_bound(calls_.begin(), calls_.end(), time, [](std::int64_t t, const Call& c) { return t < c.due; });
    calls_.insert(later, Call{time, sequence_++, std::move(call)});
}

void VirtualLoop::run()
{
    while (!quitting_ && processNext(kForever)) {
    }
}

std::unique_ptr<NestedLoop> VirtualLoop::makeNestedLoop()
{
    return std::make_unique<Nested>(*this);
}

void VirtualLoop::runFor(std::int64_t ms)
{
    const std::int64_t end = now_ + ms;
    while (!quitting_ && processNext(end)) {
    }
    // A loop that has quit stays at the moment it ended.
    if (!quitting_ && now_ < end)
        now_ = end;
}

bool VirtualLoop::runUntil(const std::function<bool()>& condition, std::int64_t limitMs)
{
    const std::int64_t end = now_ + limitMs;
    while (!condition()) {
        if (quitting_ || !processNext(end)) {
            if (now_ < end)
                now_ = end;
            return condition();
        }
    }
    return true;
}

bool VirtualLoop::processNext(std::int64_t limit)
{
    const auto timer = std::min_element(armed_.begin(), armed_.end(), [](const Armed& a, const Armed& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    const bool callFirst = !calls_.empty() && (timer == armed_.end() || calls_.front().due <= timer->due);
    if (callFirst) {
        if (calls_.front().due > limit)
            return false;
        const Call call = std::move(calls_.front());
        calls_.pop_front();
        now_ = std::max(now_, call.due);
        deliver(call.call);
        return true;
    }
    if (timer == armed_.end() || timer->due > limit)
        return false;
    Timer& fired = *timer->timer;
    const std::int64_t due = timer->due;
    now_ = std::max(now_, due);
    // The next period counts from this one's due moment, as a periodic system timer does.
    schedule(fired, due + fired.interval());
    // A timer is not fired again from inside its own handler's nested loop, unless the handler armed it afresh
    // (as Qt, whose restarted timer is a new one).
    if (!fired.firing())
        fired.fire();
    return true;
}

} // namespace platform
