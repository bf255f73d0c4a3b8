// A deterministic event loop on a virtual clock: timers fire in time order without waiting, so tests
// run hours of program time in milliseconds.
#pragma once

#include "core/event_loop.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class VirtualLoop : public EventLoop {
public:
    // Milliseconds of virtual time since the loop was made.
    std::int64_t now() const { return now_; }

    // Every event comes exactly when due.
    std::chrono::milliseconds timerResolution() const override { return std::chrono::milliseconds{0}; }

    void armTimer(Timer& timer) override;
    void disarmTimer(Timer& timer) override;
    void post(std::function<void()> call) override;
    // Runs until quit() or until nothing is left to do.
    void run() override;
    void quit() override { quitting_ = true; }
    bool quitting() const override { return quitting_; }
    std::unique_ptr<NestedLoop> makeNestedLoop() override;

    // Handles every event due within the next ms milliseconds, then sets the clock to that moment.
    void runFor(std::int64_t ms);
    // Handles events until the condition holds or limitMs of virtual time have passed; tells which.
    bool runUntil(const std::function<bool()>& condition, std::int64_t limitMs);
    // Schedules an outside event, such as user input, at a moment of virtual time.
    void at(std::int64_t time, std::function<void()> call);

    bool timerArmed(const Timer& timer) const;

private:
    // Events due at the same moment run in the order they were scheduled, posted calls and outside events
    // before timers.
    struct Armed {
        Timer* timer;
        std::int64_t due;
        std::uint64_t sequence;
    };
    struct Call {
        std::int64_t due;
        std::uint64_t sequence;
        std::function<void()> call;
    };
    class Nested;

    // Handles the earliest event if it is due no later than the limit; tells whether there was one.
    bool processNext(std::int64_t limit);
    void schedule(Timer& timer, std::int64_t due);
    std::vector<Armed>::iterator findArmed(const Timer& timer);

    std::int64_t now_ = 0;
    std::uint64_t sequence_ = 0;
    bool quitting_ = false;
    // A program arms a handful of timers at most, so a plain list searched end to end beats any ordered
    // structure; the calls are kept in due order.
    std::vector<Armed> armed_;
    std::deque<Call> calls_;
};

} // namespace platform
