// The caption cache: what it keeps stays within its bound in bytes, each caption costed no lower than the
// allocator sees it, and what a game shows again and again survives the captions shown once.
#include "qt/fonts.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What the allocator has handed out and not had back: in its arenas, and in blocks mapped on their own
// (large ones, such as the glyphs of a very long caption).
std::size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

std::string repeated(std::string_view unit, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

const platform::Font statistics{"Comic Sans MS", 12, true, platform::colors::lime};
const platform::Font ticketNumber{"Times New Roman", 21, true, platform::colors::black};

// A statistics caption with a currency word of 20,000 letters, as a settings file may hold.
std::string longCurrency(int amount)
{
    return "Потраченно денег: " + std::to_string(amount) + " " + repeated("р", 20000);
}

} // namespace

TEST(CaptionCache, CountsACaptionAtNoLessThanItTakes)
{
    struct Case {
        const char* name;
        std::string text;
        platform::Font font;
    };
    const std::vector<Case> cases{
        {"a board number", "45", statistics},
        {"a ticket number", "7", ticketNumber},
        {"the move", "Ход: 12", statistics},
        {"a statistics caption", "Заработанно денег: 123456 руб", statistics},
        {"a currency word of 20,000 letters", longCurrency(10), statistics},
        {"scripts alternating, each letter shaped on its own", repeated("aб", 3000), statistics},
        {"right to left among digits", repeated("ب1", 3000), statistics},
        {"a hundred digits", repeated("1234567890", 10), statistics},
        {"letters beyond 16 bits", repeated("\U0001F600", 2000), statistics},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The faces and their glyphs load once for the program, not for a caption.
            platform::CaptionCache warm;
            warm.caption(c.text, c.font);
        }
        // Many caches, each with its own copy, so that the allocator's odd few hundred bytes even out.
        std::vector<std::unique_ptr<platform::CaptionCache>> caches;
        for (int i = 0; i < 40; ++i) {
            caches.push_back(std::make_unique<platform::CaptionCache>(std::size_t{64} << 20));
            caches.back()->font(c.font);
        }
        const std::size_t before = heapInUse();
        for (auto& each : caches)
            each->caption(c.text, c.font);
        const std::size_t taken = (heapInUse() - before) / caches.size();
        const platform::CaptionCache& cache = *caches.front();
        EXPECT_GE(cache.bytes(), taken);
        // Not so cautious that the bound would hold only a fraction of what it says.
        EXPECT_LE(cache.bytes(), 3 * taken);
    }
}

TEST(CaptionCache, StaysWithinItsBoundAsCaptionsComeAndGo)
{
    platform::CaptionCache cache;
    cache.font(statistics);
    cache.caption(longCurrency(0), statistics);
    cache.caption("Сыгранно игр: 0", statistics);
    const std::size_t before = heapInUse();
    std::size_t most = 0;
    // Hours of games: each brings new counters, every twentieth a new amount with the long currency word.
    for (int game = 1; game <= 3000; ++game) {
        cache.caption("Сыгранно игр: " + std::to_string(game), statistics);
        cache.caption("Заработанно денег: " + std::to_string(game * 7) + " руб", statistics);
        if (game % 20 == 0)
            cache.caption(longCurrency(game), statistics);
        most = std::max(most, cache.bytes());
    }
    EXPECT_LE(most, cache.mostBytes());
    // What the heap really grew by: the counted bound, and no more than the allocator's slack beyond it.
    EXPECT_LE(heapInUse() - before, cache.mostBytes() + (std::size_t{128} << 10));
}

TEST(CaptionCache, KeepsWhatIsShownAgainThroughLongCaptionsShownOnce)
{
    platform::CaptionCache cache;
    const auto layoutsOfTheBoard = [&] {
        std::vector<const QTextLayout*> layouts;
        for (int n = 1; n <= 90; ++n)
            layouts.push_back(cache.caption(std::to_string(n), ticketNumber).layout.get());
        return layouts;
    };
    const std::vector<const QTextLayout*> first = layoutsOfTheBoard();
    // Three long captions would fill the bound between them, had they been kept beside the others.
    for (int amount : {10, 20, 30})
        cache.caption(longCurrency(amount), statistics);
    EXPECT_EQ(layoutsOfTheBoard(), first);
    EXPECT_LE(cache.bytes(), cache.mostBytes());
}

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
