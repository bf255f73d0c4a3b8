// The log of failures that have no box of their own on Windows, where a program the system starts has no standard
// error anyone sees: one line each with the local time, in a file of bounded size that keeps the newest lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::winapi {

class ErrorLog {
public:
    // Past the limit, the oldest lines go, so that the file keeps about half of it: the newest.
    static constexpr std::uintmax_t kDefaultLimit = 256 * 1024;

    // A log at the path; an empty path logs nothing.
    explicit ErrorLog(std::filesystem::path file, std::uintmax_t limit = kDefaultLimit);

    // %LOCALAPPDATA%\Varnika\varnika.log, or nothing where the system names no such folder.
    static std::filesystem::path userLogPath();

    // Adds the line, stamped with the local date and time; makes the folder when it is missing. A log that cannot
    // be written is no reason to stop the program: nothing is reported.
    void write(std::string_view line) const;
    // The same with the stamp given ("2026-12-17 15:04:08"), for tests.
    void write(std::string_view line, std::string_view stamp) const;

    const std::filesystem::path& path() const { return file_; }

private:
    std::filesystem::path file_;
    std::uintmax_t limit_;
};

// The local date and time as the log writes it.
std::string localStamp();

} // namespace platform::winapi
