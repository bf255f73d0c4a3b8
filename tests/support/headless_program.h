// A program on the virtual clock and the recording window system, as the tests drive it.
#pragma once

#include "core/application.h"
#include "core/os_path.h"
#include "headless/headless_program.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The sources' data folder: the copy named by VARNIKA_TEST_DATA when the test runs as another user, who may not
// reach the checkout, otherwise the one the build names.
inline std::filesystem::path sourceDataFolder()
{
    const char* copy = std::getenv("VARNIKA_TEST_DATA");
    return copy != nullptr && *copy != '\0' ? std::filesystem::path(copy) : std::filesystem::path(VARNIKA_SOURCE_DATA);
}

// A home folder of its own, so that instance locks of tests never meet a real program's or one another's, and
// a program folder with its settings file.
class TestFolders {
public:
    static constexpr const char* installedSettings = "0\r\n0\r\n0\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n";

    // The program folder is named by UTF-8 text, as the program names it.
    explicit TestFolders(std::optional<std::string> settings, const std::string& programName = "varnika")
        : programName_(programName)
    {
        // Memory-backed when the system has it: games save the statistics after each game, and a test plays many.
        root_ = std::filesystem::is_directory("/dev/shm") ? makeTempFolder("/dev/shm", "varnika-test-")
                                                           : makeTempFolder("varnika-test-");
        std::filesystem::create_directory(home());
        std::filesystem::permissions(home(), std::filesystem::perms::owner_all);
        setEnv("HOME", platform::fromOsPath(home()));
        std::filesystem::create_directories(program() / "setting");
        std::filesystem::create_directory(program() / "Models");
        if (settings)
            writeSettings(*settings);
        // The help text and the contact file lie beside the settings, as installed.
        for (const char* file : {"Help.rtf", "number.txt"})
            std::filesystem::copy_file(sourceDataFolder() / "setting" / file,
                                       program() / "setting" / file);
    }
    ~TestFolders() { std::filesystem::remove_all(root_); }
    TestFolders(const TestFolders&) = delete;
    TestFolders& operator=(const TestFolders&) = delete;

    std::filesystem::path home() const { return root_ / "home"; }
    std::filesystem::path program() const { return root_ / platform::toOsPath(programName_); }
    std::filesystem::path settingsFile() const { return program() / "setting" / "mfz.dat"; }

    void writeSettings(const std::string& bytes) const { std::ofstream(settingsFile(), std::ios::binary) << bytes; }
    std::string readSettings() const
    {
        std::ifstream file(settingsFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

private:
    std::string programName_;
    std::filesystem::path root_;
};

struct HeadlessOptions {
    platform::FormatSettings format = {};
    const platform::TextMetrics* metrics = nullptr;
    // The settings file in the program folder; none when empty.
    std::optional<std::string> settings = TestFolders::installedSettings;
    // The name of the folder the program is installed in, as UTF-8 text.
    std::string programFolder = "varnika";
    std::int64_t seed = 20261216;
    // Where the program keeps its files; the disk when none.
    std::shared_ptr<platform::Files> files = nullptr;
    platform::Instances instances = platform::Instances::Single;
    // The time of day the clocks show, asked for each time they show it.
    std::function<platform::LocalTime()> localTime = [] { return platform::LocalTime{12, 0, 0}; };
};

// What a test keeps around its program: the folders, and what the program wrote to standard output and
// standard error, line by line. Made before the program, which is handed the folders and writes its lines here.
struct TestSurroundings {
    TestSurroundings(const std::optional<std::string>& settings, const std::string& programFolder)
        : folders(settings, programFolder)
    {
    }

    std::vector<std::string> printed;
    std::vector<std::string> complaints;
    TestFolders folders;
};

struct HeadlessApplication : TestSurroundings, platform::HeadlessProgram {
    explicit HeadlessApplication(std::vector<std::string> arguments, HeadlessOptions options = {})
        : TestSurroundings(options.settings, options.programFolder),
          HeadlessProgram({.environment = {std::move(arguments), folders.program() / "varnika",
                                           std::move(options.format), [seed = options.seed] { return seed; },
                                           options.files ? options.files : std::make_shared<platform::DiskFiles>(),
                                           [this](std::string_view line) { printed.emplace_back(line); },
                                           [this](std::string_view line) { complaints.emplace_back(line); },
                                           options.instances, std::move(options.localTime)},
                           .metrics = options.metrics})
    {
    }
};
