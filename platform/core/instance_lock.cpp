// A per-user lock under a name, held for as long as this object (and at most the process) lives.
#include "core/instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A folder we may trust: a real directory of ours that nobody else can write into.
bool privateFolder(const std::filesystem::path& folder)
{
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

std::filesystem::path InstanceLock::runtimeFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && privateFolder(runtime))
        return runtime;
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("varnika-" + std::to_string(::geteuid()));
    ::mkdir(folder.c_str(), 0700);
    return privateFolder(folder) ? folder : std::filesystem::path();
}

InstanceLock::InstanceLock(const std::string& name, std::filesystem::path folder)
{
    if (folder.empty() || !privateFolder(folder))
        return;
    const std::filesystem::path file = folder / (name + ".lock");
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0)
        return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        held_ = errno != EWOULDBLOCK;
        ::close(fd_);
        fd_ = -1;
    }
}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace platform
