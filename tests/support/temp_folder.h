// A fresh folder of a test's own, made under a name no other test or run can have taken.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

// A new empty folder in parent named prefix and six more characters; the test removes it when done.
inline std::filesystem::path makeTempFolder(const std::filesystem::path& parent, const std::string& prefix)
{
#ifdef _WIN32
    std::random_device seed;
    std::mt19937 random(seed() ^ static_cast<unsigned>(::GetCurrentProcessId()));
    static constexpr char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kCharacters) - 2);
    for (;;) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i)
            name += kCharacters[pick(random)];
        const std::filesystem::path folder = parent / name;
        std::error_code error;
        if (std::filesystem::create_directory(folder, error))
            return folder;
        if (error)
            throw std::filesystem::filesystem_error("cannot make a test folder", folder, error);
    }
#else
    std::string pattern = (parent / (prefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::filesystem::filesystem_error("cannot make a test folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    return pattern;
#endif
}

// The same in the system's folder for temporary files ("/tmp" on POSIX, %TEMP% on Windows).
inline std::filesystem::path makeTempFolder(const std::string& prefix)
{
#ifdef _WIN32
    return makeTempFolder(std::filesystem::temp_directory_path(), prefix);
#else
    return makeTempFolder("/tmp", prefix);
#endif
}
