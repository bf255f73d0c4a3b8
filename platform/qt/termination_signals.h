// Turns SIGTERM, SIGINT and SIGHUP into a termination request on the event loop, as session managers stop
// programs and as a login session's end hangs them up; a loop that has not taken the request up within 50 ms
// is not waited for, and the process ends there with exit code 0.
#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace platform {

class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    std::function<void()> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace platform
