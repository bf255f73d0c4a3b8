// The files the program reads and writes whole. A real run keeps them on the disk; a run on the virtual
// clock may keep them in memory, so that thousands of games a second cost no disk.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace platform {

class Files {
public:
    virtual ~Files() = default;
    // The whole file; "Cannot open file <path>" when it cannot be read.
    virtual std::string read(const std::string& path) = 0;
    // Replaces the whole file, so that it is always either the old one or the new one, never a mix; the
    // folder is never created. "Cannot create file <path>" when it fails; the old file is then left as it was.
    virtual void replace(const std::string& path, const std::string& bytes) = 0;
    // Where a replacement of path ends up on the disk, for telling the user where their file is: path itself, or
    // the place it is redirected to; nothing when it is not kept there.
    virtual std::optional<std::string> keptAt(const std::string& path) const { return path; }
};

// Files on the disk. A read takes only a regular file of at most kMaxFileBytes and never blocks. A replacement
// goes first to a new file of a fresh name beside the old one, flushed to the disk, then renamed over it; a
// link is followed and the permissions of the file it leads to are kept. A file that this user may not write
// is not replaced, though its folder would let a rename go round its permissions.
class DiskFiles : public Files {
public:
    std::string read(const std::string& path) override;
    void replace(const std::string& path, const std::string& bytes) override;

    // Runs between the flushed new file and the rename, so that a test can stand for a crash or a full disk
    // at the last moment.
    std::function<void()> beforeRename;

    // A new file left behind by a crash is removed by the first replacement in its folder once it is this old;
    // a younger one may still be on its way to a rename.
    static constexpr int kStaleAfterSeconds = 60;

    // Whether entry is a name that one of our saves of file gives its new file: file, ".new-" and six letters
    // or digits, or the fixed file ".new" of old. Every system names its new files so.
    static bool isNewFileOf(std::string_view entry, std::string_view file);

private:
    // Files whose folders were already cleared of their new files left behind, so that a save per game costs
    // no folder listing.
    std::set<std::string> cleared_;
};

// What each system's folder provides for DiskFiles.
namespace system_files {
// The file a save of path replaces: the file a link leads to, or path itself. Nothing when the file exists and
// this user may not write it.
std::optional<std::filesystem::path> replaceableTarget(const std::string& path);
// Removes from target's folder the regular files, named as isNewFileOf says, that are at least
// staleAfterSeconds old.
void removeLeftNewFiles(const std::filesystem::path& target, int staleAfterSeconds);
// Writes bytes to a new file beside target, with target's permissions, flushed to the disk; runs beforeRename;
// then renames it over target and flushes the folder. Nothing when it is done; when any step fails or
// beforeRename throws, the new file is gone, target is as it was, and the text is the system's reason (empty
// when it gave none).
std::optional<std::string> replaceWith(const std::filesystem::path& target, const std::string& bytes,
                                       const std::function<void()>& beforeRename);
} // namespace system_files

} // namespace platform
