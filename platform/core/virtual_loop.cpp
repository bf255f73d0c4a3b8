// A deterministic event loop on a virtual clock: timers fire in time order without waiting.
#include "core/virtual_loop.h"

#include "core/timer.h"

#include <limits>
#include <stdexcept>
#include <utility>

namespace platform {

namespace {
constexpr int kOutsideEvent = 0;
constexpr int kTimerEvent = 1;
constexpr std::int64_t kForever = std::numeric_limits<std::int64_t>::max();
} // namespace

class VirtualLoop::Nested : public NestedLoop {
public:
    explicit Nested(VirtualLoop& loop) : loop_(loop) {}

    void exec() override
    {
        done_ = false;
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
    disarmTimer(timer);
    schedule(timer, now_ + timer.interval());
}

void VirtualLoop::disarmTimer(Timer& timer)
{
    auto it = armed_.find(&timer);
    if (it == armed_.end())
        return;
    queue_.erase(it->second);
    armed_.erase(it);
}

void VirtualLoop::schedule(Timer& timer, std::int64_t due)
{
    Key key{due, kTimerEvent, sequence_++};
    queue_.emplace(key, Entry{&timer, {}});
    armed_[&timer] = key;
}

void VirtualLoop::post(std::function<void()> call)
{
    at(now_, std::move(call));
}

void VirtualLoop::at(std::int64_t time, std::function<void()> call)
{
    queue_.emplace(Key{time, kOutsideEvent, sequence_++}, Entry{nullptr, std::move(call)});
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
    if (queue_.empty() || queue_.begin()->first.due > limit)
        return false;
    auto node = queue_.extract(queue_.begin());
    const Key key = node.key();
    Entry entry = std::move(node.mapped());
    if (key.due > now_)
        now_ = key.due;

    if (!entry.timer) {
        deliver(entry.call);
        return true;
    }
    Timer& timer = *entry.timer;
    // The next period counts from this one's due moment, as a periodic system timer does.
    schedule(timer, key.due + timer.interval());
    // Like Qt, a timer is not fired again from inside its own handler's nested loop.
    if (!timer.firing())
        timer.fire();
    return true;
}

} // namespace platform
