// Many games played by the whole program on the virtual clock: the odds of a win, the move of the win, and
// statistics that add up.
#include "engine_fixture.h"
#include "core/os_path.h"
#include "headless/memory_files.h"
#include "store/settings_file.h"
#include "windows/Unit4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

// The chance that the ticket is full exactly at move m: its last number is the m-th barrel drawn.
double winAt(int m)
{
    // C(m - 1, 29) / C(90, 30), computed with logarithms to stay exact enough.
    auto logChoose = [](int n, int k) { return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0); };
    return std::exp(logChoose(m - 1, 29) - logChoose(90, 30));
}

// Plays games on the fastest pace with the sound off and notes the move of every win.
struct ManyGames {
    static constexpr const char* fastestPace = "0\r\n0\r\n0\r\n1\r\n0\r\n\xF0\xF3\xE1\r\n10\r\n";

    explicit ManyGames(std::int64_t seed) : ManyGames(HeadlessOptions{.settings = fastestPace, .seed = seed}) {}
    explicit ManyGames(HeadlessOptions options) : f(std::move(options))
    {
        f.app.windows.onShow = [this](platform::Form& form) {
            if (dynamic_cast<ResultFrame*>(&form) == nullptr)
                return;
            ++games;
            if (dynamic_cast<TForm4*>(&form)) {
                const int move = std::stoi(f.engine.Edit6);
                ++winsAtMove[move];
                prizes += (88 - move) * 10;
            }
        };
        f.app.application.start();
    }

    void play(int count) { f.app.loop.runUntil([&] { return games >= count; }, std::int64_t{count} * 4000); }

    EngineFixture f;
    int games = 0;
    std::map<int, int> winsAtMove;
    long prizes = 0;
};

} // namespace

TEST(Statistics, WinsComeAsOftenAndAsLateAsTheOddsSay)
{
    ManyGames played(77);
    played.play(20000);
    ASSERT_EQ(played.games, 20000);

    int wins = 0;
    for (const auto& [move, count] : played.winsAtMove) {
        ASSERT_GE(move, 30);
        ASSERT_LE(move, 87);
        wins += count;
    }
    // The share of wins: all thirty numbers among the first 87 barrels, C(60,3) / C(90,3).
    const double p = 60.0 * 59 * 58 / (90.0 * 89 * 88);
    const double share = static_cast<double>(wins) / played.games;
    EXPECT_NEAR(p, 0.2913, 0.0001);
    EXPECT_NEAR(share, p, 5 * std::sqrt(p * (1 - p) / played.games));

    // The move of the win, against C(m-1,29) / C(90,30): moves up to 78 together, then each move alone.
    double chiSquare = 0;
    auto bin = [&](int from, int to) {
        double expected = 0;
        int observed = 0;
        for (int m = from; m <= to; ++m) {
            expected += winAt(m) * played.games;
            observed += played.winsAtMove.count(m) ? played.winsAtMove.at(m) : 0;
        }
        chiSquare += (observed - expected) * (observed - expected) / expected;
    };
    bin(30, 78);
    for (int m = 79; m <= 87; ++m)
        bin(m, m);
    // Ten bins, and the wins are not fixed in number: ten degrees of freedom; 40 is far in the tail (p < 1e-5).
    EXPECT_LT(chiSquare, 40.0);

    // The file after all those games: games played, the sum of the prizes, the price of every ticket.
    const std::string file = played.f.app.folders.readSettings();
    const std::string expected = "20000\r\n" + std::to_string(played.prizes) + "\r\n200000\r\n";
    EXPECT_EQ(file.substr(0, expected.size()), expected);
}

TEST(Statistics, OneSeedPlaysTheSameGamesAgain)
{
    // One program after another, as a system that keeps one guard for all its programs lets them run.
    const auto winsAtMove = [](std::int64_t seed) {
        ManyGames played(seed);
        played.play(200);
        return played.winsAtMove;
    };
    const std::map<int, int> first = winsAtMove(5);
    EXPECT_EQ(winsAtMove(5), first);
    EXPECT_NE(winsAtMove(6), first);
}

TEST(Statistics, TheyAreSavedWhereTheApplicationKeepsItsFilesAfterEveryGame)
{
    auto files = std::make_shared<platform::MemoryFiles>();
    EngineFixture f(HeadlessOptions{.settings = std::nullopt, .seed = 3, .files = files});
    const std::string path = store::settingsPath(platform::fromOsPath(f.app.folders.program()));
    files->contents[path] = std::string(ManyGames::fastestPace) + "extra\r\n";
    int games = 0;
    bool savedBeforeTheNextGame = true;
    f.app.windows.onShow = [&](platform::Form& form) {
        if (dynamic_cast<ResultFrame*>(&form) == nullptr)
            return;
        // The game before this one has been saved by now, and this one not yet.
        savedBeforeTheNextGame = savedBeforeTheNextGame && files->replacements == games;
        ++games;
    };
    f.app.application.start();
    f.app.loop.runUntil([&] { return games >= 3 && files->replacements == 3; }, 3 * 4000);

    ASSERT_EQ(games, 3);
    EXPECT_TRUE(savedBeforeTheNextGame);
    EXPECT_EQ(files->replacements, 3);
    EXPECT_EQ(files->contents.at(path),
              "3\r\n" + f.engine.E2 + "\r\n30\r\n1\r\n0\r\n\xF0\xF3\xE1\r\n10\r\nextra\r\n");
    EXPECT_FALSE(std::filesystem::exists(f.app.folders.settingsFile()));
}

TEST(Statistics, TheyAreSavedOnDiskInAProgramFolderNamedInAnotherScriptWithASpace)
{
    const std::string folderName = "Лото Варника";
    ManyGames played(HeadlessOptions{.settings = "0\r\n0\r\n0\r\n1\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n",
                                     .programFolder = folderName, .seed = 8});
    const std::filesystem::path folder = played.f.app.folders.program();
    ASSERT_EQ(platform::fromOsPath(folder.filename()), folderName);
    EXPECT_EQ(played.f.app.application.exeFolder(), platform::fromOsPath(folder));
    // The sounds are found where the program looks for them, or the game stops with an error box.
    for (const char* sound : {"01.wav", "02.wav"})
        std::ofstream(folder / "Models" / sound) << "RIFF";
    played.f.app.audio.checkFiles = true;

    played.play(3);
    ASSERT_EQ(played.games, 3);
    played.f.app.loop.runFor(4000);
    const std::string file = played.f.app.folders.readSettings();
    EXPECT_EQ(file.substr(0, 3), std::to_string(played.games) + "\r\n") << file;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "setting" / "mfz.dat"));

    // The sounds were looked for in the same folder's models.
    std::vector<std::string> opened;
    for (const auto& event : played.f.app.audio.events) {
        if (event.action.starts_with("open "))
            opened.push_back(event.action.substr(5));
    }
    ASSERT_FALSE(opened.empty());
    for (const std::string& path : opened)
        EXPECT_EQ(platform::toOsPath(path).parent_path(), folder / "Models") << path;
    EXPECT_TRUE(played.f.app.windows.errorBoxes.empty());
}

TEST(Statistics, APriceThatOverflowsTheMoneySpentStopsTheEngineAndNeverReachesTheFile)
{
    ManyGames played(HeadlessOptions{.settings = "0\r\n0\r\n0\r\n1\r\n0\r\n\xF0\xF3\xE1\r\n1e308\r\n", .seed = 4});
    std::vector<std::string> savedFiles;
    played.f.app.windows.onShow = [&](platform::Form& form) {
        if (dynamic_cast<ResultFrame*>(&form) != nullptr)
            savedFiles.push_back(played.f.app.folders.readSettings());
    };
    auto& boxes = played.f.app.windows.errorBoxes;
    played.f.app.loop.runUntil([&] { return !boxes.empty() && boxes.back().text == "Floating point overflow."; },
                               10 * 4000);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "Floating point overflow.");

    // The second ticket cannot be bought: the engine stands still with the first game's statistics saved.
    const std::size_t games = savedFiles.size();
    played.f.app.loop.runFor(20'000);
    EXPECT_EQ(savedFiles.size(), games);
    EXPECT_EQ(played.f.engine.E3, "1E308");
    savedFiles.push_back(played.f.app.folders.readSettings());
    for (const std::string& file : savedFiles)
        EXPECT_EQ(file.find("INF"), std::string::npos) << file;
    EXPECT_EQ(savedFiles.back().substr(0, 11), "1\r\n0\r\n1E308");
}
