// A per-user lock under a name, held for as long as this object (and at most the process) lives.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// The system drops the lock when the process dies, so nothing left behind can block the next start. Where the
// system keeps the lock, only this user can take or block it; its name carries the host's, so that a home
// folder shared between machines does not let one machine's program keep another's from starting. Nothing in
// the environment but the user's own folder decides where it is: programs started with and without a
// session's variables meet the same lock.
class InstanceLock {
public:
    // Tries once to take the lock named name in userFolder(), made when missing.
    explicit InstanceLock(const std::string& name);
    // The same in the folder given, made (private to the user) when missing.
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
    // folder of the user's account entry when HOME is not set); empty when there is none.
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

private:
    HeldLock lock_;
    bool held_ = true;
    std::string problem_;
};

// What each system's folder provides for the lock.
namespace system_lock {
// The host's name as the system gives it; empty when it gives none.
std::string hostName();
// Makes userFolder()'s parent when it is missing, private to the user; one that exists stays as it is.
void prepareUserFolder(const std::filesystem::path& userFolder);
// Makes the folder when missing, checks that no other user can reach it, and tries once to take the lock
// fileName in it.
InstanceLock::Attempt take(const std::filesystem::path& folder, const std::string& fileName);
} // namespace system_lock

} // namespace platform
