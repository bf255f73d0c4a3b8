// The engine as created: every cell at its creation value, the lists, the pictures and the idle timers.
#include "engine/Unit2.h"

#include "support/headless_program.h"

#include <gtest/gtest.h>

namespace {

// Ties a cell's printable name to a pointer to member and the text expected in it, so one loop can
// check cells of any engine instance.
struct CellCase {
    const char* name;
    std::string TForm2::*cell;
    const char* value;
};

// A cell missing from this table goes unchecked, so a new text cell of TForm2 needs its own row
// here.
const CellCase kCells[] = {
    {"Edit1", &TForm2::Edit1, "Edit1"},    {"Edit2", &TForm2::Edit2, "Edit2"},
    {"Edit3", &TForm2::Edit3, "0"},        {"Edit4", &TForm2::Edit4, "91"},
    {"Edit5", &TForm2::Edit5, "0"},        {"Edit6", &TForm2::Edit6, "0"},
    {"Edit7", &TForm2::Edit7, "Edit7"},    {"Edit8", &TForm2::Edit8, "1"},
    {"Edit9", &TForm2::Edit9, "0"},        {"Edit11", &TForm2::Edit11, "Edit11"},
    {"Edit12", &TForm2::Edit12, "Edit12"}, {"U0", &TForm2::U0, "0"},
    {"U00", &TForm2::U00, "U00"},          {"UU", &TForm2::UU, "0"},
    {"E", &TForm2::E, "E"},                {"E1", &TForm2::E1, "E1"},
    {"E2", &TForm2::E2, "E2"},             {"E3", &TForm2::E3, "E3"},
    {"E4", &TForm2::E4, "E4"},             {"Win", &TForm2::Win, "Win"},
};

} // namespace

TEST(EngineState, TextCellsHoldTheirCreationValues)
{
    HeadlessApplication app({});
    Forms forms;
    // Built directly rather than through EngineFixture, whose constructor overwrites E, E3, E4 and
    // Win and would hide their creation values.
    TForm2 engine(app.application, forms);
    for (const CellCase& c : kCells) {
        // Without the trace a failure would show only the expression engine.*c.cell, which is the
        // same for every row.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine.*c.cell, c.value);
    }
}

TEST(EngineState, ThePoolAndTheMasterListHoldTheNinetyBarrelsAndTheOtherListsNothing)
{
    HeadlessApplication app({});
    Forms forms;
    TForm2 engine(app.application, forms);
    for (const platform::Lines* list : {&engine.Memo1, &engine.Memo3}) {
        // An assertion that stops the test, because the reads below go up to index 89 and need all
        // 90 lines.
        ASSERT_EQ(list->count(), 90u);
        // The texts are compared as well as the numbers, since std::stoi turns both "01" and "1"
        // into 1 and would miss a lost leading zero.
        EXPECT_EQ(list->line(0), "01");
        EXPECT_EQ(list->line(6), "07");
        EXPECT_EQ(list->line(9), "10");
        EXPECT_EQ(list->line(89), "90");
        for (std::size_t i = 0; i < 90; ++i)
            EXPECT_EQ(std::stoi(list->line(i)), static_cast<int>(i) + 1);
    }
    EXPECT_EQ(engine.Memo2.count(), 0u);
    EXPECT_EQ(engine.Memo4.count(), 0u);
}

TEST(EngineState, TheThreeTimersWaitDisabledWithTheirIntervals)
{
    HeadlessApplication app({});
    Forms forms;
    TForm2 engine(app.application, forms);
    EXPECT_EQ(engine.Timer1.interval(), 1u);
    EXPECT_EQ(engine.Timer2.interval(), 1u);
    EXPECT_EQ(engine.Timer3.interval(), 100u);
    // Checked from both sides: the timer's own flag, and the loop that would fire it.
    for (const platform::Timer* timer : {&engine.Timer1, &engine.Timer2, &engine.Timer3}) {
        EXPECT_FALSE(timer->enabled());
        EXPECT_FALSE(app.loop.timerArmed(*timer));
    }
}

TEST(EngineState, TheBarrelPicturesComeInTheirThreeSizes)
{
    HeadlessApplication app({});
    Forms forms;
    TForm2 engine(app.application, forms);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(engine.Image4.size, (platform::Size{39, 40}));
    EXPECT_EQ(engine.QQQQQ.size, (platform::Size{59, 60}));
    EXPECT_EQ(engine.VVVVV.size, (platform::Size{70, 74}));
}

TEST(EngineState, TwoEnginesSideBySideShareNothing)
{
    HeadlessApplication app({});
    Forms forms;
    TForm2 first(app.application, forms);
    TForm2 second(app.application, forms);
    // One list, one text cell and one timer are changed in the first engine; the second, built on
    // the same application and forms, must still show its creation state.
    first.Memo1.remove(0);
    first.Edit6 = "5";
    first.Timer1.setEnabled(true);
    EXPECT_EQ(second.Memo1.count(), 90u);
    EXPECT_EQ(second.Edit6, "0");
    EXPECT_FALSE(second.Timer1.enabled());
}
