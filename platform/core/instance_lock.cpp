// A per-user lock under a name: its naming and its outcome, whatever system takes it.
#include "core/instance_lock.h"

#include <utility>

namespace platform {

std::string InstanceLock::fileName(const std::string& name)
{
    std::string host = system_lock::hostName();
    if (host.empty())
        host = "localhost";
    for (char& c : host) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-'
            || c == '.' || c == '_';
        if (!plain)
            c = '_';
    }
    return name + "-" + host + ".lock";
}

InstanceLock::InstanceLock(const std::string& name)
    : InstanceLock(name, [] {
          const std::filesystem::path folder = userFolder();
          if (!folder.empty())
              system_lock::prepareUserFolder(folder);
          return folder;
      }())
{
}

InstanceLock::InstanceLock(const std::string& name, const std::filesystem::path& folder)
{
    if (folder.empty()) {
        problem_ = "no home folder to keep the lock in";
        return;
    }
    Attempt attempt = system_lock::take(folder, fileName(name));
    lock_ = std::move(attempt.lock);
    held_ = attempt.held;
    problem_ = std::move(attempt.problem);
}

InstanceLock::~InstanceLock() = default;

} // namespace platform
