// The whole program installed where its user may not write: the screensaver and the settings dialog read and
// save the user's own copy of the settings file, and the installed one never changes.
#include "app/program.h"
#include "core/user_settings.h"
#include "store/settings_file.h"
#include "windows/Unit3.h"
#include "windows/result_frame.h"

#include "support/headless_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFastest = "0\r\n0\r\n0\r\n1\r\n0\r\n\xF0\xF3\xE1\r\n10\r\n";

// The files a program is given before its folders exist: the test points them at the real ones afterwards.
struct LateFiles : platform::Files {
    std::string read(const std::string& path) override { return files->read(path); }
    void replace(const std::string& path, const std::string& bytes) override { files->replace(path, bytes); }
    std::shared_ptr<platform::Files> files;
};

std::string contents(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A program started with the arguments, its setting folder closed to the user as a system-wide install leaves it.
class InstalledProgram {
public:
    explicit InstalledProgram(std::vector<std::string> arguments, const std::string& settings = kFastest)
        : late_(std::make_shared<LateFiles>()),
          app(std::move(arguments), HeadlessOptions{.settings = settings, .files = late_}),
          program(app.application)
    {
        fs::permissions(app.folders.program() / "setting", fs::perms::owner_read | fs::perms::owner_exec);
    }
    ~InstalledProgram() { fs::permissions(app.folders.program() / "setting", fs::perms::owner_all); }

    fs::path dataFolder() const { return app.folders.home() / ".local" / "share"; }
    fs::path own() const { return dataFolder() / "varnika" / "setting" / "mfz.dat"; }

    // What the start of the program does: the files of this user's run.
    void start()
    {
        late_->files = platform::userSettingsFiles(std::make_shared<platform::DiskFiles>(),
                                                   store::settingsPath(app.application.exeFolder()), dataFolder());
        app.application.start();
    }

    // Plays until that many games have ended; each is saved (or has failed to save) once its result window
    // has closed, before the loop comes back here. Returns how many ended.
    int play(int games)
    {
        int shown = 0;
        app.windows.onShow = [&](platform::Form& form) {
            if (dynamic_cast<ResultFrame*>(&form))
                ++shown;
        };
        start();
        app.loop.runUntil([&] { return shown >= games; }, std::int64_t{games} * 4000);
        return shown;
    }

private:
    std::shared_ptr<LateFiles> late_;

public:
    HeadlessApplication app;
    Program program;
};

bool skipAsRoot()
{
    return ::geteuid() == 0;
}

} // namespace

TEST(UserStatistics, TheScreensaverCountsItsGamesInTheUsersOwnFile)
{
    if (skipAsRoot())
        GTEST_SKIP() << "root may write anywhere; ctest runs this as another user";
    InstalledProgram installed({"/s"});
    const int games = installed.play(3);
    ASSERT_GE(games, 3);

    EXPECT_TRUE(installed.app.windows.errorBoxes.empty());
    const std::string counted = std::to_string(games) + "\r\n";
    EXPECT_EQ(contents(installed.own()).substr(0, counted.size()), counted);
    EXPECT_EQ(installed.app.folders.readSettings(), kFastest);
}

TEST(UserStatistics, TheDialogShowsAndSavesTheUsersOwnFile)
{
    if (skipAsRoot())
        GTEST_SKIP() << "root may write anywhere; ctest runs this as another user";
    InstalledProgram installed({});
    fs::create_directories(installed.own().parent_path());
    std::ofstream(installed.own(), std::ios::binary) << "12\r\n300\r\n150\r\n2500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n";

    installed.app.loop.at(100, [&] {
        auto* dialog = dynamic_cast<TForm3*>(installed.app.application.modalForm());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Label12.caption(), "12");
        EXPECT_TRUE(dialog->RadioButton4.checked());
        dialog->RadioButton2.setChecked(true);
        dialog->Button1.click();
    });
    installed.start();
    installed.app.loop.runFor(1000);

    EXPECT_TRUE(installed.app.application.terminated());
    EXPECT_EQ(contents(installed.own()), "12\r\n300\r\n150\r\n500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n");
    EXPECT_EQ(installed.app.folders.readSettings(), kFastest);
}

TEST(UserStatistics, WithoutRoomForTheUsersFileTheGamesPlayFromTheInstalledOneAndEverySaveFails)
{
    if (skipAsRoot())
        GTEST_SKIP() << "root may write anywhere; ctest runs this as another user";
    InstalledProgram installed({"/s"});
    fs::create_directories(installed.dataFolder());
    fs::permissions(installed.dataFolder(), fs::perms::owner_read | fs::perms::owner_exec);
    const int games = installed.play(2);
    fs::permissions(installed.dataFolder(), fs::perms::owner_all);

    ASSERT_GE(games, 2);
    const std::string failure = "Cannot create file " + installed.own().string() + ".";
    // The first failure has its box; every failure, that one too, has its line on standard error with the
    // system's reason beside the box's text.
    ASSERT_EQ(installed.app.windows.errorBoxes.size(), 1u);
    EXPECT_EQ(installed.app.windows.errorBoxes[0].text, failure);
    const std::string line = "Varnika: Cannot create file " + installed.own().string() + ": the data folder "
        + (installed.dataFolder() / "varnika").string() + " cannot be made: Permission denied.";
    EXPECT_EQ(installed.app.complaints, std::vector<std::string>(static_cast<std::size_t>(games), line));
    EXPECT_FALSE(fs::exists(installed.own()));
    EXPECT_EQ(installed.app.folders.readSettings(), kFastest);
}
