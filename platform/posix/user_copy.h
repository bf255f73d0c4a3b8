// The user's own copy of an installed settings file, kept in a folder of the user's own and reached only
// through that folder's descriptor, so that nothing another user plants on the way can turn a save elsewhere.
#pragma once

#include "core/files.h"
#include "posix/file_descriptor.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::posix {

// Every other path goes to the files underneath unchanged. The settings file is read from the copy once there
// is one, from the installed file until then; it is saved only into the copy, private to the user (0600).
// A refused place (no folder: refusal says why) reads the installed file and fails every save with "Cannot
// create file <the copy's path>" and the refusal as its reason; the installed file is never written.
class UserCopyFiles : public Files {
public:
    UserCopyFiles(std::shared_ptr<Files> files, std::string installedPath, std::filesystem::path copy,
                  FileDescriptor folder, std::string refusal);

    std::string read(const std::string& path) override;
    void replace(const std::string& path, const std::string& bytes) override;
    // The copy; nothing when its place was refused, since no save then succeeds.
    std::optional<std::string> keptAt(const std::string& path) const override;

    // The folder that holds the copy, for the lock that keeps two runs from counting into it at once; -1 when
    // the place was refused.
    int folder() const { return folder_.get(); }
    const std::filesystem::path& copy() const { return copy_; }

private:
    std::shared_ptr<Files> files_;
    std::string installedPath_;
    std::filesystem::path copy_;
    FileDescriptor folder_;
    std::string refusal_;
};

} // namespace platform::posix
