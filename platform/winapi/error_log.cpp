// The log of failures that have no box of their own on Windows: one stamped line each, the newest kept.
#include "winapi/error_log.h"

#include "winapi/handle.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include <windows.h>

namespace platform::winapi {

namespace {

std::string readAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The newest whole lines of the text that fit in about half the limit.
std::string newestHalf(const std::string& text, std::uintmax_t limit)
{
    const std::size_t keep = static_cast<std::size_t>(limit / 2);
    if (text.size() <= keep)
        return text;
    const std::size_t cut = text.find('\n', text.size() - keep);
    return cut == std::string::npos ? std::string() : text.substr(cut + 1);
}

bool append(const std::filesystem::path& file, const std::string& bytes)
{
    const Handle out(::CreateFileW(file.wstring().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return out && ::WriteFile(out.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0;
}

} // namespace

ErrorLog::ErrorLog(std::filesystem::path file, std::uintmax_t limit) : file_(std::move(file)), limit_(limit) {}

std::filesystem::path ErrorLog::userLogPath()
{
    wchar_t folder[MAX_PATH];
    const DWORD length = ::GetEnvironmentVariableW(L"LOCALAPPDATA", folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    return std::filesystem::path(folder) / L"Varnika" / L"varnika.log";
}

std::string localStamp()
{
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    return stamp;
}

void ErrorLog::write(std::string_view line) const
{
    write(line, localStamp());
}

void ErrorLog::write(std::string_view line, std::string_view stamp) const
{
    if (file_.empty())
        return;
    std::string entry;
    entry.append(stamp).append(" ").append(line).append("\r\n");
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    const std::uintmax_t size = std::filesystem::file_size(file_, error);
    if (!error && size + entry.size() > limit_) {
        // Rewritten through a new file put in place in one step, so that a crash leaves a whole log behind.
        const std::filesystem::path next = file_.wstring() + L".new";
        {
            std::ofstream out(next, std::ios::binary | std::ios::trunc);
            out << newestHalf(readAll(file_), limit_);
        }
        ::MoveFileExW(next.wstring().c_str(), file_.wstring().c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    append(file_, entry);
}

} // namespace platform::winapi
