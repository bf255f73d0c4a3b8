// The settings and statistics file: the lines named in settings_lines.h, loaded whole and saved whole, so that a
// line nobody replaced goes back byte for byte and a save never leaves a broken file behind.
#include "store/settings_file.h"

#include "core/os_path.h"

namespace store {

std::string settingsPath(const std::string& programFolder)
{
    return platform::joinPath(programFolder, "setting/mfz.dat");
}

void loadLines(platform::Files& files, platform::Lines& lines, const std::string& path)
{
    lines = platform::Lines::fromBytes(files.read(path));
}

std::string readLine(const platform::Lines& lines, SettingsLine line)
{
    return lines.line(indexOf(line));
}

void replaceLine(platform::Lines& lines, SettingsLine line, std::string_view text)
{
    lines.replace(indexOf(line), text);
}

void saveLines(platform::Files& files, const platform::Lines& lines, const std::string& path)
{
    files.replace(path, lines.toBytes());
}

platform::Lines shippedLines()
{
    std::string bytes;
    for (const SettingsLineRow& row : kSettingsLines)
        bytes.append(row.shipped).append("\r\n");
    return platform::Lines::fromBytes(bytes);
}

} // namespace store
