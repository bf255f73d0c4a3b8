// Opening a file that a user can put something else in place of, as a descriptor for a reader of its own.
#pragma once

#include "core/regular_file.h"
#include "posix/file_descriptor.h"

#include <cstddef>
#include <string>

namespace platform {

// Opens the file for reading, under the same rules as readRegularFile, raising the same error.
FileDescriptor openRegularFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes);

} // namespace platform
