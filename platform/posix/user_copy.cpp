// The user's own copy of an installed settings file, read and replaced through its folder's descriptor.
#include "posix/user_copy.h"

#include "core/errors.h"
#include "core/os_path.h"
#include "core/regular_file.h"
#include "posix/own_folder.h"

#include <utility>

namespace platform::posix {

UserCopyFiles::UserCopyFiles(std::shared_ptr<Files> files, std::string installedPath, std::filesystem::path copy,
                             FileDescriptor folder, std::string refusal)
    : files_(std::move(files)), installedPath_(std::move(installedPath)), copy_(std::move(copy)),
      folder_(std::move(folder)), refusal_(std::move(refusal))
{
}

std::string UserCopyFiles::read(const std::string& path)
{
    if (path != installedPath_ || !folder_)
        return files_->read(path);
    const std::string name = copy_.filename().string();
    std::string problem;
    std::optional<FileDescriptor> file = openOwnFile(folder_.get(), name, "the statistics file " + copy_.string(), problem);
    if (!file)
        return files_->read(installedPath_);
    const std::optional<std::string> bytes = *file ? readAll(*file, kMaxFileBytes) : std::nullopt;
    if (!bytes)
        throw Error("Cannot open file " + fromOsPath(copy_), problem);
    return *bytes;
}

void UserCopyFiles::replace(const std::string& path, const std::string& bytes)
{
    if (path != installedPath_) {
        files_->replace(path, bytes);
        return;
    }
    const std::string failure = "Cannot create file " + fromOsPath(copy_);
    if (!folder_)
        throw Error(failure, refusal_);
    // The rename replaces whatever entry has the name, a link too, and never writes through it; and in a folder
    // of the user's own no one else can have put one there.
    if (const std::optional<std::string> reason = replaceIn(folder_.get(), copy_.filename().string(), bytes))
        throw Error(failure, *reason);
}

std::optional<std::string> UserCopyFiles::keptAt(const std::string& path) const
{
    if (path != installedPath_)
        return files_->keptAt(path);
    if (!folder_)
        return std::nullopt;
    return fromOsPath(copy_);
}

} // namespace platform::posix
