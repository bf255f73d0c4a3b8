// Opening a file that a user can put something else in place of, as a handle for a reader of its own.
#pragma once

#include "core/regular_file.h"
#include "winapi/handle.h"

#include <cstddef>
#include <string>

namespace platform::winapi {

// Opens the file for reading, under the same rules as readRegularFile, raising the same error. Others may go
// on reading, writing, renaming or removing it meanwhile, as they may on other systems.
Handle openRegularFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes);

} // namespace platform::winapi
