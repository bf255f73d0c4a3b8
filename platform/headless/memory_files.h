// Files kept in memory, for runs on the virtual clock that play too many games a second for a disk.
#pragma once

#include "core/files.h"

#include <map>
#include <optional>
#include <string>

namespace platform {

class MemoryFiles : public Files {
public:
    std::string read(const std::string& path) override;
    void replace(const std::string& path, const std::string& bytes) override;
    // Nothing of it reaches a disk.
    std::optional<std::string> keptAt(const std::string&) const override { return std::nullopt; }

    // The files by path; a test puts in what the program will find and looks at what it left.
    std::map<std::string, std::string> contents;
    int replacements = 0;
};

} // namespace platform
