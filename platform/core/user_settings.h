// Where the settings and statistics file is kept for the user who runs the program: beside the program when
// the user may write there, else in the user's own data folder.
#pragma once

#include "core/files.h"
#include "core/instance_lock.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// The user's own folder for the data of programs; empty when the system knows of none.
std::filesystem::path userDataFolder();

// The files of a run whose settings file is installedPath. When the folder that holds it is the user's to
// write (a portable program folder), that is where the file stays: files is returned as it is. Otherwise (a
// program installed system-wide) the file is the user's own copy, "varnika/setting/<its name>" in dataFolder;
// the first run makes that copy (with any missing folder, private to the user) from the installed file byte
// for byte, and no later run ever overwrites it. When the copy cannot be made or its place is not the user's
// own alone, the installed file is read and every save fails with "Cannot create file <the user's path>", the
// reason beside it; the installed file is never written. Each system decides what counts as installed.
std::shared_ptr<Files> userSettingsFiles(std::shared_ptr<Files> files, const std::string& installedPath,
                                         const std::filesystem::path& dataFolder = userDataFolder());

// The single-instance lock named name, for a run whose files userSettingsFiles gave. Where the system can, it
// is taken on the folder the settings file is saved in, so that two runs never count into one file at once
// whatever their environments say; otherwise, and when that folder cannot be locked, it is
// InstanceLock(name), with the reason in its problem.
std::unique_ptr<InstanceLock> lockSettings(const Files& files, const std::string& installedPath, const std::string& name);

} // namespace platform
