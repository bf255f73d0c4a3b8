// Folders and files of the user's own, opened and written only through descriptors of folders already checked.
#include "posix/own_folder.h"

#include "core/files.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::posix {

namespace {

// Why a file or folder of that status is not the user's own to use; empty when it is.
std::string refusal(const struct stat& status, const std::string& shown)
{
    if (status.st_uid != ::geteuid())
        return shown + " belongs to another user";
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return shown + " is open to other users";
    return {};
}

// Six letters or digits: two saves, or a save and a new file left behind, never meet on one name.
std::string freshNewName(const std::string& name)
{
    static constexpr std::string_view kCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<std::size_t> pick(0, kCharacters.size() - 1);
    std::string fresh = name + ".new-";
    for (int i = 0; i < 6; ++i)
        fresh += kCharacters[pick(random)];
    return fresh;
}

// A new private file in the folder with the bytes, flushed to the disk, under a fresh name it returns; the
// system's reason when it could not be made whole, and then nothing of it is left.
struct NewFile {
    std::string name;
    std::optional<std::string> failure;
};

NewFile writeNewFile(int folder, const std::string& name, const std::string& bytes)
{
    NewFile made;
    for (int attempt = 0; attempt < 100; ++attempt) {
        made.name = freshNewName(name);
        FileDescriptor file(::openat(folder, made.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file && errno == EEXIST)
            continue;
        if (!file) {
            made.failure = std::strerror(errno);
            return made;
        }
        made.failure = writeFlushed(file, bytes, 0600);
        if (made.failure)
            ::unlinkat(folder, made.name.c_str(), 0);
        return made;
    }
    made.failure = std::strerror(EEXIST);
    return made;
}

} // namespace

FileDescriptor openOwnFolder(int parent, const std::filesystem::path& name, const std::string& shown,
                             std::string& problem)
{
    if (::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = shown + " cannot be made: " + std::strerror(errno);
        return FileDescriptor(-1);
    }
    FileDescriptor folder(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!folder) {
        problem = errno == ELOOP || errno == ENOTDIR
            ? shown + " is not a folder of its own (a link or a file)"
            : shown + " cannot be opened: " + std::strerror(errno);
    } else if (::fstat(folder.get(), &status) != 0) {
        problem = shown + " cannot be looked at: " + std::strerror(errno);
    } else {
        problem = refusal(status, shown);
    }
    return problem.empty() ? std::move(folder) : FileDescriptor(-1);
}

std::optional<FileDescriptor> openOwnFile(int folder, const std::string& name, const std::string& shown,
                                          std::string& problem)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    FileDescriptor file(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file && errno == ENOENT)
        return std::nullopt;
    struct stat status {};
    if (!file) {
        problem = errno == ELOOP ? shown + " is a link" : shown + " cannot be opened: " + std::strerror(errno);
    } else if (::fstat(file.get(), &status) != 0) {
        problem = shown + " cannot be looked at: " + std::strerror(errno);
    } else {
        problem = refusal(status, shown);
    }
    return problem.empty() ? std::move(file) : FileDescriptor(-1);
}

std::optional<std::string> readAll(const FileDescriptor& file, std::size_t maxBytes)
{
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || static_cast<unsigned long long>(status.st_size) > maxBytes)
        return std::nullopt;
    std::string bytes;
    char chunk[1 << 14];
    for (;;) {
        const ssize_t n = ::pread(file.get(), chunk, sizeof chunk, static_cast<off_t>(bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(chunk, static_cast<std::size_t>(n));
        // The file may have grown since it was looked at.
        if (bytes.size() > maxBytes)
            return std::nullopt;
    }
}

std::optional<std::string> createOnceIn(int folder, const std::string& name, const std::string& bytes)
{
    const NewFile made = writeNewFile(folder, name, bytes);
    if (made.failure)
        return made.failure;
    std::optional<std::string> failure;
    if (::linkat(folder, made.name.c_str(), folder, name.c_str(), 0) != 0)
        failure = std::strerror(errno);
    ::unlinkat(folder, made.name.c_str(), 0);
    if (!failure)
        ::fsync(folder);
    return failure;
}

std::optional<std::string> replaceIn(int folder, const std::string& name, const std::string& bytes)
{
    const NewFile made = writeNewFile(folder, name, bytes);
    if (made.failure)
        return made.failure;
    if (::renameat(folder, made.name.c_str(), folder, name.c_str()) != 0) {
        const std::string failure = std::strerror(errno);
        ::unlinkat(folder, made.name.c_str(), 0);
        return failure;
    }
    // The rename itself reaches the disk with the folder's entry.
    ::fsync(folder);
    return std::nullopt;
}

void removeLeftNewFilesIn(int folder, const std::string& name, int staleAfterSeconds)
{
    // The listing takes a descriptor of its own, so that closing it leaves the folder's open.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(listed), &::closedir);
    if (!listing) {
        ::close(listed);
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(listing.get())) {
        if (!DiskFiles::isNewFileOf(entry->d_name, name))
            continue;
        struct stat status {};
        if (::fstatat(listed, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode)
            && now - status.st_mtime >= staleAfterSeconds)
            ::unlinkat(listed, entry->d_name, 0);
    }
}

} // namespace platform::posix
