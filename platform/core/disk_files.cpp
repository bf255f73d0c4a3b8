// Files on the disk, replaced so that a crash at any moment leaves either the old file or the new one.
#include "core/files.h"

#include "core/errors.h"
#include "core/file_descriptor.h"
#include "core/regular_file.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A link to the file is followed, so that the save replaces the file it points to, not the link. The
// target's permissions come along, so that a save changes nothing but the contents.
struct Target {
    std::filesystem::path path;
    mode_t mode = 0644;
    bool exists = false;
};

Target targetOf(const std::string& path)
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

bool isAlphanumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A name that one of our saves of the file gives its new file: ours now, or the fixed ".new" of old.
bool isNewFileOf(std::string_view entry, std::string_view file)
{
    if (!entry.starts_with(file))
        return false;
    entry.remove_prefix(file.size());
    if (entry == ".new")
        return true;
    if (entry.size() != kNewSuffix.size() || !entry.starts_with(".new-"))
        return false;
    for (char c : entry.substr(5)) {
        if (!isAlphanumeric(c))
            return false;
    }
    return true;
}

// Removes the new files of earlier saves that a crash left between their write and their rename: regular
// files only, and only those old enough that no save can still be on its way to renaming them.
void removeLeftNewFiles(const std::filesystem::path& folder, const std::string& file)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), &::closedir);
    if (!listing)
        return;
    const int fd = ::dirfd(listing.get());
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(listing.get())) {
        if (!isNewFileOf(entry->d_name, file))
            continue;
        struct stat status {};
        if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode)
            && now - status.st_mtime >= DiskFiles::kStaleAfterSeconds)
            ::unlinkat(fd, entry->d_name, 0);
    }
}

} // namespace

std::string DiskFiles::read(const std::string& path)
{
    return readRegularFile(path);
}

void DiskFiles::replace(const std::string& path, const std::string& bytes)
{
    const Error failure("Cannot create file " + path);
    const auto [target, mode, exists] = targetOf(path);
    // The rename needs only the folder's permission; the file's own says whether the user wants it changed.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        throw failure;
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    if (cleared_.insert(target.string()).second)
        removeLeftNewFiles(folder, target.filename().string());

    std::string temporary = (folder / target.filename()).string().append(kNewSuffix);
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file)
        throw failure;
    bool written = file.writeAll(bytes) && ::fchmod(file.get(), mode) == 0 && ::fsync(file.get()) == 0;
    written = file.close() && written;
    try {
        if (written && beforeRename)
            beforeRename();
    } catch (...) {
        written = false;
    }
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        throw failure;
    }
    // The rename itself reaches the disk with the folder's entry.
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory)
        ::fsync(directory.get());
}

} // namespace platform
