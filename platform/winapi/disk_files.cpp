// Replacing a file on a Windows disk: a new file beside it, flushed, then put in its place by ReplaceFileW,
// which keeps the old file's attributes and access rights, or by a write-through move where there is no old
// file or the replacement is refused.
#include "core/files.h"

#include "core/os_path.h"
#include "winapi/handle.h"
#include "winapi/utf16.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string_view>

namespace platform::system_files {

namespace {

using winapi::Handle;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring wide(const std::filesystem::path& path)
{
    return path.wstring();
}

// What a link (a symbolic link or a junction's like) leads to, or the path itself.
std::filesystem::path finalPath(const std::filesystem::path& path)
{
    const DWORD attributes = ::GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return path;
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(path, error);
    return error ? path : real;
}

// Six letters or digits for the new file's name, so that two saves never meet on one new file.
std::wstring freshSuffix(std::mt19937& random)
{
    static constexpr std::wstring_view kCharacters = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring suffix = L".new-";
    std::uniform_int_distribution<std::size_t> pick(0, kCharacters.size() - 1);
    for (int i = 0; i < 6; ++i)
        suffix += kCharacters[pick(random)];
    return suffix;
}

bool writeAll(HANDLE file, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (::WriteFile(file, bytes.data() + done, chunk, &written, nullptr) == 0 || written == 0)
            return false;
        done += written;
    }
    return true;
}

std::uint64_t ticksOf(const FILETIME& time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

} // namespace

std::optional<std::filesystem::path> replaceableTarget(const std::string& path)
{
    const std::filesystem::path target = finalPath(toOsPath(path));
    // The read-only attribute says no for every user, administrators too; the system's own check of it goes
    // by the account (root passes it under Wine), so it is read here.
    const DWORD attributes = ::GetFileAttributesW(wide(target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return std::nullopt;
    // Opening for writing, without writing, asks the file's access rights as the user's own save would meet
    // them. A file held open by another program is still the user's.
    const Handle probe(::CreateFileW(wide(target).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_SHARING_VIOLATION)
            return std::nullopt;
    }
    return target;
}

// Regular files only, and only those old enough that no save can still be on its way to renaming them.
void removeLeftNewFiles(const std::filesystem::path& target, int staleAfterSeconds)
{
    const std::string file = fromOsPath(target.filename());
    const std::filesystem::path pattern = target.parent_path() / (target.filename().wstring() + L".new*");
    WIN32_FIND_DATAW entry{};
    const HANDLE listing = ::FindFirstFileExW(wide(pattern).c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                              nullptr, 0);
    if (listing == INVALID_HANDLE_VALUE)
        return;
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    constexpr std::uint64_t kTicksPerSecond = 10'000'000;
    do {
        const std::string name = winapi::toUtf8(entry.cFileName);
        const bool regular = (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT
                                                        | FILE_ATTRIBUTE_DEVICE)) == 0;
        const std::uint64_t written = ticksOf(entry.ftLastWriteTime);
        const bool old = ticksOf(now) >= written
            && ticksOf(now) - written >= static_cast<std::uint64_t>(staleAfterSeconds) * kTicksPerSecond;
        if (regular && old && DiskFiles::isNewFileOf(name, file)) {
            const std::wstring leftOver = wide(target.parent_path() / entry.cFileName);
            // A save of old may have left it read-only; it is ours all the same.
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
                ::SetFileAttributesW(leftOver.c_str(), entry.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
            ::DeleteFileW(leftOver.c_str());
        }
    } while (::FindNextFileW(listing, &entry) != 0);
    ::FindClose(listing);
}

bool replaceWith(const std::filesystem::path& target, const std::string& bytes,
                 const std::function<void()>& beforeRename)
{
    std::random_device seed;
    std::mt19937 random(seed());
    std::wstring temporary;
    Handle file;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        temporary = wide(target) + freshSuffix(random);
        file = Handle(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr));
        if (!file && ::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    if (!file)
        return false;
    bool written = writeAll(file.get(), bytes) && ::FlushFileBuffers(file.get()) != 0;
    written = file.close() && written;
    try {
        if (written && beforeRename)
            beforeRename();
    } catch (...) {
        written = false;
    }
    const std::wstring destination = wide(target);
    // ReplaceFileW refuses a target that is missing, and may refuse others (a file system that cannot carry
    // the old file's rights over): the write-through move then puts the new file in its place as it stands.
    const bool replaced = written
        && (::ReplaceFileW(destination.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                           nullptr) != 0
            || ::MoveFileExW(temporary.c_str(), destination.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0);
    if (!replaced) {
        ::DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace platform::system_files
