// A per-user lock under a name, held for as long as this object (and at most the process) lives.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The system drops the lock when the process dies, so no stale file can block the next start; the lock
// file lives in a folder only this user can enter, so no other user can take or block it.
class InstanceLock {
public:
    // Tries once to take the lock named name inside the folder (the user's runtime folder by default).
    explicit InstanceLock(const std::string& name, std::filesystem::path folder = runtimeFolder());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False only when another process holds the lock. When the lock cannot be set up at all (no safe
    // folder), the program runs as the first instance.
    bool held() const { return held_; }

    // $XDG_RUNTIME_DIR when it is a private folder of this user, else a private folder of ours in /tmp.
    static std::filesystem::path runtimeFolder();

private:
    int fd_ = -1;
    bool held_ = true;
};

} // namespace platform
