// The settings and statistics file: the lines named in settings_lines.h, loaded whole and saved whole, so that
// a line nobody replaced goes back byte for byte and a save never leaves a broken file behind.
#pragma once

#include "core/files.h"
#include "core/lines.h"
#include "store/settings_lines.h"

#include <string>

namespace store {

// The file below the program folder (the folder without a closing separator).
std::string settingsPath(const std::string& programFolder);

// Replaces the lines of the list with those of the file; "Cannot open file <path>" when it cannot be read,
// and the list is then left as it was.
void loadLines(platform::Files& files, platform::Lines& lines, const std::string& path);

// The line, or the empty text when the file was too short to have it.
std::string readLine(const platform::Lines& lines, SettingsLine line);

// Replaces the line. Writers replace lines in the order of the file, so a short file grows to the length needed.
void replaceLine(platform::Lines& lines, SettingsLine line, std::string_view text);

// Writes all lines to the file, which is always either the old one or the new one, never a mix. The folder
// is never created. "Cannot create file <path>" when it fails; the old file is then left as it was.
void saveLines(platform::Files& files, const platform::Lines& lines, const std::string& path);

// The lines of the file as the program ships it.
platform::Lines shippedLines();

} // namespace store
