// Gathering a repaint's rectangles: neighbours are painted as one place, places far apart stay apart.
#include "core/damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using platform::Rect;

namespace {

// One row of the table: the rectangles that go into groupDamage and the groups that must come out,
// with `what` naming the row when it fails.
struct Case {
    const char* what;
    std::vector<Rect> damage;
    std::vector<Rect> expected;
};

// Puts rectangles into one fixed order, so that a test compares which groups came out and not the
// order groupDamage returned them in. It takes its own copy, leaving the caller's list as it was.
std::vector<Rect> sorted(std::vector<Rect> rects)
{
    std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) {
        return std::tie(a.top, a.left, a.width, a.height) < std::tie(b.top, b.left, b.width, b.height);
    });
    return rects;
}

TEST(Damage, NeighboursGoTogetherAndDistantPlacesStayApart)
{
    // In the chain each barrel starts where the last one ends: 430 + 64 = 494, 494 + 56 = 550, 550
    // + 48 = 598. Touching edges are thus enough to join, and the group is 598 - 430 = 168 wide
    // and as high as the tallest, 64.
    const Case cases[] = {
        {"a caption's old and new place", {{832, 544, 60, 20}, {832, 544, 72, 20}}, {{832, 544, 72, 20}}},
        {"a barrel and the caption on it", {{430, 10, 64, 64}, {450, 30, 24, 18}}, {{430, 10, 64, 64}}},
        {"a chain along the strip", {{430, 10, 64, 64}, {494, 14, 56, 56}, {550, 18, 48, 48}}, {{430, 10, 168, 64}}},
        {"the strip and a board barrel", {{430, 10, 64, 64}, {40, 140, 40, 40}}, {{40, 140, 40, 40}, {430, 10, 64, 64}}},
        {"the strip and the move caption", {{430, 10, 168, 64}, {832, 544, 72, 20}}, {{430, 10, 168, 64}, {832, 544, 72, 20}}},
        {"empty places", {{5, 5, 0, 10}, {7, 7, 10, 0}}, {}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sorted(platform::groupDamage(c.damage)), sorted(c.expected));
    }
}

TEST(Damage, EveryChangedPixelStaysCovered)
{
    // Bands of an outline, as a region cuts two overlapping captions into.
    const std::vector<Rect> damage = {{100, 100, 40, 5}, {100, 105, 60, 10}, {120, 115, 40, 5}, {700, 600, 20, 20}};
    const std::vector<Rect> groups = platform::groupDamage(damage);
    // The three bands touch one another and make one group; the rectangle at 700, 600 is far off
    // and makes the second.
    EXPECT_EQ(groups.size(), 2u);
    for (const Rect& r : damage) {
        // A rectangle must lie whole within a single group; being covered by two groups in parts
        // would not pass.
        const bool covered = std::any_of(groups.begin(), groups.end(), [&](const Rect& g) {
            return g.left <= r.left && g.top <= r.top && g.right() >= r.right() && g.bottom() >= r.bottom();
        });
        EXPECT_TRUE(covered) << r.left << "," << r.top;
    }
}

} // namespace
