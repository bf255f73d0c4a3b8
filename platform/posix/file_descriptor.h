// An open file descriptor owned by one object, closed when the object goes.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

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
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            if (fd_ >= 0)
                ::close(fd_);
            fd_ = other.release();
        }
        return *this;
    }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

    // Hands the descriptor over to an owner that will close it itself.
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

    // Writes all the bytes, going on after a signal and after a short write; false when the system refused.
    bool writeAll(const std::string& bytes) const
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Closes now, for a caller that must know whether the close (the last write-back) worked.
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 && ::close(fd) == 0;
    }

private:
    int fd_;
};

// Writes the bytes into a new file, gives it its mode, flushes it to the disk and closes it. Nothing when all of
// it worked, else the system's reason ("No space left on device"), which a full disk may give at any step.
inline std::optional<std::string> writeFlushed(FileDescriptor& file, const std::string& bytes, mode_t mode)
{
    errno = 0;
    const bool written = file.writeAll(bytes) && ::fchmod(file.get(), mode) == 0 && ::fsync(file.get()) == 0;
    const int writeError = errno;
    const bool closed = file.close();
    if (written && closed)
        return std::nullopt;
    const int error = !written ? writeError : errno;
    return error != 0 ? std::strerror(error) : "the disk took no more bytes";
}

// Reads up to `count` bytes of the file at `offset`, going on after a signal and after a short read: the number
// read, short only at the end of the file or on an error.
inline std::size_t readAt(int fd, std::uint64_t offset, void* into, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, static_cast<char*>(into) + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

} // namespace platform
