// Files read from another store but replaced only in memory, for a run whose results must not be kept.
#pragma once

#include "core/files.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// A file replaced here reads back as replaced, so the run sees its own games; the store never changes.
class UnsavedFiles : public Files {
public:
    explicit UnsavedFiles(std::shared_ptr<Files> store) : store_(std::move(store)) {}

    std::string read(const std::string& path) override
    {
        const auto it = replaced_.find(path);
        return it != replaced_.end() ? it->second : store_->read(path);
    }
    void replace(const std::string& path, const std::string& bytes) override { replaced_[path] = bytes; }
    std::optional<std::string> keptAt(const std::string&) const override { return std::nullopt; }

private:
    std::shared_ptr<Files> store_;
    std::map<std::string, std::string> replaced_;
};

} // namespace platform
