// Paths as UTF-8 text: they become the system's paths and come back unchanged, and a folder joins a name in it.
#include "core/os_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using platform::fromOsPath;
using platform::joinPath;
using platform::toOsPath;

TEST(OsPath, Utf8TextRoundTripsAndNamesTheSameFile)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "varnika-os-path-test";
    std::filesystem::remove_all(root);
    for (const std::string name : {"varnika", "Лото Варника", "Ёлка ё", "日本 語", "naïve café"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = toOsPath(name);
        EXPECT_EQ(fromOsPath(path), name);
        // Its characters, not the bytes of a narrow code page (the test framework prints no UTF-8 strings).
        EXPECT_TRUE(path.u8string() == std::u8string(name.begin(), name.end()));
        // A file made through the system's path is found under the text's own name in the folder's listing.
        std::filesystem::create_directories(root);
        std::ofstream(root / path) << "x";
        bool listed = false;
        for (const auto& entry : std::filesystem::directory_iterator(root))
            listed = listed || fromOsPath(entry.path().filename()) == name;
        EXPECT_TRUE(listed);
        std::filesystem::remove_all(root);
    }
}

TEST(OsPath, JoinsAFolderAndARelativePath)
{
    struct Case {
        const char* folder;
        const char* relative;
        const char* expected;
    };
    const Case cases[] = {
        {"/opt/Лото Варника", "setting/mfz.dat", "/opt/Лото Варника/setting/mfz.dat"},
        {"/opt/varnika/", "Models/01.wav", "/opt/varnika/Models/01.wav"},
        {"/", "setting/Help.rtf", "/setting/Help.rtf"},
        {"varnika", "setting/number.txt", "varnika/setting/number.txt"},
        // A name given by a user stays inside the folder, whatever it starts with.
        {"/opt/varnika", "Models//etc/passwd", "/opt/varnika/Models//etc/passwd"},
        {"/opt/varnika", "/etc/passwd", "/opt/varnika//etc/passwd"},
    };
    // The table writes "/"; a system of another separator writes its own wherever "/" stands.
    const auto withSystemSeparators = [](const std::string& path) { return fromOsPath(toOsPath(path).make_preferred()); };
    for (const Case& c : cases)
        EXPECT_EQ(withSystemSeparators(joinPath(c.folder, c.relative)), withSystemSeparators(c.expected))
            << c.folder << " + " << c.relative;
}

TEST(OsPath, TellsAFileFromAnAddress)
{
    struct Case {
        const char* text;
        bool file;
    };
    // An absolute path as this system writes one ("/tmp/..." or "C:\\...\\Temp\\...").
    const std::string absolute = fromOsPath(std::filesystem::temp_directory_path() / toOsPath("Лото Варника/setting/number.txt"));
    const Case cases[] = {
        {absolute.c_str(), true},
        {"https://example.org/", false},
        {"mailto:someone@example.org", false},
        {"setting/number.txt", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::isAbsolutePath(c.text), c.file) << c.text;
}
