// The settings and statistics file: its bytes through loads, replaced lines and saves, and saves that fail.
#include "store/settings_file_fixture.h"

#include "core/errors.h"
#include "core/text_number.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

// Puts exact bytes in the settings file, takes them through load, replacement and save, and
// compares what is on disk afterwards. The fixture supplies the folder, the path and the disk
// access, while a Lines object carries the text between load and save. Lines are kept as text, so
// whatever is not replaced must come back as it was, apart from its line break. Failures are
// expected as platform::Error, with the old file or the list in memory left alone.
TEST_F(SettingsFile, BytesThroughALoadAGameEndAndASave)
{
    struct Case {
        const char* name;
        std::string file;
        bool gameEnd;  // lines 0 to 2 replaced by "1", "0", "10" before the save
        std::string saved;
    };
    const Case cases[] = {
        {"the installed file after a lost game", "0\r\n0\r\n0\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n", true,
         "1\r\n0\r\n10\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n"},
        {"line feeds alone become CR LF", "0\n0\n0\n1500\n1\n\xF0\xF3\xE1\n10\n", false,
         "0\r\n0\r\n0\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n"},
        {"carriage returns alone become CR LF", "0\r0\r0\r1500\r1\r\xF0\xF3\xE1\r10\r", true,
         "1\r\n0\r\n10\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n"},
        {"an untouched last line keeps its missing break", "0\n0\n0\n1500\n1\n\xF0\xF3\xE1\n10", true,
         "1\r\n0\r\n10\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10"},
        {"lines beyond the seventh come back unchanged", "0\r\n0\r\n0\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\nseven\r\n\x98" "eight\xFF", true,
         "1\r\n0\r\n10\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\nseven\r\n\x98" "eight\xFF"},
        {"a byte without a character survives in an untouched line", "0\r\n0\r\n0\r\n1500\r\n1\r\n\x98\xF0\r\n10\r\n", true,
         "1\r\n0\r\n10\r\n1500\r\n1\r\n\x98\xF0\r\n10\r\n"},
        {"a short file grows by the lines replaced", "5\r\n", true, "1\r\n0\r\n10\r\n"},
        {"blanks are kept, nothing is trimmed", " 0 \r\n0\r\n0\r\n1500 \r\n1 \r\n \xF0\xF3\xE1 \r\n10\r\n", false,
         " 0 \r\n0\r\n0\r\n1500 \r\n1 \r\n \xF0\xF3\xE1 \r\n10\r\n"},
        {"an empty file stays empty", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the previous case's file; the fresh list below keeps its lines from carrying
        // over as well.
        write(c.file);
        platform::Lines lines;
        store::loadLines(files, lines, path);
        if (c.gameEnd)
            saveStatistics(files, lines, path, "1", "0", "10");
        else
            store::saveLines(files, lines, path);
        EXPECT_EQ(read(), c.saved);
    }
}

TEST_F(SettingsFile, LinesReadAsTheFileHasThemAndMissingOnesReadEmpty)
{
    // Mixes all three kinds of line break, with CR LF counting as one, and stops after six lines
    // so that the seventh is missing.
    write("05\n0\r\n0\r1500\r\n1\r\n\xF0\xF3\xE1");
    platform::Lines lines;
    store::loadLines(files, lines, path);
    EXPECT_EQ(store::readLine(lines, store::SettingsLine::GamesPlayed), "05");
    EXPECT_EQ(store::readLine(lines, store::SettingsLine::Pace), "1500");
    // The three bytes in the file, one for each letter, come back as readable text.
    EXPECT_EQ(store::readLine(lines, store::SettingsLine::Currency), "руб");
    EXPECT_EQ(store::readLine(lines, store::SettingsLine::TicketPrice), "");
    EXPECT_EQ(lines.line(100), "");
}

TEST_F(SettingsFile, ANumberIsRewrittenOnlyOnceAComputationTouchedIt)
{
    write("05\r\n0\r\n0\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n");
    platform::Lines lines;
    store::loadLines(files, lines, path);
    store::saveLines(files, lines, path);
    // A load and a save alone must keep the leading zero, which a trip through a number would
    // lose.
    EXPECT_EQ(read().substr(0, 4), "05\r\n");

    const platform::TextNumbers numbers;
    // The sum is written afresh, so "05" plus 1 gives "6" and not "06".
    store::replaceLine(lines, store::SettingsLine::GamesPlayed, numbers.plus(store::readLine(lines, store::SettingsLine::GamesPlayed), 1));
    store::saveLines(files, lines, path);
    EXPECT_EQ(read().substr(0, 3), "6\r\n");
}

TEST_F(SettingsFile, ManySavesLeaveTheLinesNobodyReplacedAsTheyWere)
{
    // The tail holds a byte without a character and a last line without a break, the parts that
    // repeated saving could most easily alter.
    const std::string tail = "1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n\x98\r\nlast";
    write("0\r\n0\r\n0\r\n" + tail);
    platform::Lines lines;
    store::loadLines(files, lines, path);
    // The same list is saved fifty times without loading again; the last round writes 50 games and
    // 10 * 50 = 500 spent.
    for (int game = 1; game <= 50; ++game)
        saveStatistics(files, lines, path, std::to_string(game).c_str(), "0", std::to_string(10 * game).c_str());
    EXPECT_EQ(read(), "50\r\n0\r\n500\r\n" + tail);
}

TEST_F(SettingsFile, AMissingFileCannotBeOpened)
{
    // Starts with a line of its own, to show that a failed load does not clear the list.
    platform::Lines lines{"kept"};
    try {
        store::loadLines(files, lines, path);
        // Reached when nothing was thrown; it records the failure and returns from the test.
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + path);
    }
    EXPECT_EQ(lines.line(0), "kept");
}

TEST_F(SettingsFile, AMissingFolderIsNeverCreated)
{
    // Removes just the inner folder, so that the path the save is given has no parent.
    fs::remove_all(folder / "setting");
    try {
        store::saveLines(files, platform::Lines{"1"}, path);
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path);
    }
    EXPECT_FALSE(fs::exists(folder / "setting"));
}

TEST_F(SettingsFile, ASaveThatFailsLeavesTheOldFileIntact)
{
    const std::string old = "7\r\n300\r\n150\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n";
    write(old);
    platform::Lines lines;
    store::loadLines(files, lines, path);
    // The list must differ from the file, or a save that went through would look the same as one
    // that failed.
    store::replaceLine(lines, store::SettingsLine::GamesPlayed, "8");

    // A full disk or any other failure at the last moment.
    files.beforeRename = [] { throw std::runtime_error("disk full"); };
    EXPECT_THROW(store::saveLines(files, lines, path), platform::Error);
    files.beforeRename = nullptr;
    EXPECT_EQ(read(), old);
    // The unfinished new file must be gone too, not just the old one kept.
    EXPECT_EQ(others(), std::set<std::string>{});

}

TEST_F(SettingsFile, ReplacingEveryLineInTheOrderOfTheFileGrowsAShortList)
{
    platform::Lines lines{"a", "b", "c"};
    // The order matters: from three lines, indexes 3 to 6 each land just past the current end, so
    // the list grows one line at a time to seven.
    for (const store::SettingsLineRow& row : store::kSettingsLines)
        store::replaceLine(lines, row.line, std::to_string(store::indexOf(row.line)));
    EXPECT_EQ(lines.count(), 7u);
    EXPECT_EQ(lines.text(), "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
}

TEST_F(SettingsFile, TheShippedFileHoldsTheLinesOfTheTable)
{
    // The file installed beside the program is data, the table is code: they must not drift apart.
    const std::string shipped = store::shippedLines().toBytes();
    // Pins the table to literal bytes first, so that the table and the file cannot change together
    // unnoticed.
    EXPECT_EQ(shipped, "0\r\n0\r\n0\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n");
    std::ifstream file(VARNIKA_SOURCE_DATA "/setting/mfz.dat", std::ios::binary);
    // Stops with the path when the file cannot be opened, instead of comparing against an empty
    // string.
    ASSERT_TRUE(file) << VARNIKA_SOURCE_DATA "/setting/mfz.dat";
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), shipped);
}
