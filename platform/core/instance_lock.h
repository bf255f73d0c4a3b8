// A per-user lock under a name, held for as long as this object (and at most the process) lives.
#pragma once

#include "core/file_descriptor.h"

#include <filesystem>
#include <string>

namespace platform {

// The system drops the lock when the process dies, so no stale file can block the next start. The lock file
// lives in a folder that only this user owns and can write, so no other user can take or block it; its name
// carries the host's, so that a home folder shared between machines does not let one machine's program keep
// another's from starting. Nothing in the environment but the home folder decides where it is: programs
// started with and without a session's variables meet the same lock.
class InstanceLock {
public:
    // Tries once to take the lock named name in userFolder(), made when missing.
    explicit InstanceLock(const std::string& name);
    // The same in the folder given, made (mode 0700) when missing.
    InstanceLock(const std::string& name, const std::filesystem::path& folder);
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False only when another process holds the lock. When the lock cannot be set up at all, the program
    // runs as the first instance, as it would if the system refused it a lock.
    bool held() const { return held_; }

    // Why the lock could not be set up (a folder that is not safe, a file that cannot be made), in one line
    // for the user; empty when it works.
    const std::string& problem() const { return problem_; }

    // The user's cache folder's "varnika": $HOME/.cache/varnika, with the home folder of the user's account
    // entry when HOME is not set.
    static std::filesystem::path userFolder();

    // The lock file's name in the folder: the lock's name and the host's.
    static std::string fileName(const std::string& name);

private:
    FileDescriptor file_{-1};
    bool held_ = true;
    std::string problem_;
};

} // namespace platform
