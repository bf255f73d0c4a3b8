// The one way the program reads a file that a user can put something else in place of, with POSIX calls.
#include "posix/regular_file.h"

#include "core/errors.h"
#include "core/os_path.h"
#include "posix/file_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FileDescriptor openRegularFile(const std::string& path, std::size_t maxBytes)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come. A regular file ignores it.
    FileDescriptor file(::open(toOsPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status {};
    if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || static_cast<unsigned long long>(status.st_size) > maxBytes)
        throw Error("Cannot open file " + path);
    return file;
}

std::string readRegularFile(const std::string& path, std::size_t maxBytes)
{
    const FileDescriptor file = openRegularFile(path, maxBytes);
    std::string bytes;
    char chunk[1 << 14];
    for (;;) {
        const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            return bytes;
        bytes.append(chunk, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        // The file may have grown since it was opened.
        if (n < 0 || bytes.size() > maxBytes)
            throw Error("Cannot open file " + path);
    }
}

} // namespace platform
