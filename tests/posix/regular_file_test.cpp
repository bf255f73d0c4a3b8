// Reading a file that a user could have put something else in place of: only a small regular file is read,
// and nothing in its place can block the program or fill its memory.
#include "core/errors.h"
#include "core/regular_file.h"

#include "support/child_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class RegularFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/varnika-read-XXXXXX";
        folder = ::mkdtemp(pattern);
        path = (folder / "mfz.dat").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // What reading the file gives, in a child that is stopped if the read blocks: its bytes' count, or the error.
    std::string read(std::size_t maxBytes = platform::kMaxFileBytes) const
    {
        return inChild([&]() -> std::string {
            try {
                return "read " + std::to_string(platform::readRegularFile(path, maxBytes).size()) + " bytes";
            } catch (const platform::Error& error) {
                return error.what();
            }
        }, 5);
    }

    void writeBytes(std::size_t count) const { std::ofstream(path, std::ios::binary) << std::string(count, 'x'); }

    fs::path folder;
    std::string path;
};

} // namespace

TEST_F(RegularFile, OnlyARegularFileWithinTheLimitIsRead)
{
    struct Case {
        const char* name;
        std::function<void()> make;  // puts something at the path
        std::string result;
    };
    const std::string refused = "Cannot open file " + path;
    const fs::path fifo = folder / "fifo";
    const Case cases[] = {
        {"a FIFO with no writer", [&] { ::mkfifo(path.c_str(), 0600); }, refused},
        {"a link to a FIFO", [&] { ::mkfifo(fifo.c_str(), 0600); fs::create_symlink(fifo, path); }, refused},
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", path); }, refused},
        {"a link to another device", [&] { fs::create_symlink("/dev/null", path); }, refused},
        {"a folder", [&] { fs::create_directory(path); }, refused},
        {"nothing", [] {}, refused},
        {"a dangling link", [&] { fs::create_symlink(folder / "nowhere", path); }, refused},
        {"a file one byte over the limit", [&] { writeBytes(platform::kMaxFileBytes + 1); }, refused},
        {"a file of exactly the limit", [&] { writeBytes(platform::kMaxFileBytes); },
         "read " + std::to_string(platform::kMaxFileBytes) + " bytes"},
        {"an empty file", [&] { writeBytes(0); }, "read 0 bytes"},
        {"a link to a file", [&] { std::ofstream(folder / "real") << "0\r\n"; fs::create_symlink(folder / "real", path); },
         "read 3 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        EXPECT_EQ(read(), c.result);
        fs::remove(path);
        fs::remove(fifo);
    }
}

TEST_F(RegularFile, TheLimitIsTheCallers)
{
    writeBytes(100);
    EXPECT_EQ(read(100), "read 100 bytes");
    EXPECT_EQ(read(99), "Cannot open file " + path);
}

TEST_F(RegularFile, AFileThisUserCannotReadIsAnError)
{
    const std::string said = asOrdinaryUser([] {
        char pattern[] = "/tmp/varnika-read-user-XXXXXX";
        const fs::path own = ::mkdtemp(pattern);
        const std::string file = (own / "mfz.dat").string();
        std::ofstream(file) << "0\r\n";
        ::chmod(file.c_str(), 0200);
        std::string result;
        try {
            result = "read " + platform::readRegularFile(file);
        } catch (const platform::Error& error) {
            result = std::string(error.what()) == "Cannot open file " + file ? "refused" : error.what();
        }
        fs::remove_all(own);
        return result;
    });
    if (said == kNoOtherUser)
        GTEST_SKIP() << said;
    EXPECT_EQ(said, "refused");
}
