// Replacing a file on a Windows disk: a new file beside it, flushed, given the old file's attributes, then renamed
// over it by a write-through move.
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

// What of the old file's attributes the new one takes: what the user set, not what the system keeps of a file's
// state (a read-only file is never replaced in the first place).
constexpr DWORD kCarriedAttributes
    = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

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

std::optional<std::string> replaceWith(const std::filesystem::path& target, const std::string& bytes,
                                       const std::function<void()>& beforeRename)
{
    const auto lastError = [] { return winapi::errorText(::GetLastError()); };
    std::random_device seed;
    std::mt19937 random(seed());
    std::wstring temporary;
    Handle file;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        temporary = wide(target) + freshSuffix(random);
        file = Handle(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr));
        if (!file && ::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return lastError();
    }
    if (!file)
        return lastError();
    std::optional<std::string> failure;
    if (!writeAll(file.get(), bytes) || ::FlushFileBuffers(file.get()) == 0)
        failure = lastError();
    if (!file.close() && !failure)
        failure = lastError();
    try {
        if (!failure && beforeRename)
            beforeRename();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    const std::wstring destination = wide(target);
    // One rename puts the new file in the old one's place, so that the name always leads to a whole file.
    // ReplaceFileW would carry the old file's access rights over too, but it moves the old file away before it
    // moves the new one in: a crash between the two leaves no file of that name. The new file takes the old
    // one's attributes here instead (a hidden file stays hidden) and its folder's access rights.
    if (!failure) {
        const DWORD attributes = ::GetFileAttributesW(destination.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES)
            ::SetFileAttributesW(temporary.c_str(), attributes & kCarriedAttributes);
        if (::MoveFileExW(temporary.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
            failure = lastError();
    }
    if (failure)
        ::DeleteFileW(temporary.c_str());
    return failure;
}

} // namespace platform::system_files
