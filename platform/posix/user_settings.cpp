// Where the settings and statistics file is kept for the user who runs the program, on POSIX systems.
#include "core/user_settings.h"

#include "core/errors.h"
#include "core/os_path.h"
#include "posix/folder_lock.h"
#include "posix/own_folder.h"
#include "posix/user_copy.h"
#include "posix/user_data.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

struct OwnPlace {
    FileDescriptor folder{-1};
    std::string problem;
};

// Opens <data folder>/varnika/<setting folder> one folder at a time, each made private when missing and taken
// only when it is the user's own and closed to others. The folders above the data folder are the home's; only
// their missing parts are made.
OwnPlace openOwnPlace(const std::filesystem::path& dataFolder, const std::filesystem::path& settingName)
{
    OwnPlace place;
    if (dataFolder.empty()) {
        place.problem = "the user has no data folder (neither XDG_DATA_HOME nor HOME names one, and the account has no home)";
        return place;
    }
    if (dataFolder.has_parent_path())
        posix::makePrivateFolders(dataFolder.parent_path());
    std::filesystem::path shown = dataFolder;
    place.folder = posix::openOwnFolder(AT_FDCWD, dataFolder, "the data folder " + shown.string(), place.problem);
    for (const std::filesystem::path& name : {std::filesystem::path("varnika"), settingName}) {
        if (!place.folder)
            break;
        shown /= name;
        place.folder = posix::openOwnFolder(place.folder.get(), name, "the data folder " + shown.string(), place.problem);
    }
    return place;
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
    if (::stat(settingFolder.c_str(), &status) != 0
        || !posix::isSystemInstall(settingFolder, status.st_uid == ::geteuid(), posix::mayWriteInto(settingFolder)))
        return files;

    const std::filesystem::path copy = dataFolder.empty()
        ? installed
        : dataFolder / "varnika" / settingFolder.filename() / installed.filename();
    OwnPlace place = openOwnPlace(dataFolder, settingFolder.filename());
    if (place.folder) {
        const std::string name = installed.filename().string();
        std::optional<FileDescriptor> present =
            posix::openOwnFile(place.folder.get(), name, "the statistics file " + copy.string(), place.problem);
        if (present && !*present) {
            place.folder = FileDescriptor(-1);
        } else if (!present) {
            posix::removeLeftNewFilesIn(place.folder.get(), name, DiskFiles::kStaleAfterSeconds);
            try {
                posix::createOnceIn(place.folder.get(), name, files->read(installedPath));
            } catch (const Error&) {
                // No installed file to copy: reading it names the installed path, as it would without a copy.
            }
        }
    }
    return std::make_shared<posix::UserCopyFiles>(std::move(files), installedPath, copy, std::move(place.folder),
                                                  std::move(place.problem));
}

std::unique_ptr<InstanceLock> lockSettings(const Files& files, const std::string& installedPath, const std::string& name)
{
    // The lock is the folder the statistics are saved in, taken on a descriptor of its own: whatever HOME, the
    // XDG variables or the working folder say, two runs that would count into one file meet on it.
    FileDescriptor folder(-1);
    std::filesystem::path shown;
    if (const auto* copy = dynamic_cast<const posix::UserCopyFiles*>(&files)) {
        if (copy->folder() >= 0) {
            folder = FileDescriptor(::openat(copy->folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            shown = copy->copy().parent_path();
        }
    } else {
        shown = toOsPath(installedPath).parent_path();
        folder = FileDescriptor(::open(shown.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    // Nothing is saved from a place that was refused, and nothing can be lost there: the user's own lock keeps
    // the one instance.
    if (shown.empty())
        return std::make_unique<InstanceLock>(name);
    InstanceLock::Attempt attempt = posix::lockFolder(std::move(folder), shown);
    if (attempt.lock || !attempt.held)
        return std::make_unique<InstanceLock>(std::move(attempt));
    InstanceLock::Attempt fallback = system_lock::take(name);
    fallback.problem = attempt.problem
        + (fallback.problem.empty() ? "; the lock in " + InstanceLock::userFolder().string() + " is taken instead"
                                    : "; " + fallback.problem);
    return std::make_unique<InstanceLock>(std::move(fallback));
}

} // namespace platform
