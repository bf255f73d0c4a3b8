// Turns SIGTERM, SIGINT and SIGHUP into a termination request on the event loop, as session managers stop
// programs and as a login session's end hangs them up; a loop that has not taken the request up within 50 ms
// is not waited for, and the process ends there with exit code 0.
#include "qt/termination_signals.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler may only write to a descriptor; the loop reads it and does the rest. One pair per process.
int signalPipe[2] = {-1, -1};

// How long the loop has to take up a signal before the process ends by itself: a loop held up by anything at all
// (a file on a hung network share, a library loading on a busy machine) must not keep alive a screensaver that
// its daemon or the session ends. Nothing is saved on the way out either way, and a save under way leaves at most
// a new file that a later save cleans up.
constexpr long kDeadlineNs = 50'000'000;
timer_t deadline{};
bool haveDeadline = false;

void setDeadline(long nanoseconds)
{
    itimerspec when{};
    when.it_value.tv_nsec = nanoseconds;
    ::timer_settime(deadline, 0, &when, nullptr);
}

extern "C" void onDeadline(int)
{
    ::_exit(0);
}

extern "C" void onTerminationSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
    // Armed once: a second signal does not put the end off.
    itimerspec left{};
    if (haveDeadline && ::timer_gettime(deadline, &left) == 0 && left.it_value.tv_sec == 0 && left.it_value.tv_nsec == 0)
        setDeadline(kDeadlineNs);
    errno = saved;
}

// The deadline's own signal, one of the real-time ones that nothing else in the program uses, and a timer that
// sends it.
int deadlineSignal()
{
    return SIGRTMIN;
}

void prepareDeadline()
{
    struct sigaction action {};
    action.sa_handler = onDeadline;
    sigemptyset(&action.sa_mask);
    ::sigaction(deadlineSignal(), &action, nullptr);
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = deadlineSignal();
    haveDeadline = ::timer_create(CLOCK_MONOTONIC, &event, &deadline) == 0;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        if (haveDeadline)
            setDeadline(0);
        char buffer[16];
        while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
        }
        onSignal_();
    });
    prepareDeadline();
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    for (int signal : kSignals)
        std::signal(signal, SIG_DFL);
    if (haveDeadline) {
        ::timer_delete(deadline);
        haveDeadline = false;
    }
    std::signal(deadlineSignal(), SIG_DFL);
    notifier_.reset();
    for (int& fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace platform
