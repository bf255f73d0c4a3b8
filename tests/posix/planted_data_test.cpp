// Another user of the machine plants folders, links and files where a user's statistics are kept. The user's
// run must not write through any of them, must not take what they hold for its statistics, and must leave them
// as they are: it plays from the installed file, and its saves fail with the reason.
#include "core/errors.h"
#include "core/files.h"
#include "core/user_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kInstalled = "0\r\n0\r\n0\r\n1500\r\n";
// Differs from both statistics texts, so a read that followed a link here, or a write that landed
// here, shows up in the comparisons.
const std::string kVictimsFile = "500|4000|5000\n";
// Has the same four-line form as the installed text but other numbers, so reading it by mistake
// cannot pass for reading the installed file.
const std::string kPlantedStatistics = "999999\r\n999999\r\n0\r\n1500\r\n";

// The user whose folders are planted: nobody, when the test runs as root and may give them away.
constexpr uid_t kOtherUser = 65534;

std::string contents(const fs::path& path)
{
    // A file that cannot be opened gives an empty string, which fails a comparison with any of the
    // texts above.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void write(const fs::path& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Everything under a folder, with each entry's bytes (links as where they lead), to show that nothing changed.
std::map<std::string, std::string> snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::path& path = entry.path();
        // Links are asked about first because is_regular_file follows them: a link to a file would
        // otherwise be recorded by its target's bytes, and swapping the link for a copy would go
        // unseen. The iterator does not descend into linked folders either.
        if (entry.is_symlink())
            entries[path.string()] = "-> " + fs::read_symlink(path).string();
        else if (entry.is_regular_file())
            entries[path.string()] = contents(path);
        else
            entries[path.string()] = "folder";
    }
    return entries;
}

class PlantedData : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = "/tmp/varnika-planted-XXXXXX";
        root_ = ::mkdtemp(pattern.data());
        // mkdtemp makes the folder 0700. With 0755 other users can pass through it, so the root
        // folder does not itself shut them out of what is planted below.
        fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                   | fs::perms::others_read | fs::perms::others_exec);
        fs::create_directories(root_ / "program" / "setting");
        // Written before the folder is given away or set to 0500, since without root no file can
        // be created in it after that.
        write(installed(), kInstalled);
        // The program is installed by somebody else, as a package is.
        if (root())
            giveAway(root_ / "program" / "setting");
        else
            fs::permissions(root_ / "program" / "setting", fs::perms::owner_read | fs::perms::owner_exec);
        write(victimsFile(), kVictimsFile);
        fs::create_directory(root_ / "victims folder");
        write(root_ / "victims folder" / "mfz.dat", kVictimsFile);
        fs::create_directory(root_ / "planted");
    }
    void TearDown() override
    {
        // Without root the folder is still 0500, and remove_all could not delete the file in it.
        // Adding the owner's bits leaves the others as they are.
        fs::permissions(root_ / "program" / "setting", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root_);
    }

    static bool root() { return ::geteuid() == 0; }
    fs::path installed() const { return root_ / "program" / "setting" / "mfz.dat"; }
    fs::path victimsFile() const { return root_ / "victims file"; }

    // A folder or file another user made: given to that user when the test may, else left the runner's, which
    // the modes and links of each case must then give away on their own.
    static void giveAway(const fs::path& path)
    {
        if (root()) {
            // lchown changes a link itself. chown would follow it and give away the victim's file
            // that the link points to. A failed assertion leaves only this function, so the caller
            // goes on with the failure recorded.
            ASSERT_EQ(::lchown(path.c_str(), kOtherUser, kOtherUser), 0) << path;
        }
    }
    static void plantFolder(const fs::path& path, fs::perms mode)
    {
        fs::create_directory(path);
        // Set apart from the creation because the umask would take bits away from a new folder's
        // mode, while this sets it exactly.
        fs::permissions(path, mode);
        giveAway(path);
    }

    fs::path root_;
};

constexpr fs::perms kOpenToAll = fs::perms::all;
// Mode 1777, as /tmp has: anyone may add entries, but only an entry's owner, the folder's owner or
// root may remove or rename them.
constexpr fs::perms kSharedTemporary = fs::perms::all | fs::perms::sticky_bit;

TEST_F(PlantedData, NothingIsWrittenThroughWhatAnotherUserPlanted)
{
    struct Case {
        const char* name;
        // Plants into the data folder and returns it.
        std::function<fs::path(const fs::path& planted)> plant;
        // A part of the error's reason. Where it depends on root(), the planted entry is both
        // foreign and open when root runs the test, and the owner is the reason expected;
        // otherwise the runner owns it and only its mode can be refused.
        const char* reason;
    };
    const Case cases[] = {
        {"a shared data folder", [&](const fs::path& planted) {
             plantFolder(planted / "shared", kSharedTemporary);
             return planted / "shared";
         }, root() ? "belongs to another user" : "is open to other users"},
        {"a program folder of another user's, open to all", [&](const fs::path& planted) {
             fs::create_directory(planted / "data");
             // The data folder is made private, so that the refusal can only come from the folder
             // planted inside it.
             fs::permissions(planted / "data", fs::perms::owner_all);
             plantFolder(planted / "data" / "varnika", kOpenToAll);
             return planted / "data";
         }, root() ? "belongs to another user" : "is open to other users"},
        {"a setting folder open to all with a link to the user's file", [&](const fs::path& planted) {
             fs::create_directories(planted / "data" / "varnika");
             fs::permissions(planted / "data", fs::perms::owner_all);
             fs::permissions(planted / "data" / "varnika", fs::perms::owner_all);
             plantFolder(planted / "data" / "varnika" / "setting", kOpenToAll);
             fs::create_symlink(victimsFile(), planted / "data" / "varnika" / "setting" / "mfz.dat");
             giveAway(planted / "data" / "varnika" / "setting" / "mfz.dat");
             return planted / "data";
         }, root() ? "belongs to another user" : "is open to other users"},
        {"a link to the user's file in the user's own folder", [&](const fs::path& planted) {
             fs::create_directories(planted / "data" / "varnika" / "setting");
             for (const fs::path& f : {planted / "data", planted / "data" / "varnika", planted / "data" / "varnika" / "setting"})
                 fs::permissions(f, fs::perms::owner_all);
             // Every folder on the way is the runner's own with mode 0700, which leaves the link
             // as the only thing to refuse.
             fs::create_symlink(victimsFile(), planted / "data" / "varnika" / "setting" / "mfz.dat");
             return planted / "data";
         }, "is a link"},
        {"a link to the user's folder in place of the setting folder", [&](const fs::path& planted) {
             fs::create_directories(planted / "data" / "varnika");
             fs::permissions(planted / "data", fs::perms::owner_all);
             fs::permissions(planted / "data" / "varnika", fs::perms::owner_all);
             // The linked folder holds an mfz.dat of its own, so following the link would read the
             // victim's bytes and a save would replace them.
             fs::create_symlink(root_ / "victims folder", planted / "data" / "varnika" / "setting");
             return planted / "data";
         }, "is not a folder of its own"},
        {"a link in place of the data folder", [&](const fs::path& planted) {
             // Here the link is the data path itself. Following it would create a varnika folder
             // among the victim's files, which the snapshot would show as a new entry.
             fs::create_symlink(root_ / "victims folder", planted / "data");
             return planted / "data";
         }, "is not a folder of its own"},
        {"statistics others may write", [&](const fs::path& planted) {
             fs::create_directories(planted / "data" / "varnika" / "setting");
             for (const fs::path& f : {planted / "data", planted / "data" / "varnika", planted / "data" / "varnika" / "setting"})
                 fs::permissions(f, fs::perms::owner_all);
             const fs::path file = planted / "data" / "varnika" / "setting" / "mfz.dat";
             write(file, kPlantedStatistics);
             // Mode 0666 is set explicitly, since the umask usually keeps group and others from
             // writing to a new file.
             fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                                       | fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
             giveAway(file);
             return planted / "data";
         }, root() ? "belongs to another user" : "is open to other users"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case plants in a folder named after it, so no case meets another's entries. A name
        // must therefore hold no slash, as create_directory makes only the last part of a path.
        const fs::path planted = root_ / "planted" / c.name;
        fs::create_directory(planted);
        const fs::path data = c.plant(planted);
        // Taken after the planting but before userSettingsFiles is called, so a change made by
        // that call counts as well as one made by a read or a save.
        const auto before = snapshot(root_);
        const fs::file_status victimBefore = fs::status(victimsFile());
        struct stat victim {};
        ::stat(victimsFile().c_str(), &victim);

        const auto files = platform::userSettingsFiles(std::make_shared<platform::DiskFiles>(), installed().string(), data);
        // The games play from the installed file, never from what was planted.
        EXPECT_EQ(files->read(installed().string()), kInstalled);
        // The second save shows that the first refusal left nothing behind that would let a later
        // save through or change the reason.
        for (int save = 0; save < 2; ++save) {
            try {
                files->replace(installed().string(), "3\r\n3\r\n0\r\n1500\r\n");
                ADD_FAILURE() << "a save went through";
            } catch (const platform::Error& error) {
                // The caller names the installed file, but the error names the user's own copy
                // under the data folder, even where the folders leading to it do not exist.
                EXPECT_EQ(std::string(error.what()), "Cannot create file " + (data / "varnika" / "setting" / "mfz.dat").string());
                EXPECT_NE(error.reason().find(c.reason), std::string::npos) << error.reason();
            }
        }
        // Also catches a temporary file left by a failed save, which would be an extra entry.
        EXPECT_EQ(snapshot(root_), before);
        EXPECT_EQ(contents(victimsFile()), kVictimsFile);
        struct stat after {};
        ::stat(victimsFile().c_str(), &after);
        // The snapshot holds only paths and bytes. A file replaced by one with the same bytes
        // would pass it but have another inode, and a changed mode would pass it too.
        EXPECT_EQ(after.st_ino, victim.st_ino);
        EXPECT_EQ(fs::status(victimsFile()).permissions(), victimBefore.permissions());
        EXPECT_EQ(contents(installed()), kInstalled);
    }
}

} // namespace
