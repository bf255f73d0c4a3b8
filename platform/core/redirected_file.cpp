// Files that read and replace one file in another place.
#include "core/redirected_file.h"

#include <utility>

namespace platform {

// Hands each call to the files underneath, changing the path only when its text equals path_
// exactly.
RedirectedFile::RedirectedFile(std::shared_ptr<Files> files, std::string path, std::string readFrom,
                               std::string writeTo)
    : files_(std::move(files)), path_(std::move(path)), readFrom_(std::move(readFrom)), writeTo_(std::move(writeTo))
{
}

std::string RedirectedFile::read(const std::string& path)
{
    return files_->read(path == path_ ? readFrom_ : path);
}

void RedirectedFile::replace(const std::string& path, const std::string& bytes)
{
    if (path != path_) {
        files_->replace(path, bytes);
        return;
    }
    // This comes before the switch, so a replacement that throws leaves reads at the old place.
    files_->replace(writeTo_, bytes);
    readFrom_ = writeTo_;
}

std::optional<std::string> RedirectedFile::keptAt(const std::string& path) const
{
    // Asks about writeTo_ even while reads still come from readFrom_.
    return files_->keptAt(path == path_ ? writeTo_ : path);
}

} // namespace platform
