// Replacing a file on a POSIX disk: a new file from mkostemp, flushed, renamed over the old one.
#include "core/files.h"

#include "core/os_path.h"
#include "posix/file_descriptor.h"
#include "posix/own_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::system_files {

namespace {

// A link to the file is followed, so that the save replaces the file it points to, not the link. The
// target's permissions come along, so that a save changes nothing but the contents.
struct Target {
    std::filesystem::path path;
    mode_t mode = 0644;
    bool exists = false;
};

Target targetOf(const std::filesystem::path& path)
{
    Target target{path};
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return target;
    if (S_ISLNK(status.st_mode)) {
        std::error_code error;
        if (auto real = std::filesystem::canonical(path, error); !error)
            target.path = std::move(real);
        if (::stat(target.path.c_str(), &status) != 0)
            return target;
    }
    target.mode = status.st_mode & 07777;
    target.exists = true;
    return target;
}

// The new file's name before the rename: the file's own name, ".new-" and six characters mkostemp chooses.
constexpr std::string_view kNewSuffix = ".new-XXXXXX";

std::filesystem::path folderOf(const std::filesystem::path& target)
{
    return target.parent_path().empty() ? "." : target.parent_path();
}

} // namespace

std::optional<std::filesystem::path> replaceableTarget(const std::string& path)
{
    const Target target = targetOf(toOsPath(path));
    if (target.exists && ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
        return std::nullopt;
    return target.path;
}

void removeLeftNewFiles(const std::filesystem::path& target, int staleAfterSeconds)
{
    const FileDescriptor folder(::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder)
        posix::removeLeftNewFilesIn(folder.get(), target.filename().string(), staleAfterSeconds);
}

std::optional<std::string> replaceWith(const std::filesystem::path& target, const std::string& bytes,
                                       const std::function<void()>& beforeRename)
{
    const mode_t mode = targetOf(target).mode;
    const std::filesystem::path folder = folderOf(target);
    std::string temporary = (folder / target.filename()).string().append(kNewSuffix);
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file)
        return std::strerror(errno);
    std::optional<std::string> failure = writeFlushed(file, bytes, mode);
    try {
        if (!failure && beforeRename)
            beforeRename();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure && ::rename(temporary.c_str(), target.c_str()) != 0)
        failure = std::strerror(errno);
    if (failure) {
        ::unlink(temporary.c_str());
        return failure;
    }
    // The rename itself reaches the disk with the folder's entry.
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory)
        ::fsync(directory.get());
    return std::nullopt;
}

} // namespace platform::system_files
