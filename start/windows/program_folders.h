// The check that varnika.scr still stands in its own folder: copied alone somewhere (into System32, as many
// users do), it has no setting\ and Models\ beside it, and says so in one box before anything else runs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Throws platform::Error naming, by their full paths, the folders setting\ and Models\ that are missing beside
// the executable. The preview ("/p") reads no file, so it is let through to end quietly as always.
void requireProgramFolders(const std::vector<std::string>& arguments, const std::filesystem::path& executable);
