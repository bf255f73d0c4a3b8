// The shuffles: one barrel per timer event, the hand-over at the ninetieth, and orders that are truly uniform.
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

TEST(Shuffle, OneBarrelMovesPerEventKeepingItsTwoDigitText)
{
    EngineFixture f;
    f.prepareShuffle();
    f.engine.Timer2.setEnabled(true);
    f.app.loop.runFor(1);
    EXPECT_EQ(f.engine.Edit4, "90");
    const int index = std::stoi(f.engine.Edit1);
    EXPECT_GE(index, 0);
    EXPECT_LE(index, 89);
    EXPECT_EQ(f.engine.Memo1.count(), 89u);
    ASSERT_EQ(f.engine.Memo2.count(), 1u);
    EXPECT_EQ(f.engine.Memo2.line(0), f.engine.Edit2);
    EXPECT_EQ(f.engine.Edit2.size(), 2u);
    EXPECT_EQ(f.engine.Edit2, f.engine.Memo3.line(static_cast<std::size_t>(index)));
    EXPECT_TRUE(f.engine.Timer2.enabled());
    EXPECT_FALSE(f.engine.Timer3.enabled());

    f.app.loop.runFor(88);
    EXPECT_EQ(f.engine.Memo2.count(), 89u);
    EXPECT_EQ(f.engine.Edit4, "2");
    EXPECT_TRUE(f.engine.Timer2.enabled());
    EXPECT_FALSE(f.engine.Timer3.enabled());

    // The ninetieth step empties the pool and hands over to the draw in the same event.
    f.app.loop.runFor(1);
    EXPECT_EQ(f.engine.Edit4, "1");
    EXPECT_EQ(f.engine.Edit1, "0");
    EXPECT_EQ(f.engine.Memo1.count(), 0u);
    ASSERT_EQ(f.engine.Memo2.count(), 90u);
    EXPECT_EQ(f.engine.Edit2, f.engine.Memo2.line(89));
    EXPECT_FALSE(f.engine.Timer2.enabled());
    EXPECT_TRUE(f.engine.Timer3.enabled());
    std::set<std::string> barrels;
    for (std::size_t i = 0; i < 90; ++i)
        barrels.insert(f.engine.Memo2.line(i));
    EXPECT_EQ(barrels.size(), 90u);
    EXPECT_EQ(*barrels.begin(), "01");
    EXPECT_EQ(*barrels.rbegin(), "90");
}

TEST(Shuffle, TheTicketShuffleHandsOverToTicketFillingAndTheDrawShuffleFollows)
{
    EngineFixture f;
    f.app.application.start();
    f.app.loop.runFor(89);  // the start-up, then 89 steps
    EXPECT_TRUE(f.engine.Timer1.enabled());
    EXPECT_EQ(f.engine.Memo2.count(), 89u);
    EXPECT_TRUE(f.screen.Panel2.visible());

    f.app.loop.runFor(1);  // the ninetieth: the ticket is filled and the game starts
    EXPECT_FALSE(f.engine.Timer1.enabled());
    EXPECT_FALSE(f.screen.Panel2.visible());
    EXPECT_EQ(f.engine.UU, "30");
    EXPECT_TRUE(f.engine.Timer2.enabled());
    EXPECT_TRUE(f.screen.X.enabled());

    f.app.loop.runFor(90);
    EXPECT_FALSE(f.engine.Timer2.enabled());
    EXPECT_TRUE(f.engine.Timer3.enabled());
    EXPECT_EQ(f.engine.Memo2.count(), 90u);
}

// Every barrel lands in every position about equally often: a chi-square test on the 90 x 90 table of
// counts over many shuffles. A pick of random(n - 1), a swap shuffle or a skewed generator fails it.
TEST(Shuffle, EveryOrderIsEquallyLikely)
{
    EngineFixture f;
    f.engine.random.setSeed(4242);
    constexpr int shuffles = 9000;
    std::vector<std::array<int, 90>> counts(90);
    for (auto& row : counts)
        row.fill(0);
    for (int s = 0; s < shuffles; ++s) {
        f.prepareShuffle();
        for (int step = 0; step < 90; ++step)
            f.engine.Timer2Timer();
        for (std::size_t position = 0; position < 90; ++position)
            ++counts[position][static_cast<std::size_t>(std::stoi(f.engine.Memo2.line(position)) - 1)];
    }
    f.engine.Timer3.setEnabled(false);

    const double expected = shuffles / 90.0;
    double chiSquare = 0;
    for (const auto& row : counts) {
        for (int count : row)
            chiSquare += (count - expected) * (count - expected) / expected;
    }
    const double freedom = 89.0 * 89.0;
    // Six standard deviations above the mean: a fair shuffle almost never fails, a biased one always does.
    EXPECT_LT(chiSquare, freedom + 6 * std::sqrt(2 * freedom));
    EXPECT_GT(chiSquare, freedom - 6 * std::sqrt(2 * freedom)) << "too even to be random";
}
