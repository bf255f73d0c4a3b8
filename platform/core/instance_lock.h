// The guard that keeps a second instance from starting: a lock under a name, held for as long as this object
// (and at most the process) lives.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// The system drops the lock when the process dies, so nothing left behind can block the next start. On Windows
// the lock is the named mutex itself, under the name as it is given, which the system keeps apart for each
// session. Elsewhere it is a lock file: only this user can take or block it, its name carries the host's, so
// that a home folder shared between machines does not let one machine's program keep another's from starting,
// and nothing in the environment but the user's own folder decides where it is, so that programs started with
// and without a session's variables meet the same lock.
class InstanceLock {
public:
    // Tries once to take the system's lock named name: the mutex on Windows, the lock file fileName(name) in
    // userFolder() (made when missing) elsewhere.
    explicit InstanceLock(const std::string& name);
    // The lock file named name in the folder given, made (private to the user) when missing. Only the systems
    // whose lock is a file have this one and the two helpers below; Windows has none of them.
    InstanceLock(const std::string& name, const std::filesystem::path& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False only when another process holds the lock. When the lock cannot be set up at all, the program
    // runs as the first instance, as it would if the system refused it a lock.
    bool held() const { return held_; }

    // Why the lock could not be set up (a folder that is not safe, a lock that cannot be made), in one line
    // for the user; empty when it works.
    const std::string& problem() const { return problem_; }

    // The user's own folder for the program's passing state (on POSIX $HOME/.cache/varnika, with the home
    // folder of the user's account entry when HOME is not set or not an absolute path); empty when there is none.
    static std::filesystem::path userFolder();

    // The lock's name in the folder: the lock's name and the host's, as a file name may carry them.
    static std::string fileName(const std::string& name);

    // What the system holds while the lock is held, and how it lets go; each system's folder defines both.
    class SystemLock;
    struct Release {
        void operator()(SystemLock* lock) const;
    };
    using HeldLock = std::unique_ptr<SystemLock, Release>;

    // What one attempt at the lock came to.
    struct Attempt {
        HeldLock lock; // set only when held
        bool held = true;
        std::string problem;
    };

    // The lock one attempt took, however the system took it.
    explicit InstanceLock(Attempt attempt);

    // Whether a lock is held at all: false both when another process holds it and when none could be set up.
    bool locked() const { return lock_ != nullptr; }

private:
    HeldLock lock_;
    bool held_ = true;
    std::string problem_;
};

// What each system's folder provides for the lock.
namespace system_lock {
// Tries once to take the system's own lock named name.
InstanceLock::Attempt take(const std::string& name);
} // namespace system_lock

} // namespace platform
