// A fresh folder of a test's own, made under a name no other test or run can have taken.
#pragma once

#include "system_calls.h"

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

// A new empty folder in parent named prefix and six more characters, open to its owner alone; the test removes
// it when done. Making the folder is what claims the name, so two runs that draw the same name cannot share it.
inline std::filesystem::path makeTempFolder(const std::filesystem::path& parent, const std::string& prefix)
{
    // The process number too: some C++ libraries' random devices give every run the same numbers.
    std::random_device seed;
    std::mt19937 random(seed() ^ processNumber());
    static constexpr char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kCharacters) - 2);
    for (;;) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i)
            name += kCharacters[pick(random)];
        const std::filesystem::path folder = parent / name;
        std::error_code error;
        if (std::filesystem::create_directory(folder, error)) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
            if (error)
                throw std::filesystem::filesystem_error("cannot close a test folder to others", folder, error);
            return folder;
        }
        if (error)
            throw std::filesystem::filesystem_error("cannot make a test folder", folder, error);
    }
}

// The same in the system's folder for temporary files ("/tmp" on POSIX, %TEMP% on Windows).
inline std::filesystem::path makeTempFolder(const std::string& prefix)
{
    return makeTempFolder(std::filesystem::temp_directory_path(), prefix);
}
