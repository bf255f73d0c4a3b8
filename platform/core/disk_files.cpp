// Files on the disk, replaced so that a crash at any moment leaves either the old file or the new one.
#include "core/files.h"

#include "core/errors.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A link to the file is followed, so that the save replaces the file it points to, not the link. The
// target's permissions come along, so that a save changes nothing but the contents.
struct Target {
    std::filesystem::path path;
    mode_t mode = 0644;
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
    return target;
}

} // namespace

std::string DiskFiles::read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file || std::filesystem::is_directory(path))
        throw Error("Cannot open file " + path);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw Error("Cannot open file " + path);
    return bytes;
}

void DiskFiles::replace(const std::string& path, const std::string& bytes)
{
    const Error failure("Cannot create file " + path);
    const auto [target, mode] = targetOf(path);
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    const std::filesystem::path temporary = folder / (target.filename().string() + ".new");

    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode));
    if (file.get() < 0)
        throw failure;
    bool written = writeAll(file.get(), bytes) && ::fchmod(file.get(), mode) == 0 && ::fsync(file.get()) == 0;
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
    if (directory.get() >= 0)
        ::fsync(directory.get());
}

} // namespace platform
