// The user's data folder and the file operations behind a user's own copy of an installed file, on POSIX.
#include "posix/user_data.h"

#include "posix/file_descriptor.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::posix {

namespace {

bool isAbsolute(const char* path)
{
    return path && path[0] == '/';
}

} // namespace

std::filesystem::path dataFolderFrom(const char* xdgDataHome, const char* home, const char* accountHome)
{
    if (isAbsolute(xdgDataHome))
        return xdgDataHome;
    // A relative or empty HOME is passed over like an unset one, and accountHome may be null too,
    // which the next check turns into an empty path. HOME=/home/user gives
    // /home/user/.local/share.
    const char* base = isAbsolute(home) ? home : accountHome;
    if (!isAbsolute(base))
        return {};
    return std::filesystem::path(base) / ".local" / "share";
}

std::string accountHome()
{
    // The entry lies in storage that a later lookup may overwrite, so the path is copied into a
    // string.
    const passwd* entry = ::getpwuid(::geteuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

bool mayWriteInto(const std::filesystem::path& folder)
{
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool makePrivateFolders(const std::filesystem::path& folder)
{
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode);
    // mkdir makes one level only, so parents come first; the recursion stops at the first folder
    // that exists.
    if (folder.has_relative_path() && folder.parent_path() != folder && !makePrivateFolders(folder.parent_path()))
        return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool isSystemInstall(const std::filesystem::path& settingFolder, bool ownedByUser, bool userMayWrite)
{
    const std::filesystem::path normal = settingFolder.lexically_normal();
    auto part = normal.begin();
    // Whole components are compared: /usr/share/game counts as packaged, /usrlocal/game does not.
    const bool packaged = part != normal.end() && *part == "/" && ++part != normal.end() && *part == "usr";
    return packaged || !ownedByUser || !userMayWrite;
}

} // namespace platform::posix
