// Files on the disk, replaced so that a crash at any moment leaves either the old file or the new one.
#include "core/files.h"

#include "core/errors.h"
#include "core/os_path.h"
#include "core/regular_file.h"

namespace platform {

namespace {

bool isAlphanumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The characters a save chooses for its new file's name after ".new-".
constexpr std::size_t kNewNameCharacters = 6;

} // namespace

bool DiskFiles::isNewFileOf(std::string_view entry, std::string_view file)
{
    if (!entry.starts_with(file))
        return false;
    entry.remove_prefix(file.size());
    if (entry == ".new")
        return true;
    if (entry.size() != 5 + kNewNameCharacters || !entry.starts_with(".new-"))
        return false;
    for (char c : entry.substr(5)) {
        if (!isAlphanumeric(c))
            return false;
    }
    return true;
}

std::string DiskFiles::read(const std::string& path)
{
    return readRegularFile(path);
}

void DiskFiles::replace(const std::string& path, const std::string& bytes)
{
    const std::string failure = "Cannot create file " + path;
    // The rename needs only the folder's permission; the file's own says whether the user wants it changed.
    const std::optional<std::filesystem::path> target = system_files::replaceableTarget(path);
    if (!target)
        throw Error(failure, "the file is read-only");
    if (cleared_.insert(fromOsPath(*target)).second)
        system_files::removeLeftNewFiles(*target, kStaleAfterSeconds);
    if (const std::optional<std::string> reason = system_files::replaceWith(*target, bytes, beforeRename))
        throw Error(failure, *reason);
}

} // namespace platform
