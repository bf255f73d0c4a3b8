// The settings and statistics file: seven lines addressed by index, loaded whole and saved whole, so that a
// line nobody replaced goes back byte for byte and a save never leaves a broken file behind.
#pragma once

#include "core/files.h"
#include "core/lines.h"

#include <cstddef>
#include <string>

namespace store {

// The file below the program folder (the folder without a closing separator).
std::string settingsPath(const std::string& programFolder);

// Replaces the lines of the list with those of the file; "Cannot open file <path>" when it cannot be read,
// and the list is then left as it was.
void loadLines(platform::Files& files, platform::Lines& lines, const std::string& path);

// Line i, or the empty text when the list has no line i.
std::string readLine(const platform::Lines& lines, std::size_t i);

// Removes line i if the list has it and inserts the text at index i; with exactly i lines the text is appended.
void replaceLine(platform::Lines& lines, std::size_t i, std::string text);

// Writes all lines to the file, which is always either the old one or the new one, never a mix. The folder
// is never created. "Cannot create file <path>" when it fails; the old file is then left as it was.
void saveLines(platform::Files& files, const platform::Lines& lines, const std::string& path);

} // namespace store
