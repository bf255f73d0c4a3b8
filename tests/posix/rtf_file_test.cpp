// The help file on POSIX: nothing but a small regular file is read, and nothing in its place (a FIFO, an endless
// device) blocks the dialog.
#include "core/errors.h"
#include "core/regular_file.h"
#include "core/rtf_reader.h"

#include "support/child_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

TEST(RtfFile, NothingButASmallRegularFileIsReadAndNothingElseBlocksTheDialog)
{
    const std::filesystem::path folder = testing::TempDir() + "varnika-help-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    const std::string fifo = (folder / "fifo.rtf").string(), device = (folder / "zero.rtf").string();
    const std::string large = (folder / "large.rtf").string();
    ::mkfifo(fifo.c_str(), 0600);
    std::filesystem::create_symlink("/dev/zero", device);
    std::ofstream(large, std::ios::binary) << "{\\rtf1 " << std::string(platform::kMaxFileBytes, 'x') << "}";
    for (const std::string& path : {fifo, device, large}) {
        SCOPED_TRACE(path);
        const std::string said = inChild([&]() -> std::string {
            try {
                return "read " + platform::loadRichText(path).plainText().substr(0, 10);
            } catch (const platform::Error& error) {
                return error.what();
            }
        }, 5);
        EXPECT_EQ(said, "Cannot open file " + path);
    }
    std::filesystem::remove_all(folder);
}
