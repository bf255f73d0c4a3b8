// One drawn barrel: the board mark, the move label and the strip, the chip on the ticket and the sound.
#include "engine_fixture.h"

#include "core/errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Draws a barrel as the tick hands it to the steps: normalised, with the move counted.
void draw(EngineFixture& f, const std::string& barrel)
{
    f.engine.Edit1 = barrel;
    // The cells hold numbers as text, so the count goes through the engine's own addition. It is
    // raised before the three clicks because one of them writes the move label, which must read 1
    // after the first barrel.
    f.engine.Edit6 = f.engine.numbers().plus(f.engine.Edit6, 1);
    f.engine.Button8Click();
    f.engine.Button7Click();
    f.engine.Button6Click();
}

// Flattens the five strip places into one string so that a single comparison checks text,
// visibility and order. A place gives its caption, then + if shown or - if hidden, then a space:
// after barrel 17 the result is "17+ *- *- *- *- ", trailing space included.
std::string strip(const TForm1& screen)
{
    std::string text;
    for (const platform::Label* p : {&screen.P1, &screen.P2, &screen.P3, &screen.P4, &screen.P5})
        text += p->caption() + (p->visible() ? "+" : "-") + " ";
    return text;
}

} // namespace

TEST(Move, TheBoardLightsTheDrawnNumberOnly)
{
    struct Case {
        const char* barrel;
        // A lit value of 0 equals no n in the loop from 1 to 90, so those cases require the whole
        // board to stay dark.
        int lit;  // 0: nothing
    };
    // The number is matched as normalised text: "5" lights its mark while "05" lights none. This
    // is why draw() must be given barrels without a leading zero.
    for (const Case& c : {Case{"5", 5}, Case{"90", 90}, Case{"1", 1}, Case{"05", 0}, Case{"0", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.barrel);
        EngineFixture f;
        f.engine.Edit1 = c.barrel;
        f.engine.Button8Click();
        for (int n = 1; n <= 90; ++n) {
            ASSERT_EQ(f.screen.N(n).visible(), n == c.lit) << n;
            ASSERT_EQ(f.screen.F(n).visible(), n == c.lit) << n;
        }
        if (c.lit) {
            // The mark itself shows two digits even though the barrel text has none to spare:
            // barrel "5" reads "05", and "90" stays as it is.
            EXPECT_EQ(f.screen.F(c.lit).caption(), c.lit < 10 ? "0" + std::to_string(c.lit) : std::to_string(c.lit));
        }
    }
}

TEST(Move, TheStripKeepsTheLastFiveNewestFirst)
{
    EngineFixture f;
    // Seven barrels for five places: the sixth draw, 62, pushes 17 off the end and the seventh, 8,
    // pushes off 5. Entry i of expected is the strip after barrels[i], so the two arrays must keep
    // the same length and order.
    const char* barrels[] = {"17", "5", "90", "33", "41", "62", "8"};
    const char* expected[] = {
        "17+ *- *- *- *- ",  "5+ 17+ *- *- *- ",   "90+ 5+ 17+ *- *- ", "33+ 90+ 5+ 17+ *- ",
        "41+ 33+ 90+ 5+ 17+ ", "62+ 41+ 33+ 90+ 5+ ", "8+ 62+ 41+ 33+ 90+ "};
    for (int i = 0; i < 7; ++i) {
        draw(f, barrels[i]);
        EXPECT_EQ(strip(f.screen), expected[i]);
        EXPECT_EQ(f.screen.Label5.caption(), "Ход: " + std::to_string(i + 1));
    }
    EXPECT_TRUE(f.screen.O5.visible());
}

TEST(Move, AHitCoversTheCellAsksForTheHitSoundAndThenCounts)
{
    EngineFixture f;
    f.engine.Win = "/opt/varnika";
    // The ticket is laid out by hand, since no filling runs here. Each number sits in the column
    // of its tens digit: 7 / 10 gives column 0 and 34 / 10 gives column 3.
    f.screen.I(2, 0).setCaption("7");
    f.screen.I(2, 0).show();
    f.screen.I(4, 3).setCaption("34");
    f.screen.I(4, 3).show();
    // The hit count starts at 29 so that the additions are visible as text arithmetic: two hits
    // take it to 30 and 31, and the miss leaves it at 31.
    f.engine.Edit9 = "29";

    draw(f, "7");
    EXPECT_TRUE(f.screen.J(2, 0).visible());
    EXPECT_TRUE(f.screen.H(2, 0).visible());
    // The chip pads its number to two digits, while the ticket cell under it keeps the plain "7"
    // that later draws are compared with.
    EXPECT_EQ(f.screen.H(2, 0).caption(), "07");
    EXPECT_EQ(f.screen.I(2, 0).caption(), "7");
    EXPECT_EQ(f.engine.Edit5, "1");
    EXPECT_EQ(f.engine.Edit7, "02.wav");
    EXPECT_EQ(f.engine.Edit9, "30");

    draw(f, "34");
    EXPECT_EQ(f.screen.H(4, 3).caption(), "34");
    EXPECT_EQ(f.engine.Edit9, "31");

    // 35 belongs to the same column as 34 but is not on the ticket, so sharing a column must not
    // count as a hit. The hit flag in Edit5 falls back to 0 instead of keeping the value of the
    // previous draw.
    draw(f, "35");
    EXPECT_EQ(f.engine.Edit5, "0");
    EXPECT_EQ(f.engine.Edit7, "01.wav");
    EXPECT_EQ(f.engine.Edit9, "31");
    // Visibility adds 0 or 1 for each of the 54 cells, so a total of 2 also rules out a chip
    // placed on a cell the test does not name.
    int shown = 0;
    for (int r = 1; r <= 6; ++r)
        for (int c = 0; c <= 8; ++c)
            shown += f.screen.J(r, c).visible();
    EXPECT_EQ(shown, 2);

    // Hits sound on the first player, misses on the second, each opening its file in the Models folder, named
    // with the system's separator.
    const std::string separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
    const std::string hit = "/opt/varnika" + separator + "Models" + separator + "02.wav";
    const std::string miss = "/opt/varnika" + separator + "Models" + separator + "01.wav";
    using Event = platform::RecordingAudio::Event;
    // The whole event list is compared, so order matters: a file is opened before it is played,
    // and the second hit opens its file again.
    EXPECT_EQ(f.app.audio.events,
              (std::vector<Event>{{1, "open " + hit}, {1, "play"}, {1, "open " + hit}, {1, "play"}, {2, "open " + miss}, {2, "play"}}));
}

// The switch is compared as text, not as a number: "1 " and "01" leave the sound off. The file
// name is still chosen in Edit7, so only the opening and playing depend on the switch.
TEST(Move, OnlyTheExactSwitchTextOneTurnsTheSoundOn)
{
    for (const char* sound : {"0", "1 ", "", "01", "yes"}) {
        SCOPED_TRACE(sound);
        EngineFixture f;
        f.engine.Edit8 = sound;
        draw(f, "7");
        EXPECT_EQ(f.engine.Edit7, "01.wav");
        EXPECT_TRUE(f.app.audio.events.empty());
    }
}

TEST(Move, AHitWhoseSoundFailsIsCoveredButNotCounted)
{
    EngineFixture f;
    // With file checking on, opening a sound that does not exist throws. The click is called
    // directly rather than through the loop, so the error reaches the test instead of an error
    // box.
    f.app.audio.checkFiles = true;
    f.screen.I(1, 4).setCaption("45");
    f.screen.I(1, 4).show();
    f.engine.Edit9 = "3";
    f.engine.Edit1 = "45";
    EXPECT_THROW(f.engine.Button6Click(), platform::Error);
    EXPECT_TRUE(f.screen.J(1, 4).visible());
    // The count comes after the sound, so an error while opening it leaves 3 untouched although
    // the chip is already showing. Moving the count ahead of the sound would change this result.
    EXPECT_EQ(f.engine.Edit9, "3");
}

// The reset puts everything a game changed back, whatever the game left behind.
TEST(Reset, LeavesTheTableAndTheCellsReadyForTheNextGame)
{
    EngineFixture f;
    f.engine.Edit12 = "41";
    for (int n = 1; n <= 90; n += 3) {
        f.screen.N(n).show();
        f.screen.F(n).show();
    }
    for (int r = 1; r <= 6; ++r) {
        for (int c = 0; c <= 8; ++c) {
            // Each cell gets its own number, from 10 in row 1 column 0 to 68 in row 6 column 8.
            // With the same scheme on the chips, a caption that was moved or overwritten shows up.
            f.screen.I(r, c).setCaption(std::to_string(r * 10 + c));
            f.screen.I(r, c).show();
            f.screen.J(r, c).show();
            f.screen.H(r, c).setCaption("h" + std::to_string(r * 10 + c));
            f.screen.H(r, c).show();
        }
    }
    for (platform::Label* p : {&f.screen.P1, &f.screen.P2, &f.screen.P3, &f.screen.P4, &f.screen.P5}) {
        p->setCaption("9");
        p->show();
    }
    f.screen.O3.show();
    f.screen.Panel2.hide();
    f.screen.Label5.setCaption("Ход: 87");
    f.engine.Memo2 = platform::Lines{"07", "63", "90"};
    f.engine.Memo1.clear();
    // 13 is none of the values the reset should leave, which are 0 and 91, so a cell it forgets
    // cannot pass by chance.
    for (std::string* cell : {&f.engine.Edit1, &f.engine.Edit4, &f.engine.Edit5, &f.engine.U0, &f.engine.UU,
                              &f.engine.Edit6, &f.engine.Edit9})
        *cell = "13";

    f.engine.Button10Click();

    EXPECT_TRUE(f.screen.Panel2.visible());
    EXPECT_EQ(f.engine.Edit12, "42");
    EXPECT_EQ(f.screen.Label6.caption(), "42");
    for (int n = 1; n <= 90; ++n) {
        ASSERT_FALSE(f.screen.N(n).visible());
        ASSERT_FALSE(f.screen.F(n).visible());
    }
    for (int r = 1; r <= 6; ++r) {
        for (int c = 0; c <= 8; ++c) {
            ASSERT_FALSE(f.screen.I(r, c).visible());
            ASSERT_EQ(f.screen.I(r, c).caption(), "0");
            ASSERT_FALSE(f.screen.J(r, c).visible());
            ASSERT_FALSE(f.screen.H(r, c).visible());
            ASSERT_EQ(f.screen.H(r, c).caption(), "h" + std::to_string(r * 10 + c)) << "chip numbers are kept";
        }
    }
    EXPECT_EQ(strip(f.screen), "*- *- *- *- *- ");
    for (const platform::Image* o : {&f.screen.O1, &f.screen.O2, &f.screen.O3, &f.screen.O4, &f.screen.O5})
        EXPECT_FALSE(o->visible());
    // The move label is not part of the reset and keeps the last game's text; the next draw
    // overwrites it.
    EXPECT_EQ(f.screen.Label5.caption(), "Ход: 87");
    EXPECT_EQ(f.engine.Memo1.text(), f.engine.Memo3.text());
    EXPECT_EQ(f.engine.Memo2.count(), 0u);
    for (const std::string* cell : {&f.engine.Edit1, &f.engine.Edit5, &f.engine.U0, &f.engine.UU, &f.engine.Edit6,
                                    &f.engine.Edit9})
        EXPECT_EQ(*cell, "0");
    // The shuffle lowers this cell by one for each barrel, so it starts one above the ninety
    // barrels: 90 after the first step and 1 after the last.
    EXPECT_EQ(f.engine.Edit4, "91");
    // Only the ticket shuffle may run after a reset. The draw shuffle and the draw itself follow
    // later, each started by the stage before it.
    EXPECT_TRUE(f.engine.Timer1.enabled());
    EXPECT_FALSE(f.engine.Timer2.enabled());
    EXPECT_FALSE(f.engine.Timer3.enabled());
}
