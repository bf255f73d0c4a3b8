// The settings and statistics file: seven lines addressed by index, loaded whole and saved whole, so that a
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

std::string readLine(const platform::Lines& lines, std::size_t i)
{
    return lines.line(i);
}

void replaceLine(platform::Lines& lines, std::size_t i, std::string text)
{
    lines.remove(i);
    lines.insert(i, std::move(text));
}

void saveLines(platform::Files& files, const platform::Lines& lines, const std::string& path)
{
    files.replace(path, lines.toBytes());
}

} // namespace store
