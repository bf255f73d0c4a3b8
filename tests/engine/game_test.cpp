// Whole games: the draw, the board, strip and chips, the result windows, the reset and the statistics.
#include "engine_fixture.h"
#include "headless/memory_files.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <filesystem>
#include <map>
#include <numeric>

namespace {

// The ticket of the fixed games, row by row: five numbers a row, each in the column of its tens digit.
const std::vector<std::vector<std::string>> kTicketRows = {
    {"01", "11", "21", "31", "41"}, {"52", "62", "72", "82", "02"}, {"13", "23", "33", "43", "53"},
    {"64", "74", "84", "04", "14"}, {"25", "35", "45", "55", "65"}, {"76", "86", "06", "16", "26"}};

// The 30 ticket numbers, row by row.
std::vector<std::string> ticketBarrels()
{
    std::vector<std::string> all;
    for (const auto& row : kTicketRows)
        all.insert(all.end(), row.begin(), row.end());
    return all;
}

// The order in which ticket filling receives them: rows take their numbers in turn.
std::vector<std::string> ticketSource()
{
    std::vector<std::string> source;
    for (std::size_t k = 0; k < 30; ++k)
        source.push_back(kTicketRows[k % 6][k / 6]);
    return source;
}

std::vector<std::string> otherBarrels()
{
    const std::vector<std::string> ticket = ticketBarrels();
    std::vector<std::string> others;
    for (int k = 1; k <= 90; ++k) {
        char text[4];
        std::snprintf(text, sizeof text, "%02d", k);
        if (std::find(ticket.begin(), ticket.end(), text) == ticket.end())
            others.push_back(text);
    }
    return others;
}

// A draw order in which the last ticket number comes at move `full` (0: three ticket numbers stay undrawn).
platform::Lines drawOrder(int full)
{
    std::vector<std::string> ticket = ticketBarrels(), others = otherBarrels(), order;
    if (full == 0) {
        order.insert(order.end(), ticket.begin(), ticket.end() - 3);
        order.insert(order.end(), others.begin(), others.end());
        order.insert(order.end(), ticket.end() - 3, ticket.end());
    } else {
        order.insert(order.end(), ticket.begin(), ticket.end() - 1);
        order.insert(order.end(), others.begin(), others.begin() + (full - 30));
        order.push_back(ticket.back());
        order.insert(order.end(), others.begin() + (full - 30), others.end());
    }
    platform::Lines lines;
    for (const auto& line : order)
        lines.add(line);
    return lines;
}

// What the result window showed while it was up.
struct ResultSeen {
    std::string window;
    std::vector<std::string> captions;
    std::size_t undrawn = 0;
    std::string earned;
};

// One game on a fixed ticket with a fixed draw order, and what its result window showed while it was up.
class FixedGame {
public:
    // full: the move at which the last ticket number is drawn; 0 for a game lost with three numbers undrawn.
    // whileShown: run as the result window opens, to act on it while it is up.
    explicit FixedGame(int full, HeadlessOptions options = {},
                       std::function<void(platform::Form&, EngineFixture&)> whileShown = {})
        : f(std::move(options))
    {
        // One second after a result window opened, what it shows is noted down.
        f.app.windows.onShow = [this, whileShown](platform::Form& form) {
            if (!dynamic_cast<ResultFrame*>(&form))
                return;
            f.app.loop.at(f.app.loop.now() + 1000, [this, &form] { seen = look(form); });
            if (whileShown)
                whileShown(form, f);
        };
        f.app.application.start();
        f.app.loop.runFor(0);
        f.engine.Timer1.setEnabled(false);
        f.engine.Memo2.clear();
        for (const auto& line : ticketSource())
            f.engine.Memo2.add(line);
        for (const auto& line : otherBarrels())
            f.engine.Memo2.add(line);
        f.engine.Button2Click();
        // The draw shuffle gives way to the fixed order.
        f.engine.Timer2.setEnabled(false);
        f.engine.Memo2 = drawOrder(full);
        f.engine.Timer3.setEnabled(true);
        // The window's whole life, the reset and the statistics all pass within the last move's event.
        f.app.loop.runUntil([this] { return !seen.window.empty(); }, 87 * 1500 + 2000);
    }

    EngineFixture f;
    ResultSeen seen;

private:
    ResultSeen look(platform::Form& form) const
    {
        if (auto* win = dynamic_cast<TForm4*>(&form))
            return {"win", {win->Label3.caption(), win->Label2.caption()}, f.engine.Memo2.count(), f.engine.E2};
        auto& loss = dynamic_cast<TForm5&>(form);
        return {"loss", {loss.P1.caption(), loss.P2.caption(), loss.P3.caption()}, f.engine.Memo2.count(), f.engine.E2};
    }
};

// What the run printed after its first line, which tells where it plays.
std::vector<std::string> gameLines(const EngineFixture& f)
{
    return f.app.printed.empty() ? f.app.printed : std::vector<std::string>(f.app.printed.begin() + 1, f.app.printed.end());
}

} // namespace

TEST(Game, ALossShowsTheThreeBarrelsNeverDrawnAndCountsTheGame)
{
    FixedGame game(0);
    EngineFixture& f = game.f;
    EXPECT_EQ(game.seen.window, "loss");
    EXPECT_EQ(game.seen.captions, (std::vector<std::string>{"06", "16", "26"}));
    EXPECT_EQ(game.seen.undrawn, 3u);
    EXPECT_EQ(f.engine.E1, "1");
    EXPECT_EQ(f.engine.E2, "0");
    EXPECT_EQ(f.engine.E3, "10");
    EXPECT_EQ(f.app.folders.readSettings(), "1\r\n0\r\n10\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n");
    EXPECT_EQ(f.screen.Label3.caption(), "Сыгранно игр: 1");
    EXPECT_EQ(f.screen.Label2.caption(), "Заработанно денег: 0 руб");
    EXPECT_EQ(f.screen.Label5.caption(), "Ход: 87");
    EXPECT_EQ(gameLines(f), (std::vector<std::string>{
                                "Тираж 1: проигрыш. Сыгранно игр: 1, заработанно денег: 0 руб, потраченно денег: 10 руб"}));
}

TEST(Game, TheRunStartsWithWhereItPlaysWhereTheStatisticsGoAndHowLongAGameLasts)
{
    struct Case {
        const char* pace;
        bool onDisk;
        const char* statistics; // "" for the settings file itself
        const char* game;
    };
    for (const Case& c : {Case{"1500", true, "", "2 мин 13 с"}, Case{"1", true, "", "3 с"},
                          Case{"20000", true, "", "29 мин 3 с"}, Case{"1500", false, "не сохраняется", "2 мин 13 с"}}) {
        SCOPED_TRACE(std::string(c.pace) + (c.onDisk ? " on the disk" : " in memory"));
        HeadlessOptions options;
        options.settings = std::string("0\r\n0\r\n0\r\n") + c.pace + "\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n";
        auto inMemory = std::make_shared<platform::MemoryFiles>();
        if (!c.onDisk)
            options.files = inMemory;
        HeadlessApplication app({"/S"}, options);
        if (!c.onDisk)
            inMemory->contents[platform::fromOsPath(app.folders.settingsFile())] = *options.settings;
        Program program(app.application);
        app.application.start();
        app.loop.runFor(0);
        const std::string statistics = *c.statistics ? c.statistics : "в " + platform::fromOsPath(app.folders.settingsFile());
        ASSERT_FALSE(app.printed.empty());
        EXPECT_EQ(app.printed.front(), "Заставка: папка программы " + platform::fromOsPath(app.folders.program())
                                           + ", статистика " + statistics + ", бочонок каждые " + c.pace
                                           + " мс, игра около " + c.game
                                           + "; строка о каждом тираже выходит по его окончании.");
        EXPECT_EQ(app.printed.size(), 1u);
    }
}

TEST(Game, AWinPaysEightyEightMinusTheMoveTimesThePrice)
{
    struct Case {
        int move;
        const char* moveCaption;
        const char* prizeCaption;
        std::size_t undrawn;
        const char* earned;
    };
    const Case cases[] = {
        {30, "выигрыш состоялся на: 30 ходу", "сумма выигрыша: 580 руб", 60, "580"},
        {40, "выигрыш состоялся на: 40 ходу", "сумма выигрыша: 480 руб", 50, "480"},
        {50, "выигрыш состоялся на: 50 ходу", "сумма выигрыша: 380 руб", 40, "380"},
        {86, "выигрыш состоялся на: 86 ходу", "сумма выигрыша: 20 руб", 4, "20"},
        {87, "выигрыш состоялся на: 87 ходу", "сумма выигрыша: 10 руб", 3, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        FixedGame game(c.move);
        EXPECT_EQ(game.seen.window, "win");
        EXPECT_EQ(game.seen.captions, (std::vector<std::string>{c.moveCaption, c.prizeCaption}));
        EXPECT_EQ(game.seen.undrawn, c.undrawn);
        EXPECT_EQ(game.seen.earned, c.earned);
        EXPECT_EQ(game.f.screen.Label2.caption(), std::string("Заработанно денег: ") + c.earned + " руб");
        EXPECT_EQ(game.f.app.folders.readSettings(),
                  std::string("1\r\n") + c.earned + "\r\n10\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n");
        // The run's report says the same in one line.
        EXPECT_EQ(gameLines(game.f), (std::vector<std::string>{
                                          "Тираж 1: выигрыш на " + std::to_string(c.move) + " ходу, " + c.earned
                                          + " руб. Сыгранно игр: 1, заработанно денег: " + c.earned
                                          + " руб, потраченно денег: 10 руб"}));
    }
}

TEST(Game, APriceWithAFractionIsPaidInTheLocalesForm)
{
    HeadlessOptions options;
    options.format.decimalSeparator = ",";
    options.settings = "0\r\n0\r\n0\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n12,5\r\n";
    FixedGame game(47, options);
    EXPECT_EQ(game.seen.captions[1], "сумма выигрыша: 512,5 руб");
    EXPECT_EQ(game.f.engine.E3, "12,5");
    EXPECT_EQ(game.f.app.folders.readSettings(), "1\r\n512,5\r\n12,5\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n12,5\r\n");
}

TEST(Game, AStatisticsFileThatCannotBeWrittenIsReportedAndTheGamesGoOn)
{
    HeadlessOptions options;
    FixedGame game(0, options);
    EngineFixture& f = game.f;
    ASSERT_TRUE(f.app.windows.errorBoxes.empty());

    // The folder goes away during the second game.
    std::filesystem::rename(f.app.folders.program() / "setting", f.app.folders.program() / "moved");
    f.app.loop.runUntil([&] { return !f.app.windows.errorBoxes.empty(); }, 400'000);
    ASSERT_EQ(f.app.windows.errorBoxes.size(), 1u);
    EXPECT_EQ(f.app.windows.errorBoxes[0].text, "Cannot create file " + platform::fromOsPath(f.app.folders.settingsFile()) + ".");
    EXPECT_EQ(f.engine.E1, "2");
    EXPECT_EQ(f.screen.Label3.caption(), "Сыгранно игр: 2");
    EXPECT_TRUE(f.engine.Timer1.enabled()) << "the next game goes on";
    EXPECT_FALSE(std::filesystem::exists(f.app.folders.program() / "setting")) << "the folder is never made";

    // Once the folder is back, the next game's end writes everything the memory kept.
    std::filesystem::rename(f.app.folders.program() / "moved", f.app.folders.program() / "setting");
    f.app.loop.runUntil([&] { return f.engine.E1 == "3"; }, 400'000);
    EXPECT_EQ(f.app.folders.readSettings().substr(0, 3), "3\r\n");
    EXPECT_EQ(f.app.windows.errorBoxes.size(), 1u);
}

TEST(Game, AResultWindowClosesOnlyByItsTimer)
{
    // One second after it opened, the window manager asks the window to close (Alt+F4): it stays, and the
    // reset still runs when its time is up.
    std::vector<std::string> seen;
    FixedGame game(0, HeadlessOptions{}, [&](platform::Form& window, EngineFixture& f) {
        const std::int64_t opened = f.app.loop.now();
        f.app.loop.at(opened + 1000, [shown = &window] { shown->closeRequested(); });
        f.app.loop.at(opened + 2400, [&seen, shown = &window, screen = &f.screen] {
            seen.push_back(shown->shown() ? "shown at 2400" : "closed at 2400");
            seen.push_back(screen->Panel2.visible() ? "reset" : "no reset");
        });
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"shown at 2400", "no reset"}));
    EngineFixture& f = game.f;
    EXPECT_EQ(f.app.application.modalForm(), nullptr);
    EXPECT_TRUE(f.screen.Panel2.visible()) << "the reset ran when the window's time was up";
    EXPECT_EQ(f.engine.E1, "1");
}

TEST(Game, OneErrorBoxARunWhileTheSameFailureComesBackAtEveryGame)
{
    HeadlessOptions options;
    FixedGame game(0, options);
    EngineFixture& f = game.f;
    const std::string box = "Cannot create file " + platform::fromOsPath(f.app.folders.settingsFile()) + ".";

    // Every save fails from the second game on, while nobody answers the box for ten minutes.
    std::filesystem::rename(f.app.folders.program() / "setting", f.app.folders.program() / "moved");
    f.app.windows.whileErrorBox = [&](const platform::HeadlessWindowSystem::Box& shown) {
        EXPECT_EQ(shown.owner, &f.screen) << "the box stands above the main screen";
        if (f.app.windows.errorBoxes.size() == 1)
            f.app.loop.runFor(600'000);
    };
    f.app.loop.runUntil([&] { return !f.app.windows.errorBoxes.empty(); }, 400'000);

    ASSERT_EQ(f.app.windows.errorBoxes.size(), 1u);
    EXPECT_EQ(f.app.windows.errorBoxes[0].text, box);
    const int games = std::stoi(f.engine.E1);
    EXPECT_GE(games, 4) << "the games went on behind the box";
    // Every failure, the boxed one too, went to standard error, one line each, with the system's reason.
    EXPECT_EQ(f.app.complaints.size(), static_cast<std::size_t>(games - 1));
    // The reason is the system's own words for a missing folder, whatever the system.
    const std::string start = "Varnika: Cannot create file " + platform::fromOsPath(f.app.folders.settingsFile()) + ": ";
    for (const std::string& line : f.app.complaints) {
        EXPECT_TRUE(line.starts_with(start) && line.size() > start.size() + 1 && line.ends_with(".")) << line;
        EXPECT_EQ(line, f.app.complaints.front());
    }

    // Once the box is answered, the same failure has no box again in this run: it goes on to the error line, and
    // the games go on.
    f.app.windows.whileErrorBox = nullptr;
    const std::size_t complaints = f.app.complaints.size();
    f.app.loop.runUntil([&] { return std::stoi(f.engine.E1) >= games + 2; }, 400'000);
    EXPECT_EQ(f.app.windows.errorBoxes.size(), 1u);
    EXPECT_EQ(f.app.complaints.size(), complaints + 2);
}

TEST(Game, APrizeThatCannotBeCreditedIsReportedAndTheWindowStillCloses)
{
    HeadlessOptions options;
    options.settings = "0\r\nlots\r\n0\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n";
    FixedGame game(50, options);
    EngineFixture& f = game.f;
    EXPECT_EQ(game.seen.window, "win");
    ASSERT_EQ(f.app.windows.errorBoxes.size(), 1u);
    EXPECT_EQ(f.app.windows.errorBoxes[0].text, "Could not convert variant of type (String) into type (Double).");
    // The window closed on time, the reset ran and the next game is under way.
    EXPECT_EQ(f.app.application.modalForm(), nullptr);
    EXPECT_TRUE(f.screen.Panel2.visible());
    EXPECT_EQ(f.screen.Label6.caption(), "2");
    EXPECT_TRUE(f.engine.Timer1.enabled());
    EXPECT_EQ(f.engine.E1, "1");
}
