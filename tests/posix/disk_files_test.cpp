// The files' rules on a POSIX disk: access is the file's mode, a link is a symbolic link, a FIFO or a device can
// stand where a file should, and only a user who is not root is kept out by a file's mode.
#include "contracts/disk_files_contract.h"

#include "support/child_process.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace disk_files_contract;

FileAccess mode(const char* name, mode_t bits)
{
    return {name, [bits](const fs::path& file) { ::chmod(file.c_str(), bits); }};
}

class PosixDisk {
public:
    bool link(const fs::path& to, const fs::path& at)
    {
        fs::create_symlink(to, at);
        return true;
    }

    bool isLink(const fs::path& entry) { return fs::is_symlink(entry); }

    void makeOld(const fs::path& entry)
    {
        const timespec hourAgo[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
        ::utimensat(AT_FDCWD, entry.c_str(), hourAgo, AT_SYMLINK_NOFOLLOW);
    }

    std::string accessOf(const fs::path& file)
    {
        struct stat status {};
        if (::stat(file.c_str(), &status) != 0)
            return "missing";
        char bits[8];
        std::snprintf(bits, sizeof bits, "%o", static_cast<unsigned>(status.st_mode & 07777));
        return bits;
    }

    std::vector<FileAccess> keptAccess() { return {mode("0600", 0600), mode("0640", 0640), mode("0755", 0755)}; }

    std::vector<FileAccess> readOnlyAccess() { return {mode("0444", 0444), mode("0400", 0400)}; }

    std::vector<FileEntry> otherEntries()
    {
        return {{"a FIFO", [](const fs::path& at) { ::mkfifo(at.c_str(), 0600); }}};
    }

    std::vector<NotAFile> notFiles()
    {
        const auto made = [](std::function<void(const fs::path& at)> make) {
            return [make](const fs::path& folder) {
                make(folder / "mfz.dat");
                return (folder / "mfz.dat").string();
            };
        };
        return {
            {"a FIFO with no writer", made([](const fs::path& at) { ::mkfifo(at.c_str(), 0600); })},
            {"a link to a FIFO", made([](const fs::path& at) {
                 ::mkfifo((at.parent_path() / "fifo").c_str(), 0600);
                 fs::create_symlink(at.parent_path() / "fifo", at);
             })},
            {"a link to an endless device", made([](const fs::path& at) { fs::create_symlink("/dev/zero", at); })},
            {"a link to another device", made([](const fs::path& at) { fs::create_symlink("/dev/null", at); })},
        };
    }

    // In a child that is stopped if the read blocks.
    std::string readWithin(const std::string& path, std::size_t maxBytes)
    {
        return inChild([&]() -> std::string {
            try {
                return "read " + std::to_string(platform::readRegularFile(path, maxBytes).size()) + " bytes";
            } catch (const platform::Error& error) {
                return error.what();
            }
        }, 5);
    }

    // Root may write any file whatever its mode, so the work runs as another user when the tests run as root.
    std::string asUser(const std::function<std::string(const fs::path& folder)>& work)
    {
        const std::string said = asOrdinaryUser([&] {
            char pattern[] = "/tmp/varnika-files-user-XXXXXX";
            const fs::path own = ::mkdtemp(pattern);
            std::string result = work(own);
            fs::remove_all(own);
            return result;
        });
        return said == kNoOtherUser ? kNoUserToRunAs : said;
    }

    int savedAndDied(const std::string& path)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            saveCutOffBy(path, [] { ::_exit(9); });
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void removeAll(const fs::path& folder) { fs::remove_all(folder); }
};

} // namespace

namespace disk_files_contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Posix, DiskFilesContract, PosixDisk);
} // namespace disk_files_contract
