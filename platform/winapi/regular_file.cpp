// The one way the program reads a file that a user can put something else in place of, with Windows calls.
#include "winapi/regular_file.h"

#include "core/errors.h"
#include "winapi/utf16.h"

namespace platform {

namespace winapi {

Handle openRegularFile(const std::string& path, std::size_t maxBytes)
{
    // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS; a pipe's client end or a device does, and
    // is then told apart by its type. Opening a pipe that has no free instance fails at once rather than waits.
    Handle file(::CreateFileW(toUtf16(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file || ::GetFileType(file.get()) != FILE_TYPE_DISK
        || ::GetFileInformationByHandle(file.get(), &information) == 0
        || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
        || ((static_cast<unsigned long long>(information.nFileSizeHigh) << 32) | information.nFileSizeLow) > maxBytes)
        throw Error("Cannot open file " + path);
    return file;
}

} // namespace winapi

std::string readRegularFile(const std::string& path, std::size_t maxBytes)
{
    const winapi::Handle file = winapi::openRegularFile(path, maxBytes);
    std::string bytes;
    char chunk[1 << 14];
    for (;;) {
        DWORD n = 0;
        if (::ReadFile(file.get(), chunk, sizeof chunk, &n, nullptr) == 0)
            throw Error("Cannot open file " + path);
        if (n == 0)
            return bytes;
        bytes.append(chunk, n);
        // The file may have grown since it was opened.
        if (bytes.size() > maxBytes)
            throw Error("Cannot open file " + path);
    }
}

} // namespace platform
