// A per-user lock under a name, held for as long as this object (and at most the process) lives.
#include "core/instance_lock.h"

#include "core/file_descriptor.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

std::filesystem::path homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    const passwd* entry = ::getpwuid(::geteuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// The host's name as a file name may carry it.
std::string hostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    std::string host = name;
    for (char& c : host) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-'
            || c == '.' || c == '_';
        if (!plain)
            c = '_';
    }
    return host;
}

// Opens the folder if it is one we may trust: a real directory (not a link to one) of ours that nobody else
// can write into. Looked at through the open descriptor, so that nothing can be swapped in after the check;
// otherwise says why not.
FileDescriptor openPrivateFolder(const std::filesystem::path& folder, std::string& problem)
{
    const std::string where = "the lock folder " + folder.string();
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd) {
        if (errno == ELOOP || errno == ENOTDIR)
            problem = where + " is not a folder of its own (a link or a file)";
        else
            problem = where + " cannot be opened: " + std::strerror(errno);
    } else if (::fstat(fd.get(), &st) != 0) {
        problem = where + " cannot be looked at: " + std::strerror(errno);
    } else if (st.st_uid != ::geteuid()) {
        problem = where + " belongs to another user";
    } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        problem = where + " is open to other users";
    } else {
        return fd;
    }
    return FileDescriptor(-1);
}

} // namespace

std::filesystem::path InstanceLock::userFolder()
{
    const std::filesystem::path home = homeFolder();
    return home.empty() ? std::filesystem::path() : home / ".cache" / "varnika";
}

std::string InstanceLock::fileName(const std::string& name)
{
    return name + "-" + hostName() + ".lock";
}

InstanceLock::InstanceLock(const std::string& name)
    : InstanceLock(name, [] {
          const std::filesystem::path folder = userFolder();
          // The cache folder is the user's own, made as private as its contents; an existing one stays as it is.
          if (!folder.empty())
              ::mkdir(folder.parent_path().c_str(), 0700);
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
    ::mkdir(folder.c_str(), 0700);
    const FileDescriptor directory = openPrivateFolder(folder, problem_);
    if (!directory)
        return;
    const std::string file = fileName(name);
    FileDescriptor lockFile(::openat(directory.get(), file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lockFile) {
        problem_ = "the lock file " + (folder / file).string() + " cannot be opened: " + std::strerror(errno);
        return;
    }
    if (::flock(lockFile.get(), LOCK_EX | LOCK_NB) != 0) {
        held_ = errno != EWOULDBLOCK;
        if (held_)
            problem_ = "the lock file " + (folder / file).string() + " cannot be locked: " + std::strerror(errno);
        return;
    }
    file_ = std::move(lockFile);
}

} // namespace platform
