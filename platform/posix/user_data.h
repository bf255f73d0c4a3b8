// The user's data folder as the XDG base directories name it, and the few file operations that keep a user's
// own copy of an installed file.
#pragma once

#include <filesystem>
#include <string>

namespace platform::posix {

// $XDG_DATA_HOME when it is an absolute path; otherwise <home>/.local/share, where home is $HOME when that is
// an absolute path and the home folder of the user's account otherwise. Empty when none of them is known.
// Null stands for a variable that is not set.
std::filesystem::path dataFolderFrom(const char* xdgDataHome, const char* home, const char* accountHome);

// The home folder of the account the program runs as, from the account database; empty when it has none.
std::string accountHome();

// Whether this user may make and remove files in the folder (a folder that is missing: no).
bool mayWriteInto(const std::filesystem::path& folder);

// Makes the folder and any missing folder above it, each private to the user (mode 0700); folders already
// there stay as they are. False when the folder is not there at the end.
bool makePrivateFolders(const std::filesystem::path& folder);

// Whether a program whose settings file lies in settingFolder is installed system-wide, so that every user,
// its owner too, plays from a copy of their own: the package managers' tree (/usr), or a folder the user does
// not own or may not write. A reinstall, an upgrade or a removal of a package then leaves everyone's
// statistics as they were.
bool isSystemInstall(const std::filesystem::path& settingFolder, bool ownedByUser, bool userMayWrite);

} // namespace platform::posix
