// Where the settings and statistics file is kept for the user who runs the program, on POSIX systems.
#include "core/user_settings.h"

#include "core/errors.h"
#include "core/os_path.h"
#include "core/redirected_file.h"
#include "posix/user_data.h"

#include <cstdlib>
#include <sys/stat.h>

namespace platform {

namespace {

bool somethingAt(const std::filesystem::path& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

} // namespace

std::filesystem::path userDataFolder()
{
    const std::string account = posix::accountHome();
    return posix::dataFolderFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                                 account.empty() ? nullptr : account.c_str());
}

std::shared_ptr<Files> userSettingsFiles(std::shared_ptr<Files> files, const std::string& installedPath,
                                         const std::filesystem::path& dataFolder)
{
    const std::filesystem::path installed = toOsPath(installedPath);
    const std::filesystem::path settingFolder = installed.parent_path();
    // A program folder without its setting folder is broken rather than installed: it fails as it always has.
    struct stat status {};
    if (::stat(settingFolder.c_str(), &status) != 0 || posix::mayWriteInto(settingFolder) || dataFolder.empty())
        return files;

    const std::filesystem::path own = dataFolder / "varnika" / settingFolder.filename() / installed.filename();
    if (!somethingAt(own) && posix::makePrivateFolders(own.parent_path())) {
        try {
            posix::createOnce(own, files->read(installedPath));
        } catch (const Error&) {
            // No installed file to copy: reading it names the installed path, as it would without a copy.
        }
    }
    return std::make_shared<RedirectedFile>(std::move(files), installedPath,
                                            somethingAt(own) ? fromOsPath(own) : installedPath, fromOsPath(own));
}

} // namespace platform
