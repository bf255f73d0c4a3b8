// Reading a file on POSIX that this user may not read: the mode keeps out a user who is not root.
#include "core/errors.h"
#include "core/regular_file.h"

#include "support/child_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(RegularFile, AFileThisUserCannotReadIsAnError)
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
