// The single-instance lock taken on a folder itself: the folder the statistics are saved in.
#pragma once

#include "core/instance_lock.h"
#include "posix/file_descriptor.h"

#include <filesystem>

namespace platform::posix {

// Tries once to lock the open folder (flock, dropped by the system when the process dies). Not held when
// another process holds it; no lock and a problem naming the folder as shown when it cannot be locked (the
// descriptor is invalid, or the file system has no such locks).
InstanceLock::Attempt lockFolder(FileDescriptor folder, const std::filesystem::path& shown);

} // namespace platform::posix
