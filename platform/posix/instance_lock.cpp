// The per-user instance lock on POSIX: flock on a file in a folder that only this user owns and can write.
#include "core/instance_lock.h"

#include "posix/file_descriptor.h"
#include "posix/folder_lock.h"
#include "posix/own_folder.h"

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

// The open lock file: the system drops its lock when the descriptor closes, or when the process dies.
class InstanceLock::SystemLock {
public:
    explicit SystemLock(FileDescriptor file) : file_(std::move(file)) {}

private:
    FileDescriptor file_;
};

void InstanceLock::Release::operator()(SystemLock* lock) const
{
    delete lock;
}

namespace {

std::filesystem::path homeFolder()
{
    // A relative HOME would put the lock wherever the program was started from, and two starts from two
    // folders would both run.
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    const passwd* entry = ::getpwuid(::geteuid());
    return entry && entry->pw_dir && entry->pw_dir[0] == '/' ? entry->pw_dir : "";
}

std::string hostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

void prepareUserFolder(const std::filesystem::path& userFolder)
{
    // The cache folder is the user's own, made as private as its contents; an existing one stays as it is.
    ::mkdir(userFolder.parent_path().c_str(), 0700);
}

// Makes the folder when missing, checks that no other user can reach it, and tries once to take the lock
// fileName in it.
InstanceLock::Attempt takeFile(const std::filesystem::path& folder, const std::string& fileName)
{
    InstanceLock::Attempt attempt;
    if (folder.empty()) {
        attempt.problem = "no home folder to keep the lock in";
        return attempt;
    }
    const FileDescriptor directory = posix::openOwnFolder(AT_FDCWD, folder, "the lock folder " + folder.string(), attempt.problem);
    if (!directory)
        return attempt;
    FileDescriptor lockFile(::openat(directory.get(), fileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lockFile) {
        attempt.problem = "the lock file " + (folder / fileName).string() + " cannot be opened: " + std::strerror(errno);
        return attempt;
    }
    if (::flock(lockFile.get(), LOCK_EX | LOCK_NB) != 0) {
        attempt.held = errno != EWOULDBLOCK;
        if (attempt.held)
            attempt.problem = "the lock file " + (folder / fileName).string() + " cannot be locked: " + std::strerror(errno);
        return attempt;
    }
    attempt.lock.reset(new InstanceLock::SystemLock(std::move(lockFile)));
    return attempt;
}

} // namespace

std::filesystem::path InstanceLock::userFolder()
{
    const std::filesystem::path home = homeFolder();
    return home.empty() ? std::filesystem::path() : home / ".cache" / "varnika";
}

std::string InstanceLock::fileName(const std::string& name)
{
    std::string host = hostName();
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

InstanceLock::InstanceLock(const std::string& name, const std::filesystem::path& folder)
    : InstanceLock(takeFile(folder, fileName(name)))
{
}

namespace system_lock {

InstanceLock::Attempt take(const std::string& name)
{
    const std::filesystem::path folder = InstanceLock::userFolder();
    if (!folder.empty())
        prepareUserFolder(folder);
    return takeFile(folder, InstanceLock::fileName(name));
}

} // namespace system_lock

InstanceLock::Attempt posix::lockFolder(FileDescriptor folder, const std::filesystem::path& shown)
{
    InstanceLock::Attempt attempt;
    if (!folder) {
        attempt.problem = "the statistics folder " + shown.string() + " cannot be opened: " + std::strerror(errno);
        return attempt;
    }
    if (::flock(folder.get(), LOCK_EX | LOCK_NB) != 0) {
        attempt.held = errno != EWOULDBLOCK;
        if (attempt.held)
            attempt.problem = "the statistics folder " + shown.string() + " cannot be locked: " + std::strerror(errno);
        return attempt;
    }
    attempt.lock.reset(new InstanceLock::SystemLock(std::move(folder)));
    return attempt;
}

} // namespace platform
