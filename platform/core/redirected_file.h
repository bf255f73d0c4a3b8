// Files that read and replace one file in another place, as a program installed where its user may not write
// keeps that user's own copy of its settings elsewhere.
#pragma once

#include "core/files.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

// Every other path goes to the files underneath unchanged. The file is read from readFrom until a replacement
// has put it at writeTo; from then on it is read from there.
class RedirectedFile : public Files {
public:
    RedirectedFile(std::shared_ptr<Files> files, std::string path, std::string readFrom, std::string writeTo);

    std::string read(const std::string& path) override;
    void replace(const std::string& path, const std::string& bytes) override;
    std::optional<std::string> keptAt(const std::string& path) const override;

private:
    std::shared_ptr<Files> files_;
    std::string path_;
    std::string readFrom_;
    std::string writeTo_;
};

} // namespace platform
