// Work done in a forked child, so that a test can watch for a hang, or act as a user other than root.
#pragma once

#include <csignal>
#include <exception>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// What the child reports (at most a few kilobytes), or why it reported nothing: it was stopped after the
// seconds given ("blocked"), or it died some other way ("died"), running out of its gigabyte of memory too.
inline std::string inChild(const std::function<std::string()>& work, unsigned seconds = 10)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe[0]);
        ::signal(SIGALRM, SIG_DFL);
        ::alarm(seconds);
        const rlimit memory{1UL << 30, 1UL << 30};
        ::setrlimit(RLIMIT_AS, &memory);
        // Nothing may escape the child: it would go on running the parent's tests.
        std::string said;
        try {
            said = work();
        } catch (const std::exception& error) {
            said = std::string("threw ") + error.what();
        } catch (...) {
            said = "threw";
        }
        [[maybe_unused]] auto n = ::write(pipe[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? "blocked" : "died";
    return said;
}

// The user that root becomes to stand for a user of its own files: root may write any file whatever its mode.
constexpr uid_t kOtherUser = 65534;
constexpr const char* kNoOtherUser = "no user other than root to run as";

// The work done by a user who is not root: this one, or kOtherUser when the tests run as root. The work makes
// its own files (somewhere that user may write) and removes them.
inline std::string asOrdinaryUser(const std::function<std::string()>& work)
{
    return inChild([&]() -> std::string {
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0))
            return kNoOtherUser;
        return work();
    });
}
