// Ticket filling: numbers offered row by row to the column of their tens digit, deferred when it is taken.
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// The given lines first, then the other barrels in ascending order.
platform::Lines sourceList(std::vector<std::string> first)
{
    platform::Lines lines;
    for (const auto& line : first)
        lines.add(line);
    for (int k = 1; k <= 90; ++k) {
        char text[4];
        std::snprintf(text, sizeof text, "%02d", k);
        if (std::find(first.begin(), first.end(), text) == first.end())
            lines.add(text);
    }
    return lines;
}

void fill(EngineFixture& f, std::vector<std::string> first)
{
    f.clearTicket();
    f.engine.Memo2 = sourceList(std::move(first));
    f.engine.Button2Click();
}

} // namespace

TEST(TicketFilling, TheWorkedExample)
{
    EngineFixture f;
    fill(f, {"07", "45", "03", "41", "12", "88", "05", "90", "71"});
    EXPECT_EQ(f.screen.I(1, 0).caption(), "7");
    EXPECT_EQ(f.screen.I(2, 4).caption(), "45");
    EXPECT_EQ(f.screen.I(3, 0).caption(), "3");
    EXPECT_EQ(f.screen.I(4, 4).caption(), "41");
    EXPECT_EQ(f.screen.I(5, 1).caption(), "12");
    EXPECT_EQ(f.screen.I(6, 8).caption(), "88");
    // "05" finds I1_0 taken and "90" fits no column: both go back, and "71" is the next number of row 1.
    EXPECT_EQ(f.screen.I(1, 7).caption(), "71");
    EXPECT_TRUE(f.screen.I(1, 7).visible());
}

TEST(TicketFilling, TwoNumbersOfOneTensGoToRowsOneAndTwoOfTheirColumn)
{
    EngineFixture f;
    fill(f, {"45", "47"});
    EXPECT_EQ(f.screen.I(1, 4).caption(), "45");
    EXPECT_EQ(f.screen.I(2, 4).caption(), "47");
}

TEST(TicketFilling, TheThirtiethPlacementTakesOneMoreNumberHidesThePanelAndStartsTheGame)
{
    EngineFixture f;
    fill(f, {});
    EXPECT_EQ(f.engine.UU, "30");
    EXPECT_EQ(f.engine.U0, "1");
    EXPECT_FALSE(f.screen.Panel2.visible());
    // The start of the game: the ticket price charged, the pool back, the counters at zero, the mouse exit armed.
    EXPECT_EQ(f.engine.E3, "10");
    EXPECT_EQ(f.screen.Label4.caption(), "Потраченно денег: 10 руб");
    EXPECT_EQ(f.engine.Memo1.count(), 90u);
    EXPECT_EQ(f.engine.Memo2.count(), 0u);
    EXPECT_EQ(f.engine.Edit1, "0");
    EXPECT_EQ(f.engine.Edit4, "91");
    EXPECT_EQ(f.engine.Edit6, "0");
    EXPECT_EQ(f.engine.Edit9, "0");
    EXPECT_EQ(f.engine.Edit11, "0");
    EXPECT_TRUE(f.screen.X.enabled());
    EXPECT_TRUE(f.engine.Timer2.enabled());
}

TEST(TicketFilling, PuttingBackWhileTheCurrentNumberIsPlacedChangesNothing)
{
    EngineFixture f;
    f.engine.Memo2 = platform::Lines{"11", "12"};
    f.engine.Edit1 = "7";
    f.engine.Edit5 = "1";
    f.engine.U00 = "0";
    f.engine.Button4Click();
    EXPECT_EQ(f.engine.Memo2.text(), "11\r\n12\r\n");
    EXPECT_EQ(f.engine.Edit1, "7");
    EXPECT_EQ(f.engine.U00, "0");
}

TEST(TicketFilling, APriceThatIsNoNumberStopsTheGameBeforeItStarts)
{
    EngineFixture f;
    f.engine.E4 = "ten";
    f.app.application.loop().deliver([&] { fill(f, {}); });
    ASSERT_EQ(f.app.windows.errorBoxes.size(), 1u);
    EXPECT_FALSE(f.screen.Panel2.visible());
    EXPECT_FALSE(f.screen.X.enabled());
    EXPECT_FALSE(f.engine.Timer2.enabled());
}

// Whatever the shuffle, a filled ticket has five numbers a row, each in the column of its tens digit,
// thirty distinct numbers from 1 to 89, and its 24 free cells hidden with "0".
TEST(TicketFilling, EveryTicketKeepsTheRules)
{
    EngineFixture f;
    for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        f.clearTicket();
        f.engine.random.setSeed(seed);
        f.prepareShuffle();
        for (int step = 0; step < 90; ++step)
            f.engine.Timer1Timer();
        f.engine.Timer2.setEnabled(false);

        std::set<int> numbers;
        for (int r = 1; r <= 6; ++r) {
            int inRow = 0;
            for (int c = 0; c <= 8; ++c) {
                const platform::Label& cell = f.screen.I(r, c);
                if (!cell.visible()) {
                    ASSERT_EQ(cell.caption(), "0");
                    continue;
                }
                ++inRow;
                const int n = std::stoi(cell.caption());
                ASSERT_EQ(cell.caption(), std::to_string(n)) << "normalised";
                ASSERT_EQ(n / 10, c) << n << " in column " << c;
                ASSERT_TRUE(numbers.insert(n).second) << n << " twice";
            }
            ASSERT_EQ(inRow, 5) << "row " << r;
        }
        ASSERT_GE(*numbers.begin(), 1);
        ASSERT_LE(*numbers.rbegin(), 89);
        ASSERT_EQ(f.engine.UU, "30");
        ASSERT_EQ(f.engine.U0, "1");
        ASSERT_FALSE(f.screen.Panel2.visible());
    }
}
