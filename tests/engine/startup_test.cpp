// The engine start-up: the settings file on the screen and in the cells, and where each failure stops it.
#include "app/Unit1.h"
#include "app/program.h"
#include "engine/Unit2.h"

#include "support/headless_program.h"

#include <gtest/gtest.h>

namespace {

// Runs the whole program up to the end of its start-up on the given settings text. Passing nullopt
// means there is no settings file at all, which differs from a file with empty lines.
struct Started {
    explicit Started(std::optional<std::string> settings)
        : app({"/S"}, {.settings = std::move(settings)}), program(app.application), screen(*program.forms.Form1),
          engine(*program.forms.Form2)
    {
        app.application.start();
        app.loop.runFor(0);  // the activation, and with it the start-up; no timer event yet
    }

    // The order of these members matters: they are initialised as declared, so the program finds
    // its application ready and the two references find their forms. Destruction runs backwards,
    // and the program goes before the application it uses.
    HeadlessApplication app;
    Program program;
    TForm1& screen;
    TForm2& engine;
};

} // namespace

TEST(StartUp, TheFileGoesToTheCellsAndTheScreen)
{
    // The lines are, in order, games played, money earned, money spent, the draw pace, the sound
    // switch, the currency and the ticket price. The last one ends up in E4 and the pace in the
    // interval of Timer3.
    Started s("12\r\n300\r\n150\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n");
    EXPECT_TRUE(s.app.windows.errorBoxes.empty());
    EXPECT_EQ(s.engine.Win, platform::fromOsPath(s.app.folders.program()));
    EXPECT_EQ(s.screen.Label3.caption(), "Сыгранно игр: 12");
    EXPECT_EQ(s.screen.Label2.caption(), "Заработанно денег: 300 руб");
    EXPECT_EQ(s.screen.Label4.caption(), "Потраченно денег: 150 руб");
    // The number of the coming draw is the games already played plus one, so 12 in the file gives
    // 13 here and in Edit12.
    EXPECT_EQ(s.screen.Label6.caption(), "13");
    EXPECT_TRUE(s.screen.Panel2.visible());
    // The currency is stored with its leading space, so captions can append it directly to an
    // amount: "300" becomes "300 руб".
    EXPECT_EQ(s.engine.E, " руб");
    EXPECT_EQ(s.engine.E1, "12");
    EXPECT_EQ(s.engine.E4, "10");
    EXPECT_EQ(s.engine.Edit8, "1");
    EXPECT_EQ(s.engine.Edit12, "13");
    EXPECT_EQ(s.engine.Timer3.interval(), 1500u);
    EXPECT_EQ(s.engine.Memo4.count(), 7u);
    // No timer event has run yet, so the ticket shuffle is switched on but has not moved a barrel.
    EXPECT_EQ(s.engine.Memo2.count(), 0u);
    EXPECT_EQ(s.engine.Edit1, "0");
    EXPECT_TRUE(s.engine.Timer1.enabled());
    EXPECT_FALSE(s.engine.Timer2.enabled());
    EXPECT_FALSE(s.engine.Timer3.enabled());
}

TEST(StartUp, EveryBarrelElementGetsItsPictureAndStaysHidden)
{
    Started s(TestFolders::installedSettings);
    for (int k = 1; k <= 90; ++k) {
        EXPECT_EQ(s.screen.N(k).picture(), pictures::smallBarrel);
        EXPECT_FALSE(s.screen.N(k).visible());
    }
    for (int r = 1; r <= 6; ++r) {
        for (int c = 0; c <= 8; ++c) {
            EXPECT_EQ(s.screen.J(r, c).picture(), pictures::chipBarrel);
            EXPECT_FALSE(s.screen.J(r, c).visible());
        }
    }
    // These pictures are separate members with no indexed accessor, so they are listed by name,
    // and the name is added to the failure message to tell which one is wrong.
    for (platform::Image* barrel : {&s.screen.O1, &s.screen.O2, &s.screen.O3, &s.screen.O4, &s.screen.O5, &s.screen.X0,
                                    &s.screen.X1, &s.screen.X11, &s.screen.X2, &s.screen.X22, &s.screen.X222}) {
        EXPECT_EQ(barrel->picture(), pictures::largeBarrel) << barrel->name();
        EXPECT_FALSE(barrel->visible()) << barrel->name();
    }
    // The panel's own picture holder is another element and keeps its cream picture.
    EXPECT_EQ(s.screen.Image4.picture(), pictures::panelCream);
}

TEST(StartUp, TheFileIsShownAsItStandsAndOnlyComputedNumbersAreNormalised)
{
    struct Case {
        const char* name;
        std::string file;
        const char* games;
        const char* earned;
        const char* drawNumber;
        const char* sound;
        unsigned pace;
    };
    // Text goes to the screen unchanged while sums are computed: "007" is shown as it is but gives
    // draw 8. An empty currency still leaves its space, so the second case ends in "0 ". In the
    // short file the amount is empty too, which leaves two spaces, and the absent fifth line reads
    // as an empty switch.
    const Case cases[] = {
        {"leading zeros", "007\r\n0300\r\n0\r\n1000\r\n1 \r\n\xF0\xF3\xE1\r\n10\r\n", "Сыгранно игр: 007",
         "Заработанно денег: 0300 руб", "8", "1 ", 1000},
        {"an empty currency line", "0\r\n0\r\n0\r\n2500\r\n0\r\n\r\n10\r\n", "Сыгранно игр: 0", "Заработанно денег: 0 ",
         "1", "0", 2500},
        {"a short file with empty lines", "4\r\n\r\n\r\n1\r\n", "Сыгранно игр: 4", "Заработанно денег:  ", "5", "", 1},
        {"line feeds alone", "3\n5,5\n0\n500\n1\n\xF0\xF3\xE1\n10\n", "Сыгранно игр: 3",
         "Заработанно денег: 5,5 руб", "4", "1", 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Started s(c.file);
        EXPECT_TRUE(s.app.windows.errorBoxes.empty());
        EXPECT_EQ(s.screen.Label3.caption(), c.games);
        EXPECT_EQ(s.screen.Label2.caption(), c.earned);
        EXPECT_EQ(s.screen.Label6.caption(), c.drawNumber);
        EXPECT_EQ(s.engine.Edit8, c.sound);
        EXPECT_EQ(s.engine.Timer3.interval(), c.pace);
        EXPECT_TRUE(s.engine.Timer1.enabled());
    }
}

TEST(StartUp, EachFailureStopsTheStartUpWhereItArises)
{
    struct Case {
        const char* name;
        std::optional<std::string> file;
        const char* error;  // after the program folder, for the missing file
        const char* games;  // Label3 as the failure leaves it
        bool drawNumberShown;
    };
    // The cases show the order of the steps. A missing file fails before the games label is
    // written; a bad pace or games count fails after it but before the draw number. The third case
    // has only three lines, so its pace reads as empty text, which is no number either.
    const Case cases[] = {
        {"no file", std::nullopt, "Cannot open file ", "Сыгранно игр:", false},
        {"a pace that is no number", "12\r\n300\r\n150\r\nfast\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n",
         "Could not convert variant of type (String) into type (Double).", "Сыгранно игр: 12", false},
        {"an empty pace", "12\r\n300\r\n150\r\n", "Could not convert variant of type (String) into type (Double).",
         "Сыгранно игр: 12", false},
        {"a games count that is no number", "twelve\r\n300\r\n150\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n",
         "Could not convert variant of type (String) into type (Double).", "Сыгранно игр: twelve", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Started s(c.file);
        // One failure gives exactly one box, because the remaining steps are abandoned. The check
        // must stop the test here, since the lines below read the first box.
        ASSERT_EQ(s.app.windows.errorBoxes.size(), 1u);
        std::string expected = c.error;
        // The missing file's message ends with its full path and a full stop. The folder is known
        // only once the application exists, so this part cannot stand in the table.
        if (!c.file)
            expected += platform::fromOsPath(s.app.folders.settingsFile()) + ".";
        EXPECT_EQ(s.app.windows.errorBoxes[0].text, expected);
        EXPECT_EQ(s.app.windows.errorBoxes[0].title, "Varnika");
        EXPECT_EQ(s.screen.Label3.caption(), c.games);
        EXPECT_EQ(s.screen.Label6.caption(), "0");
        // The barrel pictures are handed out after the steps that failed, so the first one must
        // not have its picture yet.
        EXPECT_FALSE(s.screen.N(1).picture() == pictures::smallBarrel);
        // The engine stands still, and the screensaver still ends on a key.
        EXPECT_FALSE(s.engine.Timer1.enabled());
        // A long stretch of virtual time would let a timer left running show itself. Nothing may
        // start the game or end the program until the key arrives.
        s.app.loop.runFor(10'000);
        EXPECT_FALSE(s.screen.X.enabled());
        EXPECT_FALSE(s.app.application.terminated());
        s.screen.keyDown(platform::Key::Other);
        EXPECT_TRUE(s.app.application.terminated());
    }
}

TEST(StartUp, TheGeneratorIsSeededFromTheClockSoOneSecondGivesOneTicket)
{
    auto firstTicket = [](std::int64_t seed) {
        HeadlessApplication app({"/S"}, {.seed = seed});
        Program program(app.application);
        app.application.start();
        // The ticket is filled at the ninetieth shuffle step, so 200 leaves a good margin. Hits
        // drawn by then would not matter, because covering a cell keeps its caption.
        app.loop.runFor(200);
        std::string ticket;
        for (int r = 1; r <= 6; ++r) {
            for (int c = 0; c <= 8; ++c)
                ticket += program.forms.Form1->I(r, c).caption() + ",";
        }
        return ticket;
    };
    EXPECT_EQ(firstTicket(1765843200), firstTicket(1765843200));
    // The neighbouring second must give another ticket. Both seeds are fixed, so the outcome is
    // the same on each run and does not depend on luck.
    EXPECT_NE(firstTicket(1765843200), firstTicket(1765843201));
}
